#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

class Transform;

/// The SceneManager's record of one scene, behind the `Scene` handle. Engine-internal.
struct SceneData {
    /// Where a scene is in its life.
    enum class State { Loading, Loaded, Unloaded };

    /// Handle of the `Scene` values naming this record (1-based index in the manager's list).
    int handle = 0;
    /// Scene name.
    std::string name;
    /// Index of its builder in registration order; -1 when made without one.
    int buildIndex = -1;
    /// Life state; objects of a Loading scene are dormant.
    State state = State::Loading;
    /// Root transforms in sibling order.
    std::vector<Transform*> roots;

    /// Appends a root.
    void AddRoot(Transform* root) { roots.push_back(root); }
    /// Removes a root; not listed is ignored.
    void RemoveRoot(Transform* root) {
        const auto it = std::find(roots.begin(), roots.end(), root);
        if (it != roots.end()) {
            roots.erase(it);
        }
    }
};

}  // namespace engine
