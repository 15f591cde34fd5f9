#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/matrix4x4.hpp"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::gl {

/// GPU copies of meshes and textures, keyed by their process-unique ids and refreshed when
/// their revision changes. Needs a current GL context for every call, including destruction.
class ResourceCache {
public:
    /// Vertex array, vertex and index buffers of one mesh.
    struct MeshBuffers {
        unsigned int vao = 0;
        unsigned int vbo = 0;
        unsigned int ibo = 0;
        std::uint64_t revision = 0;
        int indexCount = 0;
        /// Instance buffer and first instance the vertex array's rows point at (0 = none yet).
        mutable unsigned int instanceBuffer = 0;
        mutable std::uint32_t instanceFirst = 0;
    };

    ResourceCache() = default;
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    /// The buffers of `mesh`, uploading it first when new or changed.
    const MeshBuffers& Buffers(const Mesh& mesh);
    /// The GL texture of `texture` (nullptr = white), uploading it first when new or changed.
    unsigned int TextureId(const Texture* texture);
    /// TextureId for a texture on a scene surface: a mipmapped one samples its mip chain only
    /// while RenderSettings::mipmaps is on (else its base level), switched without re-uploading.
    unsigned int SceneTextureId(const Texture* texture);
    /// Uploads model matrices to `buffer` as their top three rows (affine), 48 bytes each;
    /// skipped when `buffer` already holds exactly these rows.
    void UploadInstances(unsigned int buffer, const std::vector<Matrix4x4>& models);
    /// Points the per-instance matrix row attributes (locations 4..6) of the bound vertex array
    /// at `buffer`, starting at instance `first`.
    static void BindInstances(unsigned int buffer, std::uint32_t first);
    /// BindInstances on the vertex array of `buffers` (bound), skipped when it already points there.
    static void BindInstances(const MeshBuffers& buffers, unsigned int buffer, std::uint32_t first);
    /// Frees the GPU copies of meshes and textures destroyed since the last call.
    void ReleaseDropped();

private:
    struct TextureEntry {
        unsigned int id = 0;
        std::uint64_t revision = 0;
        /// Whether the minification filter now reads the mip chain.
        bool mipsSampled = false;
    };

    void Upload(const Mesh& mesh, MeshBuffers& buffers);
    static void Upload(const Texture& texture, TextureEntry& entry);
    static void SetMinFilter(const Texture& texture, TextureEntry& entry, bool sampleMips);

    std::unordered_map<std::uint64_t, MeshBuffers> meshes_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    std::vector<float> rows_;
    std::unordered_map<unsigned int, std::vector<float>> uploaded_;  // per instance buffer
};

}  // namespace engine::gl
