/*
 * Checks how the base address of the news feed is read from JSON text. ReadNewsFeedBase returns an
 * empty string both when no feed is set and when the text is refused, so the tests also look at
 * the error it fills in, which stays empty in the first case.
 */
#include "content/online_services.hpp"

#include <gtest/gtest.h>

#include "content/content_registry.hpp"
#include "engine/core/file_text.hpp"

#include <string>

namespace content {
namespace {

TEST(OnlineServicesTest, NewsFeedBaseAddressIsReadAndChecked) {
    struct Case {
        const char* json;
        const char* base;
        bool problem;
    };
    // An absent, null or empty address counts as no feed, without an error. An accepted address
    // comes back unchanged, port and path included.
    const Case cases[] = {
        {R"({"baseAddress": ""})", "", false},
        {R"({})", "", false},
        {R"({"baseAddress": null})", "", false},
        {R"({"baseAddress": "https://news.sirenline.example"})", "https://news.sirenline.example", false},
        {R"({"baseAddress": "http://127.0.0.1:8080/game"})", "http://127.0.0.1:8080/game", false},
        {R"({"baseAddress": "file:///etc"})", "", true},
        {R"({"baseAddress": "ftp://news.example"})", "", true},
        {R"({"baseAddress": 42})", "", true},
        {R"(["https://news.example"])", "", true},
        {"not json", "", true},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ReadNewsFeedBase(c.json, &error), c.base) << c.json;
        EXPECT_EQ(!error.empty(), c.problem) << c.json;
    }
}

TEST(OnlineServicesTest, TheShippedDataFileConfiguresNoFeed) {
    const auto text = engine::ReadFileText(ContentOptions::DefaultDataDir() / "news_feed.json");
    ASSERT_TRUE(text);
    std::string error;
    EXPECT_EQ(ReadNewsFeedBase(*text, &error), "");
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace content
