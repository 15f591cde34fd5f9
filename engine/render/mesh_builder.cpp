/*
 * Turns shapes into vertices and triangles gathered in parallel arrays, which Build copies into a
 * mesh. AddVertex appends to the four vertex arrays together, so one index addresses them all, and
 * stamps the current colour. Box, cylinder, plane and extrusion send their triangles through
 * AddTriangleFacing, which settles the winding from an outward vector, while AddQuad relies on the
 * order of its corners. The static helpers run a single shape through a temporary builder.
 */
#include "engine/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1, swapped they give -1.
float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for a counter-clockwise outline; the modulo closes it from last point to
// first. The unit square (0,0) (1,0) (1,1) (0,1) sums to 2 and returns 1, and reversed it returns
// -1.
float SignedArea(std::span<const Vector2> poly) {
    float area = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        area += Cross2(poly[i], poly[(i + 1) % poly.size()]);
    }
    return area * 0.5f;
}

// Expects a, b, c counter-clockwise; for a clockwise triangle inner points would fail. Points on
// an edge or corner count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = Cross2(b - a, p - a);
    const float d2 = Cross2(c - b, p - b);
    const float d3 = Cross2(a - c, p - c);
    return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; triangles as index triples.
std::vector<std::uint32_t> Triangulate(std::span<const Vector2> poly) {
    // Holds the indices of outline points not yet clipped, in outline order, so neighbours in this
    // list are neighbours in the shrinking polygon.
    std::vector<std::uint32_t> remaining(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) {
        remaining[i] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t> out;
    std::size_t guard = poly.size() * poly.size() + 8;
    // Each pass cuts one corner or leaves the loop. A pentagon takes two cuts, and its last
    // triangle comes from the fan below.
    while (remaining.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            const std::uint32_t ia = remaining[(i + remaining.size() - 1) % remaining.size()];
            const std::uint32_t ib = remaining[i];
            const std::uint32_t ic = remaining[(i + 1) % remaining.size()];
            // Skips reflex and straight corners: the first would cut outside the polygon, the
            // second would give a triangle without area.
            if (Cross2(poly[ib] - poly[ia], poly[ic] - poly[ib]) <= 0.0f) {
                continue;
            }
            bool blocked = false;
            // An ear may not contain another remaining point, not even on its border. In the L
            // shape (0,0) (2,0) (2,1) (1,1) (1,2) (0,2) the corner at (0,0) is refused because
            // (1,1) lies on the triangle's long edge, so (2,0) is clipped first.
            for (std::uint32_t other : remaining) {
                if (other != ia && other != ib && other != ic && InTriangle(poly[other], poly[ia], poly[ib], poly[ic])) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked) {
                out.insert(out.end(), {ia, ib, ic});
                // Only the tip ib leaves the polygon; its neighbours become adjacent. The search
                // then restarts, since the positions in the list have shifted.
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
        }
        if (!clipped) {
            break;  // degenerate outline: fan the rest
        }
    }
    // Normally emits the one triangle left over. After an early stop it covers the remaining
    // points with a fan, and with fewer than three points it adds nothing.
    for (std::size_t i = 1; i + 1 < remaining.size(); ++i) {
        out.insert(out.end(), {remaining[0], remaining[i], remaining[i + 1]});
    }
    return out;
}

}  // namespace

MeshBuilder& MeshBuilder::SetColor(Color32 color) {
    color_ = color;
    return *this;
}

std::uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
    positions_.push_back(position);
    normals_.push_back(normal);
    uvs_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

// Swaps b and c when the winding normal points away from outward. For (0,0,0), (0,0,1), (1,0,1)
// the cross product is (0,1,0), so with outward up the order stays. A triangle without area gives
// a dot product of 0 and is kept as passed.
void MeshBuilder::AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    const Vector3 n = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    if (Vector3::Dot(n, outward) < 0.0f) {
        std::swap(b, c);
    }
    indices_.insert(indices_.end(), {a, b, c});
}

