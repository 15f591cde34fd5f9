#pragma once

#include <string>

namespace content {

struct ContentOptions;

/// The online stand-ins' wiring: registers the social manager's template "Core/FBManager",
/// reads the news feed's base address from `<dataDir>/news_feed.json` (a missing, malformed or
/// non-http(s) address leaves the feed off, logged), and remembers `options.adPreview`.
void RegisterOnlineServices(const ContentOptions& options);

/// Makes the process's "OnlineServices" object (kept across scene changes): the advertising
/// wrapper with the house ads, AddImplimantation, the analytics starter and the news reader;
/// with an ad preview asked for, its AdPreview. Called when a scene has loaded (the first one
/// makes it); a call while the object lives does nothing.
void BuildOnlineServices();

/// The base address in the JSON text of news_feed.json ({"baseAddress": "https://..."}), empty
/// when none is set; nullopt-like empty plus *error when the text is unusable.
std::string ReadNewsFeedBase(const std::string& text, std::string* error);

}  // namespace content
