#pragma once

#include <algorithm>
#include <vector>

namespace engine {

/// The enabled, active instances of one component type, in the order they were enabled.
/// Components add themselves in OnEnable and remove themselves in OnDisable, so the renderer
/// never walks the scene graph. Main thread only.
template <class T>
class ComponentRegistry {
public:
    /// Lists `item` (listing twice is ignored).
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) {
            items_.push_back(item);
        }
    }
    /// Unlists `item`; absent items are ignored.
    void Remove(T* item) {
        const auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) {
            items_.erase(it);
        }
    }
    /// Every listed item.
    [[nodiscard]] const std::vector<T*>& Items() const noexcept { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
