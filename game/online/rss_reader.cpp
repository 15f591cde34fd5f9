/*
 * Fetches the news feed over HTTP and turns its XML into Rss records. Start builds the address and
 * launches the Download coroutine, which waits for fetch_ to finish, hands the body to
 * LoadFromText and raises onNewsLoaded only when that yields a document. LoadFromText works on
 * text alone, so it can be used without a download.
 */
#include "game/online/rss_reader.hpp"

#include "engine/core/log.hpp"
#include "engine/web/http_fetch.hpp"
#include "engine/web/xml_reader.hpp"

namespace game {

namespace {

// A missing child gives an empty string, so callers cannot tell an absent element from an empty
// one.
std::string TextOf(const engine::XmlElement& parent, std::string_view name) {
    const engine::XmlElement* child = parent.Child(name);
    return child != nullptr ? child->text : std::string();
}

Item ReadItem(const engine::XmlElement& element) {
    // The values are matched to Item's fields by position, so this order must follow the
    // declaration in rss.hpp.
    return {TextOf(element, "title"), TextOf(element, "link"), TextOf(element, "description"),
            TextOf(element, "pubDate"), TextOf(element, "guid")};
}

Channel ReadChannel(const engine::XmlElement& element) {
    Channel channel;
    channel.Title = TextOf(element, "title");
    channel.Link = TextOf(element, "link");
    channel.Description = TextOf(element, "description");
    channel.Language = TextOf(element, "language");
    channel.PubDate = TextOf(element, "pubDate");
    channel.LastBuildDate = TextOf(element, "lastBuildDate");
    channel.Docs = TextOf(element, "docs");
    channel.Generator = TextOf(element, "generator");
    channel.ManagingEditor = TextOf(element, "managingEditor");
    channel.WebMaster = TextOf(element, "webMaster");
    for (const engine::XmlElement& child : element.children) {
        if (child.name == "item") {
            channel.Item.push_back(ReadItem(child));
        }
    }
    return channel;
}

}  // namespace

// Defined here because the header only forward declares HttpFetch, and unique_ptr needs the full
// type to delete it.
RSSReader::RSSReader() = default;
RSSReader::~RSSReader() = default;

std::optional<Rss> RSSReader::LoadFromText(std::string_view text) {
    const engine::Expected<engine::XmlElement> root = engine::XmlReader::Read(text);
    if (!root) {
        engine::LogWarn("RSSReader: the news feed was refused: {}", root.error());
        return std::nullopt;
    }
    if (root->name != "rss") {
        engine::LogWarn("RSSReader: the news feed's root is <{}>, not <rss>", root->name.substr(0, 40));
        return std::nullopt;
    }
    Rss rss;
    rss.Version = std::string(root->Attribute("version"));
    // Without a channel the document still counts as read, with an empty Channel.
    if (const engine::XmlElement* channel = root->Child("channel")) {
        rss.Channel = ReadChannel(*channel);
    }
    return rss;
}

std::string RSSReader::FeedAddress(std::string_view base) {
    // "x//" becomes "x/rss_news.xml?i=0"; a base of slashes alone ends up empty.
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    if (base.empty()) {
        return {};
    }
    return std::string(base) + "/" + FEED_PATH;
}

bool RSSReader::WaitForDownload(double seconds) {
    return fetch_ == nullptr || fetch_->WaitFor(seconds);
}

void RSSReader::Start() {
    // A baseAddress that is set but empty wins over the configured one and so turns the download
    // off.
    const std::string base = baseAddress.value_or(configuredBaseAddress);
    if (base.empty()) {
        engine::LogInfo("RSSReader: no news feed address is configured; nothing is downloaded");
        return;
    }
    const std::string address = FeedAddress(base);
    if (!engine::HttpFetch::IsAllowedUrl(address)) {
        engine::LogWarn("RSSReader: the news feed address is not an http(s) address; nothing is downloaded");
        return;
    }
    StartRoutine(Download(address));
}

// The address is taken by value because the coroutine outlives Start's local string.
engine::Routine RSSReader::Download(std::string address) {
    co_await engine::NextFrame{};
    engine::HttpFetchPolicy policy;
    policy.timeoutSeconds = timeoutSeconds;
    policy.connectTimeoutSeconds = timeoutSeconds;
    policy.maxBytes = maxBytes;
    fetch_ = engine::HttpFetch::Start(address, policy);
    engine::HttpFetch* fetch = fetch_.get();
    co_await engine::Until{[fetch] { return fetch->Done(); }};
    // The result is held locally so that fetch_ can be released first; downloading() is then
    // already false when onNewsLoaded runs.
    const engine::HttpFetchResult result = fetch_->Result();
    fetch_.reset();
    if (result.status != engine::HttpFetchResult::Status::Ok) {
        engine::LogWarn("RSSReader: the news feed download from {} failed: {}", address, result.detail);
        co_return;
    }
    news = LoadFromText(result.body);
    if (news) {
        engine::LogInfo("RSSReader: {} news items read", news->Channel.Item.size());
        onNewsLoaded.Invoke(*news);
    }
}

}  // namespace game
