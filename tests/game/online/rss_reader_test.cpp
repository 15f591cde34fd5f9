/*
 * Tests the news reader at two levels. Feed text goes straight to the parser, which returns either
 * a filled record or nothing, and a reader component downloads from a loopback server over several
 * frames. The download tests follow a fixed order: configure the reader while inactive, activate
 * it, step frames so the download begins, wait for the worker, then step again so the result is
 * taken.
 */
#include "game/online/rss_reader.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "tests/support/loopback_http_server.hpp"
#include "tests/support/test_world.hpp"

#include <optional>
#include <string>

namespace game {
namespace {

// Upper bound on a download's wait in these tests, s.
constexpr double kWaitLimit = 20.0;
// Frames a started download may take to begin (it waits one frame first).
constexpr int kStartFrames = 3;

// Holds the things that trip a simple parser: an `atom:link` next to the plain `link`, markup
// inside CDATA, a named and a numeric character reference, and elements the record checks ignore.
constexpr const char* kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:atom="http://www.w3.org/2005/Atom">
  <channel>
    <title>Sirenline news</title>
    <link>https://news.sirenline.example/</link>
    <description>What is new in the city</description>
    <language>en-us</language>
    <pubDate>Tue, 29 Dec 2026 09:00:00 GMT</pubDate>
    <lastBuildDate>Wed, 30 Dec 2026 18:30:00 GMT</lastBuildDate>
    <docs>https://www.rssboard.org/rss-profile</docs>
    <generator>newsdesk 2.1</generator>
    <managingEditor>editor@sirenline.example (Editor)</managingEditor>
    <webMaster>web@sirenline.example (Web)</webMaster>
    <atom:link href="https://news.sirenline.example/rss_news.xml" rel="self" type="application/rss+xml"/>
    <image><url>https://news.sirenline.example/logo.png</url></image>
    <item>
      <title>New police car: the Interceptor</title>
      <link>https://news.sirenline.example/interceptor</link>
      <description><![CDATA[<p>Class A, <b>45,000</b> credits.</p>]]></description>
      <pubDate>Tue, 29 Dec 2026 09:00:00 GMT</pubDate>
      <guid isPermaLink="false">news-0042</guid>
      <category>cars</category>
    </item>
    <item>
      <title>Winter races &amp; caf&#233; nights</title>
      <link>https://news.sirenline.example/winter</link>
      <description>Thirteen races in the snow.</description>
      <pubDate>Mon, 28 Dec 2026 12:00:00 GMT</pubDate>
      <guid>https://news.sirenline.example/winter</guid>
    </item>
  </channel>
</rss>
)";

TEST(RSSReaderTest, ReadsARealLookingFeed) {
    const std::optional<Rss> rss = RSSReader::LoadFromText(kFeed);
    ASSERT_TRUE(rss);
    EXPECT_EQ(rss->Version, "2.0");
    const Channel& channel = rss->Channel;
    EXPECT_EQ(channel.Title, "Sirenline news");
    // The later `atom:link` carries its address in an attribute and must not overwrite this value.
    EXPECT_EQ(channel.Link, "https://news.sirenline.example/");
    EXPECT_EQ(channel.Description, "What is new in the city");
    EXPECT_EQ(channel.Language, "en-us");
    EXPECT_EQ(channel.PubDate, "Tue, 29 Dec 2026 09:00:00 GMT");
    EXPECT_EQ(channel.LastBuildDate, "Wed, 30 Dec 2026 18:30:00 GMT");
    EXPECT_EQ(channel.Docs, "https://www.rssboard.org/rss-profile");
    EXPECT_EQ(channel.Generator, "newsdesk 2.1");
    EXPECT_EQ(channel.ManagingEditor, "editor@sirenline.example (Editor)");
    EXPECT_EQ(channel.WebMaster, "web@sirenline.example (Web)");
    ASSERT_EQ(channel.Item.size(), 2U);
    EXPECT_EQ(channel.Item[0].Title, "New police car: the Interceptor");
    // CDATA content is kept literally, tags included, so whoever displays it receives markup.
    EXPECT_EQ(channel.Item[0].Description, "<p>Class A, <b>45,000</b> credits.</p>");
    EXPECT_EQ(channel.Item[0].Guid, "news-0042");
    // The reference `&#233;` must come out as UTF-8, which is the two bytes C3 A9.
    EXPECT_EQ(channel.Item[1].Title, "Winter races & caf\xC3\xA9 nights");
    EXPECT_EQ(channel.Item[1].PubDate, "Mon, 28 Dec 2026 12:00:00 GMT");
}

TEST(RSSReaderTest, HostileOrMalformedFeedsYieldNoRecords) {
    // `2 << 20` is 2097152, so the title alone is 2 MiB and the feed exceeds the size cap although
    // its XML is well formed.
    const std::string big = "<rss><channel><title>" + std::string(2 << 20, 'x') + "</title></channel></rss>";
    struct Case {
        const char* what;
        std::string text;
    };
    // The nested entities would grow to only 10 x 10 x 10 = 1000 characters, so that row is not
    // refused for its size. The truncated row stops after 300 bytes, inside the channel, and so
    // never closes its root element.
    const Case cases[] = {
        {"entity expansion",
         "<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><rss><channel><title>&c;</title></channel></rss>"},
        {"external entity",
         "<!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><rss><channel><title>&x;</title></channel></rss>"},
        {"invalid UTF-8", "<rss version=\"2.0\"><channel><title>\xFF\xFE</title></channel></rss>"},
        {"wrong root", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>atom</title></feed>"},
        {"truncated", std::string(kFeed).substr(0, 300)},
        {"larger than the cap", big},
        {"not XML", "HTTP/1.1 200 OK"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(RSSReader::LoadFromText(c.text)) << c.what;
    }
}

// A base with or without a trailing slash gives exactly one slash before the file name, and an
// empty base gives an empty address instead of a relative one.
TEST(RSSReaderTest, FeedAddressJoinsTheBaseAndTheFeed) {
    EXPECT_EQ(RSSReader::FeedAddress("https://news.example"), "https://news.example/rss_news.xml?i=0");
    EXPECT_EQ(RSSReader::FeedAddress("https://news.example/game/"), "https://news.example/game/rss_news.xml?i=0");
    EXPECT_EQ(RSSReader::FeedAddress(""), "");
}

class RSSReaderDownloadTest : public TestWorld {
protected:
    void TearDown() override {
        // The configured address is static and would otherwise send the next test's reader to a
        // server that has already stopped.
        RSSReader::configuredBaseAddress.clear();
        TestWorld::TearDown();
    }

    // With `nullopt` the reader falls back to the configured address; a string is set as this
    // reader's own base. The fields are filled in before activation because that is what sets the
    // download going.
    RSSReader* MakeReader(std::optional<std::string> base) {
        engine::GameObject* object = MakeObject("News");
        object->SetActive(false);
        auto* reader = object->AddComponent<RSSReader>();
        reader->baseAddress = std::move(base);
        // Well below `kWaitLimit`, so a stalled transfer hits the reader's own timeout before the
        // test gives up waiting.
        reader->timeoutSeconds = 5.0;
        object->SetActive(true);
        return reader;
    }

    // Runs the reader's download to its end: the worker's result, then the frame that takes it.
    void FinishDownload(RSSReader& reader) {
        Step(kStartFrames);
        // An assertion in a helper leaves only the helper, so callers still check `news`
        // themselves.
        ASSERT_TRUE(reader.WaitForDownload(kWaitLimit));
        Step(2);
        EXPECT_FALSE(reader.downloading());
    }
};

TEST_F(RSSReaderDownloadTest, DownloadsAndReadsTheFeedFromTheConfiguredAddress) {
    const LoopbackHttpServer server(LoopbackHttpServer::Answer::Body, kFeed);
    RSSReader::configuredBaseAddress = server.base();
    RSSReader* reader = MakeReader(std::nullopt);
    int loaded = 0;
    // Subscribing after activation is early enough, because the download waits a frame and no
    // frame has been stepped yet.
    reader->onNewsLoaded.Subscribe([&loaded](const Rss&) { ++loaded; });
    FinishDownload(*reader);
    EXPECT_EQ(server.lastRequestLine(), "GET /rss_news.xml?i=0 HTTP/1.1");
    ASSERT_TRUE(reader->news);
    EXPECT_EQ(reader->news->Channel.Item.size(), 2U);
    EXPECT_EQ(loaded, 1);
}

TEST_F(RSSReaderDownloadTest, NoBaseAddressDownloadsNothing) {
    const LoopbackHttpServer server(LoopbackHttpServer::Answer::Body, kFeed);
    // An unset base, with nothing configured either, and an empty one both count as having no
    // address. The extra two frames go beyond the time a download may take to begin.
    for (const std::optional<std::string>& base : {std::optional<std::string>(), std::optional<std::string>("")}) {
        RSSReader* reader = MakeReader(base);
        Step(kStartFrames + 2);
        EXPECT_FALSE(reader->downloading());
        EXPECT_FALSE(reader->news);
    }
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(RSSReaderDownloadTest, AFailedOrHostileDownloadLeavesNoNews) {
    struct Case {
        LoopbackHttpServer::Answer answer;
        const char* body;
    };
    const Case cases[] = {
        {LoopbackHttpServer::Answer::NotFound, ""},
        {LoopbackHttpServer::Answer::EndlessBody, ""},
        {LoopbackHttpServer::Answer::Body, "<!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><rss>&x;</rss>"},
    };
    for (const Case& c : cases) {
        // A fresh server per row starts the count at zero, so exactly one request means that a
        // failure is not retried.
        const LoopbackHttpServer server(c.answer, c.body);
        RSSReader* reader = MakeReader(server.base());
        FinishDownload(*reader);
        EXPECT_FALSE(reader->news);
        EXPECT_EQ(server.requests(), 1);
    }
}

TEST_F(RSSReaderDownloadTest, AnAddressThatIsNotHttpIsNeverFetched) {
    // The check comes after the frames in which a download would have begun, so a false
    // `downloading()` is not simply the reader's initial wait.
    for (const char* base : {"file:///etc", "ftp://news.example", "javascript:alert(1)"}) {
        RSSReader* reader = MakeReader(base);
        Step(kStartFrames);
        EXPECT_FALSE(reader->downloading()) << base;
    }
}

}  // namespace
}  // namespace game
