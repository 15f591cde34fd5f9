#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}  // namespace engine

namespace game {

/// One car's picture in the garage carousel.
struct GarageCarThumb {
    /// Catalogue name of the car.
    std::string name;
    /// Its picture (a rectangle of a shared atlas).
    std::shared_ptr<engine::Sprite> sprite;
};

/// The thumbnail folder "Game/GarageCarsThumbs": the pictures of every catalogue car, made by
/// the source that content registers (rendered from the car templates, cached on disk). Without
/// a source there are none, and the carousel shows items without pictures. Main thread only.
class GarageCarThumbs {
public:
    /// The resource folder of the thumbnails.
    static constexpr const char* kFolder = "Game/GarageCarsThumbs";

    /// Makes every thumbnail; called when a garage builds its carousel.
    using Source = std::function<std::vector<GarageCarThumb>()>;

    /// Sets (or with an empty source clears) where the thumbnails come from.
    static void Register(Source source);
    /// Every thumbnail of the folder; empty without a source.
    static std::vector<GarageCarThumb> LoadAll();

private:
    static Source& CurrentSource();
};

}  // namespace game
