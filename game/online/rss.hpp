#pragma once

#include <string>
#include <vector>

namespace game {

/// One "item" of an RSS 2.0 channel; every value is the element's text, dates included.
struct Item {
    std::string Title;
    std::string Link;
    std::string Description;
    std::string PubDate;
    std::string Guid;
};

/// The "channel" of an RSS 2.0 document.
struct Channel {
    std::string Title;
    std::string Link;
    std::string Description;
    std::string Language;
    std::string PubDate;
    std::string LastBuildDate;
    std::string Docs;
    std::string Generator;
    std::string ManagingEditor;
    std::string WebMaster;
    std::vector<game::Item> Item;
};

/// An RSS 2.0 document: its "version" attribute and its channel.
struct Rss {
    game::Channel Channel;
    std::string Version;
};

}  // namespace game