// Takes u and v as half edges, so the corners lie at center ± u ± v. The four vertices are the
// face's own, which keeps the normal flat at the box edges.
void MeshBuilder::AddFace(Vector3 center, Vector3 normal, Vector3 u, Vector3 v) {
    const std::uint32_t i0 = AddVertex(center - u - v, normal, {0.0f, 0.0f});
    const std::uint32_t i1 = AddVertex(center - u + v, normal, {0.0f, 1.0f});
    const std::uint32_t i2 = AddVertex(center + u + v, normal, {1.0f, 1.0f});
    const std::uint32_t i3 = AddVertex(center + u - v, normal, {1.0f, 0.0f});
    AddTriangleFacing(i0, i1, i2, normal);
    AddTriangleFacing(i0, i2, i3, normal);
}

MeshBuilder& MeshBuilder::AddBox(Vector3 center, Vector3 size) {
    const Vector3 h = size * 0.5f;
    const Vector3 x{h.x, 0, 0};
    const Vector3 y{0, h.y, 0};
    const Vector3 z{0, 0, h.z};
    AddFace(center + x, Vector3::right, z, y);
    AddFace(center - x, Vector3::left, z, y);
    AddFace(center + y, Vector3::up, x, z);
    AddFace(center - y, Vector3::down, x, z);
    AddFace(center + z, Vector3::forward, x, y);
    AddFace(center - z, Vector3::back, x, y);
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(Vector3 baseCenter, float radius, float height, int segments) {
    // Three is the fewest sides that enclose a volume; the clamp also keeps the division by
    // segments below valid.
    segments = std::clamp(segments, 3, 128);
    const Vector3 top = baseCenter + Vector3{0, height, 0};
    const std::uint32_t topCenter = AddVertex(top, Vector3::up, {0.5f, 0.5f});
    const std::uint32_t bottomCenter = AddVertex(baseCenter, Vector3::down, {0.5f, 0.5f});
    // Runs to segments inclusive, so the first direction is repeated at the end with u = 1 and the
    // texture does not run backwards across the seam. Each step adds side bottom, side top, top
    // rim and bottom rim in this order. Rims are separate from the sides because the caps need
    // vertical normals.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 dir{std::cos(t * kTwoPi), 0.0f, std::sin(t * kTwoPi)};
        AddVertex(baseCenter + dir * radius, dir, {t, 0.0f});
        AddVertex(top + dir * radius, dir, {t, 1.0f});
        AddVertex(top + dir * radius, Vector3::up, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        AddVertex(baseCenter + dir * radius, Vector3::down, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
        const auto base = static_cast<std::uint32_t>(2 + i * 4);
        const std::uint32_t next = base + 4;
        const Vector3 mid = (normals_[base] + normals_[next]).Normalized();
        AddTriangleFacing(base, base + 1, next + 1, mid);
        AddTriangleFacing(base, next + 1, next, mid);
        AddTriangleFacing(topCenter, base + 2, next + 2, Vector3::up);
        AddTriangleFacing(bottomCenter, base + 3, next + 3, Vector3::down);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddPlane(Vector3 center, Vector2 size, int subdivisions) {
    const int n = std::clamp(subdivisions, 1, 256);
    // Earlier shapes may already fill the arrays, so grid indices are offset by the current vertex
    // count.
    const auto first = static_cast<std::uint32_t>(positions_.size());
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(n);
            AddVertex(center + Vector3{(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, Vector3::up, {u, v});
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Vertices lie in rows of n + 1. With n = 2 a row has 3, so the cell i = 1, j = 1
            // starts at first + 4 and uses offsets 4, 7, 8 and 5.
            const std::uint32_t a = first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            AddTriangleFacing(a, a + row, a + row + 1, Vector3::up);
            AddTriangleFacing(a, a + row + 1, a + 1, Vector3::up);
        }
    }
    return *this;
}

// The normal comes from the first three corners only, so the fourth should lie in their plane.
// They must not be collinear, or the cross product has no direction.
MeshBuilder& MeshBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    const std::uint32_t i0 = AddVertex(a, n, {0.0f, 0.0f});
    const std::uint32_t i1 = AddVertex(b, n, {0.0f, 1.0f});
    const std::uint32_t i2 = AddVertex(c, n, {1.0f, 1.0f});
    const std::uint32_t i3 = AddVertex(d, n, {1.0f, 0.0f});
    // Written without a facing test: the normal is derived from this same corner order, so winding
    // and normal already agree.
    indices_.insert(indices_.end(), {i0, i1, i2, i0, i2, i3});
    return *this;
}

MeshBuilder& MeshBuilder::AddExtrusion(std::span<const Vector2> outline, float bottom, float top) {
    if (outline.size() < 3) {
        return *this;
    }
    std::vector<Vector2> poly(outline.begin(), outline.end());
    // Both the outward wall normals and the ear clipping below assume counter-clockwise order, so
    // a clockwise outline is reversed first, in a copy.
    if (SignedArea(poly) < 0.0f) {
        std::reverse(poly.begin(), poly.end());
    }
    float perimeter = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 p = poly[i];
        const Vector2 q = poly[(i + 1) % poly.size()];
        const float len = Vector2::Distance(p, q);
        // Counter-clockwise in XZ: the outside is to the right of each edge.
        const Vector3 n = Vector3{q.y - p.y, 0.0f, -(q.x - p.x)}.Normalized();
        // Wall u continues along the outline in metres and v is the height in metres. A 4 m square
        // gives u ranges 0..4, 4..8, 8..12 and 12..16, so a repeating texture keeps its scale
        // around corners.
        const float u0 = perimeter;
        perimeter += len;
        const std::uint32_t a = AddVertex({p.x, bottom, p.y}, n, {u0, 0.0f});
        const std::uint32_t b = AddVertex({p.x, top, p.y}, n, {u0, top - bottom});
        const std::uint32_t c = AddVertex({q.x, top, q.y}, n, {perimeter, top - bottom});
        const std::uint32_t d = AddVertex({q.x, bottom, q.y}, n, {perimeter, 0.0f});
        AddTriangleFacing(a, b, c, n);
        AddTriangleFacing(a, c, d, n);
    }
    // The caps share one triangulation, as they differ only in height and facing.
    const std::vector<std::uint32_t> caps = Triangulate(poly);
    for (const auto& [height, normal] : {std::pair{top, Vector3::up}, std::pair{bottom, Vector3::down}}) {
        const auto first = static_cast<std::uint32_t>(positions_.size());
        for (const Vector2& p : poly) {
            // Cap vertices are added in outline order, so a triangulation index plus first finds
            // its vertex. The outline point itself serves as uv, again in metres.
            AddVertex({p.x, height, p.y}, normal, p);
        }
        for (std::size_t i = 0; i + 2 < caps.size(); i += 3) {
            // The same triples serve both caps; the facing test flips the winding where the normal
            // requires it.
            AddTriangleFacing(first + caps[i], first + caps[i + 1], first + caps[i + 2], normal);
        }
    }
    return *this;
}

// Copies the arrays instead of moving them, so the builder can take more shapes and build again.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = Mesh::Create(std::move(name));
    mesh->positions = positions_;
    mesh->normals = normals_;
    mesh->uvs = uvs_;
    mesh->colors = colors_;
    mesh->indices = indices_;
    mesh->Apply();
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size) { return MeshBuilder().AddBox(Vector3::zero, size).Build("Box"); }

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    return MeshBuilder().AddCylinder(Vector3::zero, radius, height, segments).Build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(Vector2 size, int subdivisions) {
    return MeshBuilder().AddPlane(Vector3::zero, size, subdivisions).Build("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::Quad(Vector2 size) {
    const float x = size.x * 0.5f;
    const float y = size.y * 0.5f;
    // Clockwise seen from -Z: bottom-left, top-left, top-right, bottom-right.
    return MeshBuilder().AddQuad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}).Build("Quad");
}

std::shared_ptr<Mesh> MeshBuilder::Extrusion(std::span<const Vector2> outline, float height) {
    return MeshBuilder().AddExtrusion(outline, 0.0f, height).Build("Extrusion");
}

}  // namespace engine
