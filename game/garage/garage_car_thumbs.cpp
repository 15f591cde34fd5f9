/*
 * Keeps one replaceable thumbnail source in a function-local static, built on first use; LoadAll
 * calls it afresh each time, caching nothing here.
 */
#include "game/garage/garage_car_thumbs.hpp"

#include <utility>

namespace game {

GarageCarThumbs::Source& GarageCarThumbs::CurrentSource() {
    static Source source;
    return source;
}

void GarageCarThumbs::Register(Source source) { CurrentSource() = std::move(source); }

std::vector<GarageCarThumb> GarageCarThumbs::LoadAll() {
    const Source& source = CurrentSource();
    return source ? source() : std::vector<GarageCarThumb>{};
}

}  // namespace game
