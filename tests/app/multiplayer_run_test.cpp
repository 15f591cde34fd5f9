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

TEST_F(MultiplayerRunTest, ThreeHeadlessGamesShareARoomFollowEachOthersCarsAndSeeOneLeave) {
    // Eight seconds each; the second pauses at 4 s, the third leaves after 4 s.
    TempDir dirs[3];
    const std::string address = "127.0.0.1:" + std::to_string(port);
    std::vector<std::string> args[3] = {GameArgs(dirs[0], address, 8), GameArgs(dirs[1], address, 8),
                                        GameArgs(dirs[2], address, 4)};
    args[1].insert(args[1].end(), {"--simulate-pause", "4"});
    ProcessResult runs[3];
    std::vector<std::thread> games;
    for (int i = 0; i < 3; ++i) {
        games.emplace_back([&, i] { runs[i] = RunSirenline(dirs[i], args[i]); });
    }
    for (std::thread& game : games) {
        game.join();
    }
    nlohmann::json reports[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(runs[i].exitCode, 0) << runs[i].err;
        reports[i] = Report(runs[i]);
        ASSERT_TRUE(reports[i].is_object()) << runs[i].out;
    }
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& report = reports[i];
        EXPECT_EQ(report["players_seen"], 2) << report;
        // Five states a second while the game runs.
        EXPECT_GE(report["state_sent"].get<double>(), 4.0 * report["sim_seconds"].get<double>()) << report;
        // The others' states arrive: two peers at five a second once both are in, less the
        // joining moments; a loaded machine starts the three games seconds apart.
        EXPECT_GE(report["state_received"].get<double>(), 2.0 * report["sim_seconds"].get<double>()) << report;
        // The replay stays close to the owners' predicted poses: measured 0.05 to 0.3 m, about
        // 1 m in the game whose clock stopped for the pause while the others' states kept
        // coming, 2.3 m at worst on a loaded machine whose frames fell behind the wall clock.
        EXPECT_LT(report["replay_error_m"].get<double>(), 5.0) << report;
    }
    // The copies in the two long games drove about the paths their owners drove (they join a
    // moment late, and the third game's copy goes when it leaves).
    for (int i = 0; i < 2; ++i) {
        const double driven = reports[1 - i]["distance_m"].get<double>() + reports[2]["distance_m"].get<double>();
        EXPECT_NEAR(reports[i]["remote_travel_m"].get<double>(), driven, 0.25 * driven + 10.0)
            << reports[i] << reports[1 - i] << reports[2];
    }
    const std::string firstLog = ReadFile(dirs[0] / "data" / "sirenline.log");
    // The pausing game's car disappeared from the others' screens and came back.
    EXPECT_NE(firstLog.find(" paused"), std::string::npos);
    EXPECT_NE(firstLog.find(" resumed"), std::string::npos);
    // The game that left had its car removed from the others.
    EXPECT_NE(firstLog.find("left; its car is removed"), std::string::npos);
    EXPECT_EQ(server->counters().malformed, 0u);
    EXPECT_EQ(server->counters().rateLimited, 0u);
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

namespace {

TEST(MultiplayerRunEmbedded, AGameWithoutAServerRunsOneInsideAndSaysItsPort) {
    TempDir dir;
    const ProcessResult run = RunSirenline(dir, {"--headless", "--mode", "multiplayer", "--seconds", "2", "--report",
                                                 "json", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("multiplayer room server on UDP port "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--server HOST:"), std::string::npos) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    // Alone in its own room, sending all the same.
    EXPECT_EQ(report["players_seen"], 0);
    EXPECT_GE(report["state_sent"].get<int>(), 5);
}

}  // namespace
