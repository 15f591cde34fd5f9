#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/convex_polygon_2d.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Texture;

/// One corner of a 2D overlay triangle.
struct Vertex2D {
    Vector2 position;  ///< Screen pixels, origin bottom-left, y up.
    Vector2 uv;        ///< Texture coordinates 0..1, origin bottom-left.
    Color32 color;     ///< Tint multiplied with the texture.
};

/// A batch of overlay triangles sharing one texture and one clip rectangle.
struct DrawCommand2D {
    const Texture* texture = nullptr;  ///< nullptr = plain white.
    std::uint32_t firstIndex = 0;      ///< Offset into Indices().
    std::uint32_t indexCount = 0;      ///< Multiple of 3.
    Rect clipRect;                     ///< Screen pixels; only this area is drawn (scissor).
    bool clipped = false;              ///< False = no clip rectangle (whole screen).
};

/// Triangles for the 2D layer drawn over the 3D view, in screen pixels (bottom-left origin).
///
/// Draw order is call order. Consecutive additions with the same texture and clip rectangle
/// merge into one command. An axis-aligned clip becomes the command's scissor rectangle; under
/// a turned clip polygon the triangles themselves are cut to it (uvs and colours interpolated)
/// and the scissor is the polygon's bounds. Textures are referenced, not owned: they must live until the list
/// is drawn (the renderer draws and clears it every frame).
class DrawList2D {
public:
    /// Drops every vertex, index, command and clip rectangle.
    void Clear();
    /// An axis-aligned quad covering screenRect with uvRect (0..1) of texture (nullptr = white).
    void AddQuad(const Rect& screenRect, const Rect& uvRect, Color32 color, const Texture* texture);
    /// A quad from four corners in the order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color32 color,
                 const Texture* texture);
    /// A convex polygon as a triangle fan around its first vertex (≥ 3 vertices, else ignored).
    void AddConvexPolygon(std::span<const Vertex2D> vertices, const Texture* texture);
    /// Restricts later additions to `rect` intersected with the current clip area.
    void PushClipRect(const Rect& rect);
    /// Restricts later additions to the convex `area` (pixels) intersected with the current one.
    void PushClip(const ConvexPolygon2D& area);
    /// Restores the clip area before the last push; an unmatched pop is ignored.
    void PopClipRect();

    /// Every vertex added since Clear.
    [[nodiscard]] const std::vector<Vertex2D>& Vertices() const noexcept { return vertices_; }
    /// Triangle indices into Vertices().
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const noexcept { return indices_; }
    /// Commands in draw order.
    [[nodiscard]] const std::vector<DrawCommand2D>& Commands() const noexcept { return commands_; }
    /// True when nothing was added.
    [[nodiscard]] bool Empty() const noexcept { return indices_.empty(); }

private:
    DrawCommand2D& CommandFor(const Texture* texture);
    void AddFan(std::span<const Vertex2D> vertices, const Texture* texture);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    std::vector<ConvexPolygon2D> clipStack_;
    // Scratch polygons of the turned-clip cut, kept to reuse their storage.
    std::vector<Vertex2D> clipIn_;
    std::vector<Vertex2D> clipOut_;
};

}  // namespace engine
