/*
 * Draws the image as a single quad, pairing the placement's four screen corners with the matching
 * corners of uvRect.
 */
#include "engine/ui/raw_image.hpp"

#include "engine/render/draw_list_2d.hpp"
#include "engine/render/texture.hpp"

namespace engine {

void RawImage::OnPopulate(DrawList2D& list, const DrawContext& context) const {
    Vector2 corners[4];
    context.placement.Corners(corners);
    // Listed in the order Corners fills: bottom-left, top-left, top-right, bottom-right.
    const Vector2 uvs[4] = {{uvRect.xMin(), uvRect.yMin()},
                            {uvRect.xMin(), uvRect.yMax()},
                            {uvRect.xMax(), uvRect.yMax()},
                            {uvRect.xMax(), uvRect.yMin()}};
    list.AddQuad(corners, uvs, context.color, texture.get());
}

}  // namespace engine
