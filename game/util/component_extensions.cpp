/*
 * Looks up the rectangle transform through the transform's own component query, so callers must
 * handle a null result.
 */
#include "game/util/component_extensions.hpp"

#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

engine::RectTransform* ComponentExtensions::rectTransform(const engine::Transform& transform) {
    return transform.GetComponent<engine::RectTransform>();
}

}  // namespace game
