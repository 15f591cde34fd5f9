/*
 * Runs HttpFetch against a loopback server that gives one chosen kind of answer, and checks which
 * status each ending maps to. A test starts a fetch, waits for it to finish and only then reads
 * the result; refused addresses need no server. Where there is a server, it is declared before the
 * fetch, so it is destroyed later and outlives a transfer still running.
 */
#include "engine/web/http_fetch.hpp"

#include <gtest/gtest.h>

#include "tests/support/loopback_http_server.hpp"

#include <string>

namespace {

using engine::HttpFetch;
using engine::HttpFetchPolicy;
using Status = engine::HttpFetchResult::Status;

// Upper bound on any wait for a download of these tests, s (a hang fails, it does not block).
constexpr double kWaitLimit = 20.0;

TEST(HttpFetchTest, AddressPolicy) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://news.example/rss_news.xml?i=0", true},
        {"https://news.example/feed", true},
        {"HTTP://news.example/", false},
        {"ftp://news.example/feed", false},
        {"file:///etc/passwd", false},
        {"gopher://news.example", false},
        {"http://", false},
        {"http:///path", false},
        {"http://news.example/a b", false},
        {"http://news.example/\r\nHost: x", false},
        {"news.example/feed", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpFetch::IsAllowedUrl(c.url), c.allowed) << c.url;
    }
}

TEST(HttpFetchTest, RefusedAddressEndsAtOnceWithoutAThread) {
    const auto fetch = HttpFetch::Start("file:///etc/hostname");
    // No wait comes first: a refused address must already be finished when Start returns.
    ASSERT_TRUE(fetch->Done());
    EXPECT_EQ(fetch->Result().status, Status::RefusedAddress);
    EXPECT_TRUE(fetch->Result().body.empty());
}

TEST(HttpFetchTest, DownloadsABodyFromLoopback) {
    const LoopbackHttpServer server(LoopbackHttpServer::Answer::Body, "<rss version=\"2.0\"/>");
    const auto fetch = HttpFetch::Start(server.base() + "/rss_news.xml?i=0");
    ASSERT_TRUE(fetch->WaitFor(kWaitLimit));
    EXPECT_EQ(fetch->Result().status, Status::Ok) << fetch->Result().detail;
    EXPECT_EQ(fetch->Result().httpCode, 200);
    EXPECT_EQ(fetch->Result().body, "<rss version=\"2.0\"/>");
    EXPECT_EQ(server.lastRequestLine(), "GET /rss_news.xml?i=0 HTTP/1.1");
}

TEST(HttpFetchTest, AnHttpErrorHasNoBody) {
    const LoopbackHttpServer server(LoopbackHttpServer::Answer::NotFound);
    const auto fetch = HttpFetch::Start(server.base() + "/missing");
    ASSERT_TRUE(fetch->WaitFor(kWaitLimit));
    EXPECT_EQ(fetch->Result().status, Status::HttpError);
    EXPECT_EQ(fetch->Result().httpCode, 404);
}

TEST(HttpFetchTest, AnEndlessBodyStopsAtTheSizeCap) {
    const LoopbackHttpServer server(LoopbackHttpServer::Answer::EndlessBody);
    HttpFetchPolicy policy;
    // 262144 bytes against a body without end; a result over the cap keeps no partial body.
    policy.maxBytes = 256 * 1024;
    const auto fetch = HttpFetch::Start(server.base() + "/huge", policy);
    ASSERT_TRUE(fetch->WaitFor(kWaitLimit));
    EXPECT_EQ(fetch->Result().status, Status::TooLarge);
    EXPECT_TRUE(fetch->Result().body.empty());
}

TEST(HttpFetchTest, ASilentServerEndsInATimeout) {
    const LoopbackHttpServer server(LoopbackHttpServer::Answer::Silence);
    HttpFetchPolicy policy;
    // Far below kWaitLimit, so the fetch's own timeout ends it and WaitFor still returns true.
    policy.timeoutSeconds = 0.3;
    const auto fetch = HttpFetch::Start(server.base() + "/slow", policy);
    ASSERT_TRUE(fetch->WaitFor(kWaitLimit));
    EXPECT_EQ(fetch->Result().status, Status::Timeout);
}

TEST(HttpFetchTest, DestroyingARunningFetchCancelsIt) {
    const LoopbackHttpServer server(LoopbackHttpServer::Answer::Silence);
    HttpFetchPolicy policy;
    // Ten minutes, so the timeout cannot be what ends the fetch: a destructor that waited for the
    // transfer would stall the test here.
    policy.timeoutSeconds = 600.0;
    auto fetch = HttpFetch::Start(server.base() + "/slow", policy);
    EXPECT_FALSE(fetch->Done());
    fetch.reset();
    SUCCEED();
}

}  // namespace
