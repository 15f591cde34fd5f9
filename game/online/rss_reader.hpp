#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "game/online/rss.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class HttpFetch;
}  // namespace engine

namespace game {

/// Downloads the game's news feed, an RSS 2.0 document at "<base address>/rss_news.xml?i=0", on
/// its first frame, and reads it into records. The base address is deployment configuration
/// (content/data/news_feed.json); without one nothing is downloaded. The download runs on a
/// worker thread with a timeout and a size cap, so no frame waits for it; a failed download or
/// a refused document is logged and leaves no news.
class RSSReader : public engine::Behaviour {
public:
    /// The feed's file under the base address.
    static constexpr const char* FEED_PATH = "rss_news.xml?i=0";
    /// The configured base address (http:// or https://); empty = no news feed.
    static inline std::string configuredBaseAddress;

    /// This reader's base address; the configured one unless the scene sets another.
    std::optional<std::string> baseAddress;
    /// Seconds the download may take in all.
    double timeoutSeconds = 10.0;
    /// Largest feed accepted, bytes.
    std::size_t maxBytes = std::size_t{512} * 1024;

    /// The last feed read, when one was.
    std::optional<Rss> news;
    /// Raised when a feed was downloaded and read.
    engine::Event<const Rss&> onNewsLoaded;

    /// The records of an RSS document; nothing (logged) when it is refused or its root is not
    /// "rss". Elements not part of the records are skipped.
    [[nodiscard]] static std::optional<Rss> LoadFromText(std::string_view text);
    /// "<base>/rss_news.xml?i=0" (one slash between), or empty for an empty base.
    [[nodiscard]] static std::string FeedAddress(std::string_view base);

    /// True while a download runs.
    [[nodiscard]] bool downloading() const { return fetch_ != nullptr; }
    /// Blocks up to `seconds` for the running download to end (tools and tests, never a frame);
    /// its result is taken in the next frame. True when none runs or it ended.
    bool WaitForDownload(double seconds);

    RSSReader();
    ~RSSReader() override;
    void Start() override;

private:
    engine::Routine Download(std::string address);

    std::unique_ptr<engine::HttpFetch> fetch_;
};

}  // namespace game
