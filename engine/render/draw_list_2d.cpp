/*
 * Collects 2D triangles into shared vertex and index lists, split into commands wherever the
 * texture or clip changes. Both AddQuad forms end in AddConvexPolygon, which cuts the shape to a
 * turned clip polygon when one is active and hands the result to AddFan. AddFan asks CommandFor
 * for a command and appends to it. The top of the clip stack governs additions, so clips must be
 * pushed before the shapes they limit.
 */
#include "engine/render/draw_list_2d.hpp"

#include <cmath>

namespace engine {

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipStack_.clear();
}

namespace {

Vertex2D Between(const Vertex2D& a, const Vertex2D& b, float t) {
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            Color32(mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                    mix(a.color.a, b.color.a))};
}

}  // namespace

// Call this before appending indices, since a new command takes the current end of the index list
// as its start. The reference is valid until the next command is added.
DrawCommand2D& DrawList2D::CommandFor(const Texture* texture) {
    const bool clipped = !clipStack_.empty();
    const Rect clip = clipped ? clipStack_.back().Bounds() : Rect{};
    if (!commands_.empty()) {
        DrawCommand2D& last = commands_.back();
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clipRect == clip)) {
            return last;
        }
    }
    DrawCommand2D cmd;
    cmd.texture = texture;
    cmd.firstIndex = static_cast<std::uint32_t>(indices_.size());
    cmd.clipRect = clip;
    cmd.clipped = clipped;
    commands_.push_back(cmd);
    return commands_.back();
}

void DrawList2D::AddQuad(const Rect& screenRect, const Rect& uvRect, Color32 color, const Texture* texture) {
    const Vector2 corners[4] = {{screenRect.xMin(), screenRect.yMin()},
                                {screenRect.xMin(), screenRect.yMax()},
                                {screenRect.xMax(), screenRect.yMax()},
                                {screenRect.xMax(), screenRect.yMin()}};
    const Vector2 uvs[4] = {{uvRect.xMin(), uvRect.yMin()},
                            {uvRect.xMin(), uvRect.yMax()},
                            {uvRect.xMax(), uvRect.yMax()},
                            {uvRect.xMax(), uvRect.yMin()}};
    AddQuad(corners, uvs, color, texture);
}

void DrawList2D::AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color32 color,
                         const Texture* texture) {
    const Vertex2D verts[4] = {{corners[0], uvs[0], color},
                               {corners[1], uvs[1], color},
                               {corners[2], uvs[2], color},
                               {corners[3], uvs[3], color}};
    AddConvexPolygon(verts, texture);
}

void DrawList2D::AddConvexPolygon(std::span<const Vertex2D> vertices, const Texture* texture) {
    if (vertices.size() < 3) {
        return;
    }
    // The command's scissor rectangle does the cutting here, so the vertices stay whole.
    if (clipStack_.empty() || clipStack_.back().IsAxisAligned()) {
        AddFan(vertices, texture);
        return;
    }
    // Sutherland-Hodgman against each edge of the turned clip polygon.
    const ConvexPolygon2D& clip = clipStack_.back();
    clipOut_.assign(vertices.begin(), vertices.end());
    // Each pass cuts the previous pass's output by one more edge, and stops early once fewer than
    // three corners remain.
    for (int e = 0; e < clip.size() && clipOut_.size() >= 3; ++e) {
        clipIn_.swap(clipOut_);
        clipOut_.clear();
        for (std::size_t i = 0; i < clipIn_.size(); ++i) {
            const Vertex2D& a = clipIn_[i];
            const Vertex2D& b = clipIn_[(i + 1) % clipIn_.size()];
            const float sa = clip.EdgeSide(e, a.position);
            const float sb = clip.EdgeSide(e, b.position);
            // A corner exactly on the edge counts as inside.
            if (sa >= 0.0f) {
                clipOut_.push_back(a);
            }
            if ((sa >= 0.0f) != (sb >= 0.0f)) {
                // The signs differ here, so the divisor cannot be zero. With sa = 3 and sb = -1
                // the crossing lies at t = 0.75.
                clipOut_.push_back(Between(a, b, sa / (sa - sb)));
            }
        }
    }
    if (clipOut_.size() >= 3) {
        AddFan(clipOut_, texture);
    }
}

void DrawList2D::AddFan(std::span<const Vertex2D> vertices, const Texture* texture) {
    DrawCommand2D& cmd = CommandFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    // A polygon of n corners gives n - 2 triangles: a quad at base 8 adds 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    // Counted from the command's start, so a merged command also covers its earlier shapes.
    cmd.indexCount = static_cast<std::uint32_t>(indices_.size()) - cmd.firstIndex;
}

void DrawList2D::PushClipRect(const Rect& rect) { PushClip(ConvexPolygon2D::FromRect(rect)); }

void DrawList2D::PushClip(const ConvexPolygon2D& area) {
    // Storing the intersection makes the top entry the complete clip area, so a pop needs no
    // recalculation.
    clipStack_.push_back(clipStack_.empty() ? area : clipStack_.back().Intersection(area));
}

void DrawList2D::PopClipRect() {
    if (!clipStack_.empty()) {
        clipStack_.pop_back();
    }
}

}  // namespace engine
