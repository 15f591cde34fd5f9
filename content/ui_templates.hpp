#pragma once

namespace content {

/// Registers the UI templates built in code: "UI/LoadingPanel" (an inactive full-screen panel
/// on its own canvas sorted above the screens, with a caption and a filled progress bar).
/// Registering again replaces them. Main thread only.
void RegisterUiTemplates();

}  // namespace content
