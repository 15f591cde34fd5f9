/*
 * Draws one quad over the component's screen rectangle, passing uvRect and the context's colour
 * through unchanged.
 */
#include "engine/ui/raw_image.hpp"

#include "engine/render/draw_list_2d.hpp"
#include "engine/render/texture.hpp"

namespace engine {

void RawImage::OnPopulate(DrawList2D& list, const DrawContext& context) const {
    list.AddQuad(context.placement.ScreenRect(), uvRect, context.color, texture.get());
}

}  // namespace engine
