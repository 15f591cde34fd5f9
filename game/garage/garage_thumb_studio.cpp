/*
 * Draws each named car into its own cell of an atlas and hands the cells out as sprites.
 * LoadOrRender tries the cached file first and falls back to Render, whose result it writes back
 * before slicing. Drawing poses one car at a time at the same spot, renders it through a disabled
 * camera, copies the pixels and switches the car off before the next one. Without names or a
 * renderer that draws, both return nothing at once.
 */
#include "game/garage/garage_thumb_studio.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"

namespace game {
namespace {

// Where the cars are posed, metres: far beyond any scene's content and the camera's far plane.
constexpr engine::Vector3 kStudio{0.0f, 0.0f, 5000.0f};
// The car turned to show its front and side; the camera's place and aim relative to the studio.
constexpr float kCarYaw = 145.0f;
// The eye is about 7 m from the aim point, well between the camera's clip planes at 0.5 and 30 m.
constexpr engine::Vector3 kEye{0.0f, 1.8f, -6.9f};
constexpr engine::Vector3 kAim{0.0f, 0.85f, 0.0f};

// Render tests this before any car is drawn, which is why DrawCar can use the current renderer
// without a null check.
bool Drawing() {
    const engine::Renderer* renderer = engine::Renderer::Current();
    return renderer != nullptr && !renderer->IsHeadless();
}

engine::Camera* MakeCamera() {
    engine::GameObject* object = engine::GameObject::Create("ThumbnailCamera");
    const engine::Vector3 eye = kStudio + kEye;
    // The direction from eye to aim is (0, -0.95, 6.9), a slight look down at the car.
    object->transform()->SetPositionAndRotation(eye, engine::Quaternion::LookRotation(kStudio + kAim - eye));
    auto* camera = object->AddComponent<engine::Camera>();
    // Never drawn with the frame: it only draws the cells.
    camera->SetEnabled(false);
    camera->fieldOfView = 30.0f;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 30.0f;
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    // Zero alpha leaves whatever the car does not cover transparent in the cell.
    camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    camera->drawEffects = true;
    return camera;
}

// Expects the cell's pixels as RGBA8 with rows in the atlas's order and no padding between them.
void CopyCell(GarageThumbAtlas& atlas, int index, const std::vector<std::uint8_t>& cell) {
    const std::size_t rowBytes = static_cast<std::size_t>(atlas.cellWidth) * 4u;
    const int x = atlas.CellX(index);
    const int y = atlas.CellY(index);
    for (int row = 0; row < atlas.cellHeight; ++row) {
        // Pixels before the target, times 4 bytes. In an atlas 1024 wide, a cell at x 256, y 144
        // starts at (144 x 1024 + 256) x 4 = 590848.
        const std::size_t to = (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(atlas.width()) +
                                static_cast<std::size_t>(x)) * 4u;
        std::memcpy(atlas.pixels.data() + to, cell.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
}

// Draws one car into its cell; false when it has no template or the renderer refused.
bool DrawCar(GarageThumbAtlas& atlas, int index, const engine::Camera& camera) {
    const std::string& name = atlas.names[static_cast<std::size_t>(index)];
    const Car* carTemplate = CarPrefabs::GetCarPrefab(name);
    if (carTemplate == nullptr) {
        engine::LogWarn("garage thumbnails: no template for '{}'; its cell stays empty", name);
        return false;
    }
    Car* car = Car::InstantiateCar(carTemplate, Car::Mode::Garage, kStudio,
                                   engine::Quaternion::Euler(0.0f, kCarYaw, 0.0f));
    if (car == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> cell;
    const bool drawn = engine::Renderer::Current()->RenderToPixels(camera, atlas.cellWidth, atlas.cellHeight, cell);
    // A refused drawing leaves the cell blank, but the car is still removed below.
    if (drawn) {
        CopyCell(atlas, index, cell);
    }
    // Out of every later cell at once; the object itself goes at the end of the frame.
    car->gameObject()->SetActive(false);
    engine::Object::Destroy(car->gameObject());
    return drawn;
}

}  // namespace

std::optional<GarageThumbAtlas> GarageThumbStudio::Render(const std::vector<std::string>& names) {
    if (!Drawing() || names.empty()) {
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    // Every name gets a blank cell up front, so a car that fails keeps its place and the others do
    // not shift.
    GarageThumbAtlas atlas = GarageThumbAtlas::Blank(names, kCellWidth, kCellHeight, kColumns);
    engine::Camera* camera = MakeCamera();
    int drawn = 0;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        drawn += DrawCar(atlas, i, *camera) ? 1 : 0;
    }
    engine::Object::Destroy(camera->gameObject());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::LogInfo("garage thumbnails: rendered {} of {} cars into a {} x {} atlas in {:.0f} ms", drawn, names.size(),
                    atlas.width(), atlas.height(), ms);
    // An atlas without a single car is dropped, so LoadOrRender does not cache it. If 9 of 10 were
    // drawn, it is returned with one empty cell.
    if (drawn == 0) {
        return std::nullopt;
    }
    return atlas;
}

std::vector<GarageCarThumb> GarageThumbStudio::LoadOrRender(const std::vector<std::string>& names,
                                                            const std::filesystem::path& cacheFile) {
    if (!Drawing() || names.empty()) {
        return {};
    }
    std::string problem;
    // An empty path turns the cache off, for reading here and for writing below.
    if (!cacheFile.empty()) {
        const auto start = std::chrono::steady_clock::now();
        if (auto cached = GarageThumbAtlas::Read(cacheFile, names, kCellWidth, kCellHeight, problem)) {
            std::vector<GarageCarThumb> thumbs = Slice(*cached);
            engine::LogInfo("garage thumbnails: {} cars from {} in {:.0f} ms", names.size(), cacheFile.string(),
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            return thumbs;
        }
        engine::LogInfo("garage thumbnails: not using {} ({}); rendering them", cacheFile.string(), problem);
    }
    const std::optional<GarageThumbAtlas> atlas = Render(names);
    if (!atlas) {
        return {};
    }
    // A failed write costs only the cache: the warning gives the reason and the new pictures are
    // still returned.
    if (!cacheFile.empty() && !atlas->Write(cacheFile, problem)) {
        engine::LogWarn("garage thumbnails: not cached: {}", problem);
    }
    return Slice(*atlas);
}

std::vector<GarageCarThumb> GarageThumbStudio::Slice(const GarageThumbAtlas& atlas) {
    auto texture = engine::Texture::Create(atlas.width(), atlas.height(), false);
    texture->wrap = engine::Texture::WrapMode::Clamp;
    texture->filter = engine::Texture::FilterMode::Bilinear;
    // The pixels are copied in before Apply, and the atlas itself stays unchanged.
    texture->pixels() = atlas.pixels;
    texture->Apply();
    std::vector<GarageCarThumb> thumbs;
    for (int i = 0; i < static_cast<int>(atlas.names.size()); ++i) {
        // CellX and CellY already give the lower-left corner in bottom-up rows, so no flip is
        // needed here.
        const engine::Rect cell(static_cast<float>(atlas.CellX(i)), static_cast<float>(atlas.CellY(i)),
                                static_cast<float>(atlas.cellWidth), static_cast<float>(atlas.cellHeight));
        // One entry per name in the atlas's order, with a transparent sprite for a car that was
        // not drawn.
        thumbs.push_back({atlas.names[static_cast<std::size_t>(i)], engine::Sprite::Create(texture, cell)});
    }
    return thumbs;
}

}  // namespace game
