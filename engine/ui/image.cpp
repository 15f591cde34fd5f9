/*
 * Builds the geometry of an image in one of three ways: a single quad, a nine-part grid with fixed
 * borders, or a part of the picture cut by a fill amount. OnPopulate chooses the way and the
 * rectangle, and each path computes matching local and texture coordinates. Positions become
 * screen points only when vertices are made. Without a sprite the same paths run with the full
 * 0..1 texture rectangle and a null texture.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/draw_list_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace engine {

namespace {

const Texture* TextureOf(const std::shared_ptr<Sprite>& sprite) {
    return sprite != nullptr ? sprite->texture.get() : nullptr;
}

void EmitQuad(DrawList2D& list, const Graphic::DrawContext& context, const Rect& local, const Rect& uv,
              const Texture* texture) {
    // Skipping empty rectangles also drops the zero-width or zero-height cells of a sliced image.
    if (local.width <= 0.0f || local.height <= 0.0f) {
        return;
    }
    const auto& p = context.placement;
    const Vector2 corners[4] = {p.ToScreen({local.xMin(), local.yMin()}), p.ToScreen({local.xMin(), local.yMax()}),
                                p.ToScreen({local.xMax(), local.yMax()}), p.ToScreen({local.xMax(), local.yMin()})};
    // Listed in the same corner order as above: bottom left, top left, top right, bottom right.
    const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    list.AddQuad(corners, uvs, context.color, texture);
}

// The point at `s` along the perimeter of the square [-1, 1]² (length 8), counter-clockwise
// from (1, 0). The centre is at distance 1 from every edge, so the fan area swept along the
// perimeter grows linearly with s.
Vector2 PerimeterPoint(float s) {
    // Traced values: 0 is the right edge centre, 2 gives (0, 1) at the top, 4 gives (-1, 0) at the
    // left and 6 gives (0, -1) at the bottom.
    s = std::fmod(s, 8.0f);
    if (s < 0.0f) {
        s += 8.0f;
    }
    if (s < 1.0f) {
        return {1.0f, s};
    }
    if (s < 3.0f) {
        return {2.0f - s, 1.0f};
    }
    if (s < 5.0f) {
        return {-1.0f, 4.0f - s};
    }
    if (s < 7.0f) {
        return {s - 6.0f, -1.0f};
    }
    return {1.0f, s - 8.0f};
}

float WrapPerimeter(float s) {
    // fmod keeps the sign of its input, so -1 stays -1 and needs the added 8 to become 7.
    const float wrapped = std::fmod(s, 8.0f);
    return wrapped < 0.0f ? wrapped + 8.0f : wrapped;
}

}  // namespace

Rect Image::SpriteUv() const { return sprite != nullptr ? sprite->UvRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f); }

// Shrinks one side and centres the result. A 200x100 sprite in a 100x100 rectangle has aspect 2
// against 1, so the height becomes 50 and y moves up by 25. Sizes that would divide by zero return
// the rectangle unchanged.
Rect Image::AspectFitted(const Rect& local) const {
    if (!preserveAspect || sprite == nullptr || sprite->rect.width <= 0.0f || sprite->rect.height <= 0.0f ||
        local.height <= 0.0f) {
        return local;
    }
    const float spriteAspect = sprite->rect.width / sprite->rect.height;
    const float rectAspect = local.width / local.height;
    Rect fitted = local;
    if (spriteAspect > rectAspect) {
        fitted.height = local.width / spriteAspect;
        fitted.y += (local.height - fitted.height) * 0.5f;
    } else {
        fitted.width = local.height * spriteAspect;
        fitted.x += (local.width - fitted.width) * 0.5f;
    }
    return fitted;
}

void Image::OnPopulate(DrawList2D& list, const DrawContext& context) const {
    const Rect local = context.placement.rect;
    switch (type) {
        case Type::Simple:
            PopulateSimple(list, context, AspectFitted(local));
            break;
        case Type::Sliced:
            // Takes the full rectangle, so preserveAspect has no effect on sliced images.
            PopulateSliced(list, context, local);
            break;
        case Type::Filled:
            if (fillMethod == FillMethod::Radial360) {
                PopulateRadialFill(list, context, AspectFitted(local));
            } else {
                PopulateLinearFill(list, context, AspectFitted(local));
            }
            break;
    }
}

void Image::PopulateSimple(DrawList2D& list, const DrawContext& context, const Rect& local) const {
    EmitQuad(list, context, local, SpriteUv(), TextureOf(sprite));
}

void Image::PopulateSliced(DrawList2D& list, const DrawContext& context, const Rect& local) const {
    // With no texture or no border there is nothing to slice, and the texture size read further
    // down needs a texture.
    if (sprite == nullptr || sprite->texture == nullptr ||
        (sprite->border.x <= 0 && sprite->border.y <= 0 && sprite->border.z <= 0 && sprite->border.w <= 0)) {
        PopulateSimple(list, context, local);
        return;
    }
    // Borders are sprite pixels drawn one canvas unit each, shrunk when the rect is smaller.
    float left = sprite->border.x, bottom = sprite->border.y, right = sprite->border.z, top = sprite->border.w;
    // Borders of 30 and 30 in a width of 40 scale by 40 / 60, so each is drawn 20 wide and no room
    // is left for the middle column.
    const float shrinkX = left + right > local.width && left + right > 0.0f ? local.width / (left + right) : 1.0f;
    const float shrinkY = bottom + top > local.height && bottom + top > 0.0f ? local.height / (bottom + top) : 1.0f;
    const float texW = static_cast<float>(sprite->texture->width());
    const float texH = static_cast<float>(sprite->texture->height());
    const Rect uv = SpriteUv();
    const std::array<float, 4> xs{local.xMin(), local.xMin() + left * shrinkX, local.xMax() - right * shrinkX, local.xMax()};
    const std::array<float, 4> ys{local.yMin(), local.yMin() + bottom * shrinkY, local.yMax() - top * shrinkY, local.yMax()};
    // The texture cuts use the unshrunk borders, so a narrow rectangle squeezes the whole border
    // rather than cropping it.
    const std::array<float, 4> us{uv.xMin(), uv.xMin() + left / texW, uv.xMax() - right / texW, uv.xMax()};
    const std::array<float, 4> vs{uv.yMin(), uv.yMin() + bottom / texH, uv.yMax() - top / texH, uv.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) {
                continue;
            }
            EmitQuad(list, context, Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                     Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]), sprite->texture.get());
        }
    }
}

void Image::PopulateLinearFill(DrawList2D& list, const DrawContext& context, const Rect& local) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    Rect part = local;
    Rect uv = SpriteUv();
    if (fillMethod == FillMethod::Horizontal) {
        part.width = local.width * amount;
        // Texture and rectangle shrink by the same share, so the picture is uncovered rather than
        // squashed.
        uv.width *= amount;
        if (fillOrigin == 1) {
            // Origin 1 anchors the far edge. At width 100 and amount 0.25 the part is 25 wide and
            // starts 75 to the right.
            part.x = local.xMax() - part.width;
            uv.x = SpriteUv().xMax() - uv.width;
        }
    } else {
        part.height = local.height * amount;
        uv.height *= amount;
        if (fillOrigin == 1) {
            part.y = local.yMax() - part.height;
            uv.y = SpriteUv().yMax() - uv.height;
        }
    }
    EmitQuad(list, context, part, uv, TextureOf(sprite));
}

void Image::PopulateRadialFill(DrawList2D& list, const DrawContext& context, const Rect& local) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f || local.width <= 0.0f || local.height <= 0.0f) {
        return;
    }
    // Perimeter positions of the bottom, right, top and left edge centres.
    static constexpr std::array<float, 4> kOriginAt{6.0f, 0.0f, 2.0f, 4.0f};
    // Clamped because fillOrigin indexes the table.
    const float start = kOriginAt[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
    // Equal perimeter lengths sweep equal areas, so an amount of 0.25 is a sweep of 2 out of 8.
    const float sweep = amount * 8.0f;
    const float sign = fillClockwise ? -1.0f : 1.0f;

    // Boundary points: the start, every square corner passed, the end.
    std::vector<float> along{0.0f};
    std::array<float, 4> corners{};
    for (int k = 0; k < 4; ++k) {
        // Corners lie at 1, 3, 5 and 7; this gives each one's distance from the start in the fill
        // direction. From the top (2) clockwise, they come out as 1, 7, 5 and 3, hence the sort.
        corners[static_cast<std::size_t>(k)] = WrapPerimeter(sign * (1.0f + 2.0f * static_cast<float>(k) - start));
    }
    std::sort(corners.begin(), corners.end());
    for (float d : corners) {
        // Strict bounds keep the start and end from being added twice. A clockwise half fill from
        // the top sweeps 4 and yields 0, 1, 3 and 4, ending at the bottom centre.
        if (d > 0.0f && d < sweep) {
            along.push_back(d);
        }
    }
    along.push_back(sweep);

    const Rect uv = SpriteUv();
    auto vertexAt = [&](Vector2 square) {
        // Maps -1..1 to 0..1. Using the same fraction for position and texture keeps the picture
        // in place as the fill grows.
        const Vector2 n{(square.x + 1.0f) * 0.5f, (square.y + 1.0f) * 0.5f};
        const Vector2 localPoint = local.NormalizedToPoint(n);
        return Vertex2D{context.placement.ToScreen(localPoint), uv.NormalizedToPoint(n), context.color};
    };
    std::vector<Vertex2D> fan;
    fan.reserve(along.size() + 1);
    // The centre of the square, around which the boundary points sweep.
    fan.push_back(vertexAt(Vector2::zero));
    for (float d : along) {
        fan.push_back(vertexAt(PerimeterPoint(start + sign * d)));
    }
    list.AddConvexPolygon(fan, TextureOf(sprite));
}

}  // namespace engine
