/*
 * Answers screenshot requests in headless runs with a warning and false.
 */
#include "engine/core/log.hpp"
#include "engine/platform/window.hpp"

namespace engine {

bool NullWindow::SaveScreenshot(const std::string& path) {
    LogWarn("screenshot: headless runs render nothing; {} not written", path);
    return false;
}

}  // namespace engine
