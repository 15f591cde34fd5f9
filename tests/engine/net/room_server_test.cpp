/*
 * Runs a real RoomServer and real RoomClients against each other over loopback. Tests build a
 * scene with StartServer and Add or JoinAll, then wait in PumpUntil, which services both sides by
 * turns and files the events clients return under their Player. Checks then read those events, the
 * clients' own view of the room and the server's counters. StartServer has to come before Add,
 * which needs the server's port. The last test stands outside the fixture and gives the clock to
 * the client instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/room_client.hpp"
#include "engine/net/room_server.hpp"

namespace engine {
namespace {

using Kind = RoomClientEvent::Kind;

// A room server on a free loopback port with a clock the test moves, and clients that keep
// every event they saw.
class RoomServerTest : public ::testing::Test {
protected:
    // Events pile up for the whole test and are not cleared, so the counts tests wait for are
    // totals since the join, not since the last step.
    struct Player {
        std::unique_ptr<RoomClient> client;
        std::vector<RoomClientEvent> events;

        [[nodiscard]] int Count(Kind kind) const {
            return static_cast<int>(std::count_if(events.begin(), events.end(),
                                                  [kind](const RoomClientEvent& e) { return e.kind == kind; }));
        }
        // Searches from the newest event back and gives nullptr when there is none, so callers
        // first wait for the event before they dereference the result. The pointer leads into
        // `events` and may dangle once more pumping appends to it.
        [[nodiscard]] const RoomClientEvent* Last(Kind kind) const {
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                if (it->kind == kind) {
                    return &*it;
                }
            }
            return nullptr;
        }
    };

    // Takes the options by value because it fills them in. The clock is replaced whatever the
    // caller set, while a car check from the caller is kept. A failed ASSERT here ends this
    // helper, not the test that called it.
    void StartServer(RoomServerOptions options = {}) {
        options.clock = [this] { return now; };
        if (!options.carNameCheck) {
            options.carNameCheck = [](std::string_view name) { return name == "Sedan" || name == "Police_01"; };
        }
        server = RoomServer::Start(std::move(options));
        ASSERT_NE(server, nullptr);
    }

    // Only begins the join; it completes while PumpUntil runs. Players are held by pointer, so a
    // reference returned here stays valid when later calls grow the vector.
    Player& Add(const std::string& car = "Sedan", const std::string& version = "1.0") {
        players.push_back(std::make_unique<Player>());
        players.back()->client = RoomClient::Connect("127.0.0.1", server->port(), NetJoin{version, car, 4});
        return *players.back();
    }

    // Services the server and every client until `done` holds, at most `rounds` times.
    bool PumpUntil(const std::function<bool()>& done, int rounds = 3000) {
        // The condition is tested before each round and once more after the last, so an event that
        // arrives in the final round still counts. A condition that is always false turns this
        // into a fixed number of rounds, which tests use to show that nothing further arrives.
        for (int i = 0; i < rounds; ++i) {
            if (done()) {
                return true;
            }
            server->Service(0, 256);
            for (auto& player : players) {
                std::vector<RoomClientEvent> got = player->client->Service(1);
                player->events.insert(player->events.end(), got.begin(), got.end());
            }
        }
        return done();
    }

    // Joins `count` players and waits until each is in a room.
    void JoinAll(int count) {
        for (int i = 0; i < count; ++i) {
            Add();
        }
        ASSERT_TRUE(PumpUntil([this] {
            return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->client->inRoom(); });
        }));
    }

    // Moves only when a test adds to it, so rate and idle limits do not depend on how fast the
    // machine runs. Declared before `server` because the server's clock reads it: members are
    // destroyed in reverse order, so it outlives the server.
    double now = 0.0;
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(RoomServerTest, FourShareARoomWithDistinctActorsAndAFifthGetsANewRoom) {
    StartServer();
    JoinAll(4);
    std::vector<std::uint16_t> actors;
    for (const auto& p : players) {
        EXPECT_EQ(p->client->room(), players[0]->client->room());
        EXPECT_EQ(p->client->master(), players[0]->client->actor());
        actors.push_back(p->client->actor());
    }
    // After sorting, equal numbers would be neighbours, so std::unique returns the end only when
    // no actor number occurs twice.
    std::sort(actors.begin(), actors.end());
    EXPECT_EQ(std::unique(actors.begin(), actors.end()), actors.end());
    // The last to join learns of the three before it; the first hears of the three after it.
    EXPECT_EQ(players[3]->Last(Kind::Joined)->joined.others.size(), 3u);
    ASSERT_TRUE(PumpUntil([this] { return players[0]->Count(Kind::PlayerJoined) == 3; }));

    Player& fifth = Add();
    ASSERT_TRUE(PumpUntil([&] { return fifth.client->inRoom(); }));
    EXPECT_NE(fifth.client->room(), players[0]->client->room());
    EXPECT_EQ(fifth.client->master(), fifth.client->actor());
    EXPECT_EQ(server->RoomCount(), 2u);
}

TEST_F(RoomServerTest, LeavingIsAnnouncedAndTheMasterHandedOver) {
    StartServer();
    JoinAll(3);
    // Both numbers are read before the leave, so the checks below do not rest on what a client
    // reports once the room has changed.
    const std::uint16_t first = players[0]->client->actor();
    const std::uint16_t second = players[1]->client->actor();
    players[0]->client->Leave();
    ASSERT_TRUE(PumpUntil([this] { return players[1]->Count(Kind::PlayerLeft) == 1 && players[2]->Count(Kind::PlayerLeft) == 1; }));
    EXPECT_EQ(players[2]->Last(Kind::PlayerLeft)->left.actor, first);
    EXPECT_EQ(players[2]->Last(Kind::PlayerLeft)->left.master, second);
    EXPECT_EQ(players[2]->client->master(), second);
    ASSERT_TRUE(PumpUntil([this] { return players[0]->Count(Kind::Left) == 1; }));
    EXPECT_EQ(server->PlayerCount(), 2u);
}

TEST_F(RoomServerTest, StateAndCallsReachEveryOtherPlayerButNeverTheSender) {
    StartServer();
    JoinAll(3);
    NetCarState state;
    state.position = {5.0f, 0.5f, -2.0f};
    state.throttle = 1.0f;
    ASSERT_TRUE(players[0]->client->SendCarState(state));
    ASSERT_TRUE(players[0]->client->SendRemoteCall(NetRemoteCall::TogglePoliceSiren, true));
    // Waits for four arrivals, a state and a call at each of the two receivers, without assuming
    // which comes first.
    ASSERT_TRUE(PumpUntil([this] {
        return players[1]->Count(Kind::CarState) == 1 && players[2]->Count(Kind::RemoteCall) == 1 &&
               players[2]->Count(Kind::CarState) == 1 && players[1]->Count(Kind::RemoteCall) == 1;
    }));
    // A few more rounds: nothing comes back to the sender.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(players[0]->Count(Kind::CarState), 0);
    EXPECT_EQ(players[0]->Count(Kind::RemoteCall), 0);
    const RoomClientEvent* got = players[1]->Last(Kind::CarState);
    EXPECT_EQ(got->state.actor, players[0]->client->actor());
    EXPECT_FLOAT_EQ(got->state.position[0], 5.0f);
    EXPECT_TRUE(players[2]->Last(Kind::RemoteCall)->call.argument);
}

TEST_F(RoomServerTest, ASpoofedSenderIsDroppedAndTheRoomGoesOn) {
    StartServer();
    JoinAll(2);
    NetCarState forged;
    // Player 0 sends messages that carry player 1's actor number. One goes over each channel,
    // which is why the spoofed count is expected to reach 2.
    forged.actor = players[1]->client->actor();
    ASSERT_TRUE(players[0]->client->SendRaw(NetChannel::Unreliable, EncodeNetMessage(forged)));
    ASSERT_TRUE(players[0]->client->SendRaw(
        NetChannel::Reliable, EncodeNetMessage(NetRemoteCallMessage{forged.actor, NetRemoteCall::Paused, true})));
    ASSERT_TRUE(PumpUntil([this] { return server->counters().spoofed == 2; }));
    // An honest state still gets through afterwards, so the forgeries cost the sender its messages
    // but not its place in the room.
    ASSERT_TRUE(players[0]->client->SendCarState(NetCarState{}));
    ASSERT_TRUE(PumpUntil([this] { return players[1]->Count(Kind::CarState) == 1; }));
    EXPECT_EQ(players[1]->Last(Kind::CarState)->state.actor, players[0]->client->actor());
    EXPECT_EQ(players[1]->Count(Kind::RemoteCall), 0);
    EXPECT_TRUE(players[0]->client->inRoom());
}

TEST_F(RoomServerTest, StatesAboveTheRateAreDropped) {
    RoomServerOptions options;
    options.stateRate = 10.0;
    StartServer(options);
    JoinAll(2);
    // The clock stands still during the burst, so no allowance is refilled: at a rate of 10, the
    // first 10 of 25 states pass and 15 are counted as dropped.
    for (int i = 0; i < 25; ++i) {
        players[0]->client->SendCarState(NetCarState{});
    }
    ASSERT_TRUE(PumpUntil([this] { return server->counters().rateLimited == 15; }));
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(players[1]->Count(Kind::CarState), 10);
    // A second later the bucket is full again.
    now += 1.0;
    players[0]->client->SendCarState(NetCarState{});
    ASSERT_TRUE(PumpUntil([this] { return players[1]->Count(Kind::CarState) == 11; }));
}

TEST_F(RoomServerTest, ARepeatedlyMalformedSenderIsDisconnectedAndTheOthersToldSo) {
    RoomServerOptions options;
    options.malformedLimit = 3;
    StartServer(options);
    JoinAll(2);
    // Two bad messages stay below the limit of 3 and the sender keeps its room; the three stray
    // bytes sent later are the third and end the connection.
    std::vector<std::uint8_t> wrongVersion = EncodeNetMessage(NetCarState{});
    wrongVersion[1] = 9;
    std::vector<std::uint8_t> oversized(700, 0x07);
    players[0]->client->SendRaw(NetChannel::Unreliable, wrongVersion);
    players[0]->client->SendRaw(NetChannel::Reliable, oversized);
    ASSERT_TRUE(PumpUntil([this] { return server->counters().malformed == 2; }));
    EXPECT_TRUE(players[0]->client->inRoom());
    players[0]->client->SendRaw(NetChannel::Reliable, {1, 2, 3});
    ASSERT_TRUE(PumpUntil([this] { return players[1]->Count(Kind::PlayerLeft) == 1 && players[0]->Count(Kind::Left) == 1; }));
    EXPECT_EQ(server->counters().malformedDisconnects, 1u);
    EXPECT_EQ(players[1]->client->master(), players[1]->client->actor());
}

TEST_F(RoomServerTest, JoinsWithAWrongVersionOrAnUnknownCarAreRefused) {
    StartServer();
    Player& oldGame = Add("Sedan", "0.9");
    // The fixture's default check accepts just two car names, so this one is refused. Neither
    // refused join may leave an empty room behind.
    Player& madeUpCar = Add("../../etc/passwd");
    ASSERT_TRUE(PumpUntil([&] { return oldGame.Count(Kind::JoinFailed) == 1 && madeUpCar.Count(Kind::JoinFailed) == 1; }));
    EXPECT_EQ(server->counters().refusedJoins, 2u);
    EXPECT_EQ(server->RoomCount(), 0u);
}

TEST_F(RoomServerTest, AnIdlePeerIsDisconnected) {
    RoomServerOptions options;
    options.idleTimeoutSeconds = 30.0;
    StartServer(options);
    JoinAll(2);
    now += 20.0;
    players[1]->client->SendCarState(NetCarState{});
    // The state must reach the server while the clock reads 20. At 35 player 0 has then been
    // silent for 35 seconds, over the limit of 30, but player 1 for only 15, so just one of them
    // is dropped.
    ASSERT_TRUE(PumpUntil([this] { return players[0]->Count(Kind::CarState) == 1; }));
    now += 15.0;
    ASSERT_TRUE(PumpUntil([this] { return players[1]->Count(Kind::PlayerLeft) == 1; }));
    EXPECT_EQ(server->counters().idleDisconnects, 1u);
    EXPECT_TRUE(players[1]->client->inRoom());
    ASSERT_TRUE(PumpUntil([this] { return players[0]->Count(Kind::Left) == 1; }));
}

TEST_F(RoomServerTest, AStoppedServerTellsItsPlayersAtOnce) {
    StartServer();
    JoinAll(2);
    // PumpUntil would call Service on the server destroyed here, hence the separate loop over the
    // clients.
    server.reset();
    // Only the clients are serviced now; the disconnect reaches them without any timeout.
    for (int round = 0; round < 500 && (players[0]->Count(Kind::Left) == 0 || players[1]->Count(Kind::Left) == 0);
         ++round) {
        for (auto& player : players) {
            std::vector<RoomClientEvent> got = player->client->Service(1);
            player->events.insert(player->events.end(), got.begin(), got.end());
        }
    }
    EXPECT_EQ(players[0]->Count(Kind::Left), 1);
    EXPECT_EQ(players[1]->Count(Kind::Left), 1);
}

TEST(RoomClient, AnUnreachableServerFailsTheJoinByTheDeadline) {
    double now = 0.0;
    RoomClient::Options options;
    options.joinTimeoutSeconds = 3.0;
    options.clock = [&now] { return now; };
    // Nothing listens on the port of a server that was just stopped.
    std::uint16_t port = 0;
    {
        std::unique_ptr<RoomServer> gone = RoomServer::Start({});
        ASSERT_NE(gone, nullptr);
        port = gone->port();
    }
    std::unique_ptr<RoomClient> client = RoomClient::Connect("127.0.0.1", port, NetJoin{"1.0", "Sedan", 4}, options);
    std::vector<RoomClientEvent> events;
    for (int i = 0; i < 100 && events.empty(); ++i) {
        // At 0.05 a round the 3 second deadline falls after about 60 rounds, well inside the 100
        // allowed. The bound of 3.1 below leaves room for two rounds of lateness.
        now += 0.05;
        events = client->Service(1);
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::JoinFailed);
    EXPECT_LE(now, 3.1);
}

}  // namespace
}  // namespace engine
