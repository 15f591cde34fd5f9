/*
 * Keeps vertex arrays, buffers and textures in step with CPU-side meshes and textures. A lookup
 * finds the entry by id, compares its revision with the source's and uploads again only when they
 * differ, so unchanged objects cost a map lookup. Instance matrices take two steps:
 * UploadInstances fills a buffer that the caller names, then BindInstances aims the bound vertex
 * array at a starting instance in it. ReleaseDropped deletes entries whose source objects are
 * gone, and the destructor deletes the rest. Everything here issues GL calls, so it belongs on the
 * thread that holds the context.
 */
#include "engine/render/gl_resources.hpp"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture.hpp"

namespace engine::gl {
namespace {

// Interleaved vertex as the GPU reads it: 12 + 12 + 8 + 4 = 36 bytes, with fields at offsets 0,
// 12, 24 and 32. Upload takes stride and offsets from this struct, but component counts and types
// are written out there and must be changed along with it.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer, hence the cast.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

ResourceCache::~ResourceCache() {
    for (auto& [id, b] : meshes_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.id);
    }
}

void ResourceCache::Upload(const Mesh& mesh, MeshBuffers& b) {
    // Names are generated once and reused on later uploads, so the instance pointers recorded in
    // the vertex array, and the cached note of them, stay valid.
    if (b.vao == 0) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
    }
    std::vector<PackedVertex> verts(mesh.positions.size());
    // The position count decides the vertex count. Shorter attribute arrays are filled up with an
    // up normal, zero UV and opaque white.
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vector3 p = mesh.positions[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up;
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
        const Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32(255, 255, 255, 255);
        verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(), GL_STATIC_DRAW);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, Offset(offsetof(PackedVertex, color)));
    // Divisor 1 advances these matrix rows once per instance instead of per vertex. Their pointers
    // are set later by BindInstances.
    for (GLuint loc = 4; loc < 7; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    // The element buffer binding is stored in the vertex array, so this must happen while b.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    b.indexCount = static_cast<int>(mesh.indices.size());
    b.revision = mesh.revision();
}

// The reference survives later insertions into the map, but not the ReleaseDropped call that
// erases this mesh.
const ResourceCache::MeshBuffers& ResourceCache::Buffers(const Mesh& mesh) {
    MeshBuffers& b = meshes_[mesh.id()];
    if (b.revision != mesh.revision()) {
        Upload(mesh, b);
    }
    return b;
}

void ResourceCache::UploadInstances(unsigned int buffer, const std::vector<Matrix4x4>& models) {
    // An affine matrix has a constant bottom row of 0, 0, 0, 1, so 12 floats per model suffice; 10
    // models give 120 floats, or 480 bytes.
    rows_.resize(models.size() * 12);
    float* out = rows_.data();
    for (const Matrix4x4& m : models) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                *out++ = m.Get(row, col);
            }
        }
    }
    // This CPU copy mirrors the buffer's contents, so the comparison holds only while the buffer
    // is filled through this method alone.
    std::vector<float>& last = uploaded_[buffer];
    if (!rows_.empty() && last == rows_) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rows_.size() * sizeof(float)), rows_.data(), GL_STREAM_DRAW);
    last = rows_;
}

void ResourceCache::BindInstances(unsigned int buffer, std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr std::size_t kInstanceBytes = 12 * sizeof(float);
    for (GLuint row = 0; row < 3; ++row) {
        // For first = 2 and row = 1 the offset is 2 * 48 + 16 = 112 bytes.
        glVertexAttribPointer(4 + row, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(kInstanceBytes),
                              Offset(first * kInstanceBytes + row * 4 * sizeof(float)));
    }
}

void ResourceCache::BindInstances(const MeshBuffers& buffers, unsigned int buffer, std::uint32_t first) {
    if (buffers.instanceBuffer == buffer && buffers.instanceFirst == first) {
        return;
    }
    BindInstances(buffer, first);
    buffers.instanceBuffer = buffer;
    buffers.instanceFirst = first;
}

void ResourceCache::Upload(const Texture& texture, TextureEntry& entry) {
    if (entry.id == 0) {
        glGenTextures(1, &entry.id);
    }
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    if (texture.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    SetMinFilter(texture, entry, texture.mipmaps);
    const GLint magFilter = texture.filter == Texture::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    const GLint wrap = texture.wrap == Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entry.revision = texture.revision();
}

void ResourceCache::SetMinFilter(const Texture& texture, TextureEntry& entry, bool sampleMips) {
    // A mipmap filter on a texture without a mip chain would leave it incomplete, so both
    // conditions must hold.
    const bool mips = sampleMips && texture.mipmaps;
    GLint minFilter = GL_LINEAR;
    switch (texture.filter) {
        case Texture::FilterMode::Point: minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST; break;
        case Texture::FilterMode::Bilinear: minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case Texture::FilterMode::Trilinear: minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    entry.mipsSampled = mips;
}

unsigned int ResourceCache::SceneTextureId(const Texture* texture) {
    // TextureId runs first because an upload resets the filter to the texture's own mipmap flag;
    // the check below then applies the global setting.
    const unsigned int id = TextureId(texture);
    if (texture != nullptr && texture->mipmaps) {
        TextureEntry& entry = textures_[texture->id()];
        if (entry.mipsSampled != RenderSettings::mipmaps) {
            glBindTexture(GL_TEXTURE_2D, id);
            SetMinFilter(*texture, entry, RenderSettings::mipmaps);
        }
    }
    return id;
}

unsigned int ResourceCache::TextureId(const Texture* texture) {
    if (texture == nullptr) {
        texture = Texture::White().get();
    }
    TextureEntry& entry = textures_[texture->id()];
    if (entry.revision != texture->revision()) {
        Upload(*texture, entry);
    }
    return entry.id;
}

void ResourceCache::ReleaseDropped() {
    for (const std::uint64_t id : Mesh::TakeReleasedIds()) {
        // Ids that were never uploaded have no entry and are skipped.
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes_.erase(it);
        }
    }
    for (const std::uint64_t id : Texture::TakeReleasedIds()) {
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second.id);
            textures_.erase(it);
        }
    }
}

}  // namespace engine::gl
