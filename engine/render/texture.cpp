/*
 * Keeps RGBA8 images in CPU memory and gives each an id by which GPU copies can be tracked. The
 * constructor takes the next id and the destructor puts it on a shared released list, which
 * TakeReleasedIds empties for the caller. SetPixel and Fill change only the bytes; the revision
 * moves when Apply is called. Neither the id counter nor the released list is locked.
 */
#include "engine/render/texture.hpp"

#include <stb/stb_image.h>

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::uint64_t nextTextureId = 1;

// Never destroyed: objects held by function statics are released during exit, possibly after
// any ordinary static list is gone.
std::vector<std::uint64_t>& ReleasedIds() {
    static auto* ids = new std::vector<std::uint64_t>();
    return *ids;
}

}  // namespace

// Members initialise in declaration order, so pixels_ must stay declared after width_ and height_,
// whose clamped values give its size.
Texture::Texture(int width, int height, bool mipmaps_)
    : mipmaps(mipmaps_),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0),
      id_(nextTextureId++) {
    filter = mipmaps ? FilterMode::Trilinear : FilterMode::Bilinear;
}

Texture::~Texture() { ReleasedIds().push_back(id_); }

std::shared_ptr<Texture> Texture::Create(int width, int height, bool mipmaps) {
    return std::make_shared<Texture>(width, height, mipmaps);
}

std::shared_ptr<Texture> Texture::White() {
    // Built on first use and shared from then on, so a write to it shows for every holder.
    static const std::shared_ptr<Texture> white = [] {
        auto t = Create(1, 1, false);
        t->Fill(Color32(255, 255, 255, 255));
        t->filter = FilterMode::Point;
        return t;
    }();
    return white;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The flip setting is global to the image library, so it is switched back right after the load
    // to leave other loads unflipped.
    stbi_set_flip_vertically_on_load(1);
    // Asking for 4 channels makes the data w × h × 4 bytes whatever the file stores.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (data == nullptr) {
        LogWarn("texture: cannot load '{}': {}", path, stbi_failure_reason());
        return nullptr;
    }
    auto texture = Create(w, h, true);
    std::copy(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u,
              texture->pixels().begin());
    stbi_image_free(data);
    return texture;
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // In a texture 4 pixels wide, (2, 1) starts at byte (1 × 4 + 2) × 4 = 24.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) * 4u;
    pixels_[i] = color.r;
    pixels_[i + 1] = color.g;
    pixels_[i + 2] = color.b;
    pixels_[i + 3] = color.a;
}

Color32 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) * 4u;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::Fill(Color32 color) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

std::vector<std::uint64_t> Texture::TakeReleasedIds() {
    std::vector<std::uint64_t> out;
    // The swap empties the shared list, so each id is handed out once, to whichever caller comes
    // first.
    out.swap(ReleasedIds());
    return out;
}

}  // namespace engine
