#pragma once

namespace game {

/// Build-information constants of the project.
class ProjectData {
public:
    ProjectData() = delete;

    /// Composite format of the version label: {0} is the version string.
    static constexpr const char* versionFormat = "v{0}";
};

}  // namespace game
