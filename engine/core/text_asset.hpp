#pragma once

#include <string>

namespace engine {

/// A text resource shipped with the game: its file name (no folders) and its whole text, UTF-8.
struct TextAsset {
    /// File name of the resource, for example "settings.ini".
    std::string name;
    /// The resource's text.
    std::string text;
};

}  // namespace engine
