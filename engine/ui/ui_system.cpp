#include "engine/ui/ui_system.hpp"

#include "engine/render/draw_list_2d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas_walker.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

namespace {

class OverlayPainter final : public CanvasWalker {
public:
    explicit OverlayPainter(DrawList2D& list) : list_(list) {}

protected:
    void VisitGraphic(const Node& node) override { node.graphic->Populate(list_, node.placement, node.groupAlpha); }
    void PushClip(const ConvexPolygon2D& screenArea) override { list_.PushClip(screenArea); }
    void PopClip() override { list_.PopClipRect(); }

private:
    DrawList2D& list_;
};

}  // namespace

void UiSystem::Render() {
    if (Renderer* renderer = Renderer::Current()) {
        BuildOverlay(renderer->Overlay());
    }
}

void UiSystem::BuildOverlay(DrawList2D& list) {
    OverlayPainter painter(list);
    painter.WalkAll();
}

}  // namespace engine
