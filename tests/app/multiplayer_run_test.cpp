#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/room_server.hpp"
#include "tests/app/sirenline_process.hpp"

namespace {

using app::test::ProcessResult;
using app::test::ReadFile;
using app::test::RunSirenline;

// A room server of this test process, serviced on its own thread until the fixture ends, and
// headless games run against it.
class MultiplayerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = engine::RoomServer::Start({});
        ASSERT_NE(server, nullptr);
        port = server->port();
        service = std::thread([this] {
            while (!stop.load()) {
                server->Service(5, 256);
            }
        });
    }

    void TearDown() override {
        stop.store(true);
        service.join();
    }

    [[nodiscard]] std::vector<std::string> GameArgs(const TempDir& dir, const std::string& server, int seconds) const {
        return {"--headless", "--mode", "multiplayer", "--autopilot", "--seconds", std::to_string(seconds),
                "--server", server, "--report", "json", "--data-dir", (dir / "data").string()};
    }

    static nlohmann::json Report(const ProcessResult& run) {
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    std::unique_ptr<engine::RoomServer> server;
    std::uint16_t port = 0;
    std::atomic<bool> stop{false};
    std::thread service;
};

TEST_F(MultiplayerRunTest, TwoHeadlessGamesShareARoomAndFollowEachOthersCars) {
    TempDir first;
    TempDir second;
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ProcessResult a;
    ProcessResult b;
    std::vector<std::string> pausing = GameArgs(second, address, 8);
    pausing.insert(pausing.end(), {"--simulate-pause", "4"});
    std::thread other([&] { b = RunSirenline(second, pausing); });
    a = RunSirenline(first, GameArgs(first, address, 8));
    other.join();
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const nlohmann::json reports[2] = {Report(a), Report(b)};
    for (int i = 0; i < 2; ++i) {
        const nlohmann::json& report = reports[i];
        const nlohmann::json& other = reports[1 - i];
        ASSERT_TRUE(report.is_object() && other.is_object()) << a.out << b.out;
        EXPECT_EQ(report["players_seen"], 1) << report;
        // Five states a second for most of the eight seconds the two games overlap.
        EXPECT_GE(report["state_sent"].get<int>(), 30) << report;
        EXPECT_GE(report["state_received"].get<int>(), 20) << report;
        // The copy here drove about the path its owner drove there (it joins a moment late).
        const double driven = other["distance_m"].get<double>();
        EXPECT_NEAR(report["remote_travel_m"].get<double>(), driven, 0.25 * driven + 5.0) << report << other;
        // The replay stays close to the owner's predicted pose: measured 0.05 to 0.2 m, about
        // 1 m in the game whose clock stopped for the pause while the other's states kept
        // coming, 2.3 m at worst on a loaded machine whose frames fell behind the wall clock.
        EXPECT_LT(report["replay_error_m"].get<double>(), 5.0) << report;
    }
    // The pausing game's car disappeared from the other's screen and came back.
    const std::string log = ReadFile(first / "data" / "sirenline.log");
    EXPECT_NE(log.find("paused"), std::string::npos);
    EXPECT_NE(log.find("resumed"), std::string::npos);
    EXPECT_EQ(server->counters().malformed, 0u);
}

TEST_F(MultiplayerRunTest, AnUnreachableServerEndsTheConnectionPanelWithAFailure) {
    TempDir dir;
    // The fixture's own port, with its server stopped first: nothing answers there.
    stop.store(true);
    service.join();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    server.reset();
    service = std::thread([] {});
    const ProcessResult run = RunSirenline(dir, GameArgs(dir, address, 7));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = Report(run);
    EXPECT_EQ(report["players_seen"], 0) << run.out;
    EXPECT_EQ(report["state_sent"], 0) << run.out;
    const std::string log = ReadFile(dir / "data" / "sirenline.log");
    EXPECT_NE(log.find("no multiplayer room"), std::string::npos) << log;
}

TEST(MultiplayerRunFlags, AMalformedServerAddressPrintsTheUsage) {
    for (const char* address : {"localhost", ":7350", "host:0", "host:65536", "host:port", "bad host:7350", "-x:1"}) {
        TempDir dir;
        const ProcessResult run =
            RunSirenline(dir, {"--headless", "--mode", "multiplayer", "--server", address, "--seconds", "1"});
        EXPECT_EQ(run.exitCode, 2) << address;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << address << ": " << run.err;
    }
    TempDir dir;
    const ProcessResult run = RunSirenline(dir, {"--headless", "--mode", "thief", "--server", "127.0.0.1:7350"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--server works only with --mode multiplayer"), std::string::npos) << run.err;
}

}  // namespace
