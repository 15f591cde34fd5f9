// Load program of the room relay: R rooms of four simulated players on loopback against one
// running sirenline-roomserver. Each player sends its car state at the game's rate (5 a second)
// with its send time in the state; every receiver measures the relay latency. Prints the
// latency percentiles and, with --server-pid, the server's memory and CPU over the run.
//
//   sirenline-roomserver --port 7400 --max-rooms 1000 &
//   sirenline_room_load --port 7400 --rooms 250 --seconds 60 --server-pid $!

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/net/room_client.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Sets the number of clients per room, the size passed in each join request and the expected
// fan-out. The help text says four and the report says 3-fold, so both wordings have to follow a
// change here.
constexpr int kPlayersPerRoom = 4;
constexpr double kStatesPerSecond = 5.0;

// One reading of the server process. `cpuSeconds` accumulates over the life of the process, so
// only the difference between two readings describes a run, while `rssMb` is a momentary level.
struct ServerSample {
    double rssMb = 0.0;
    double cpuSeconds = 0.0;
};

// Resident memory and user+system CPU of `pid` from /proc; zeros when it cannot be read.
ServerSample SampleServer(int pid) {
    ServerSample sample;
    if (pid <= 0) {
        return sample;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // The kernel reports this line in kB. `stod` skips the padding and stops at the unit,
            // so "VmRSS:   20480 kB" gives 20480 / 1024 = 20 MiB.
            sample.rssMb = std::stod(line.substr(6)) / 1024.0;
        }
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or a closing parenthesis,
    // so counting fields is reliable only after the last ')'.
    const auto close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        long utime = 0;
        long stime = 0;
        // The text after ") " begins with field 3 of the stat line, so i = 1 is field 3, i = 12 is
        // field 14 (user ticks) and i = 13 is field 15 (system ticks).
        for (int i = 1; fields >> field; ++i) {
            if (i == 12) {
                utime = std::stol(field);
            } else if (i == 13) {
                stime = std::stol(field);
                break;
            }
        }
        // Ticks become seconds through the system's tick rate: at 100 ticks a second, 200 user and
        // 50 system ticks make 2.5 s.
        sample.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return sample;
}

// Picks the element at rank p × (n − 1), rounded down, without interpolating: for 200 values and p
// = 0.99 that is 197.01, so index 197. `nth_element` reorders `values` in place, which is why the
// parameter is not const; a later call on the same vector still gets the right answer.
double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

using Players = std::vector<std::unique_ptr<engine::RoomClient>>;

// Every time in the program is measured from the one `start` in main on a steady clock, so values
// taken on different threads can be subtracted from each other.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Connects `rooms` × 4 players and services them until each joined or failed.
Players JoinAll(int port, int rooms, Clock::time_point start) {
    Players players;
    const int total = rooms * kPlayersPerRoom;
    for (int i = 0; i < total; ++i) {
        engine::RoomClient::Options options;
        options.joinTimeoutSeconds = 30.0;
        players.push_back(engine::RoomClient::Connect("127.0.0.1", static_cast<std::uint16_t>(port),
                                                      engine::NetJoin{"1.0", "Hatchback", kPlayersPerRoom}, options));
    }
    int joined = 0;
    int failed = 0;
    // The round limit keeps the wait finite if some clients report neither outcome; the sleeps
    // alone then add up to at least 20000 × 0.5 ms = 10 s.
    for (int round = 0; round < 20000 && joined + failed < total; ++round) {
        for (auto& player : players) {
            for (const engine::RoomClientEvent& event : player->Service(0, 16)) {
                joined += event.kind == engine::RoomClientEvent::Kind::Joined ? 1 : 0;
                failed += event.kind == engine::RoomClientEvent::Kind::JoinFailed ? 1 : 0;
            }
        }
        usleep(500);
    }
    std::printf("joined %d of %d players in %.2f s (%d failed)\n", joined, total, SecondsSince(start), failed);
    return players;
}

// What one driving thread saw.
struct SliceResult {
    std::vector<double> latenciesMs;
    std::uint64_t sent = 0;
};

// Drives every `threads`-th player from `slice` on for `seconds`: a state at the send rate, its
// send time in the position, and the latency of every state received.
void DriveSlice(Players& players, int slice, int threads, Clock::time_point start, double runStart, double seconds,
                SliceResult& result) {
    std::vector<std::size_t> own;
    // Striding by `threads` gives each client to exactly one thread: with 4 threads, slice 1
    // drives players 1, 5, 9 and so on. The threads share the vector but not a client, so no lock
    // is taken.
    for (std::size_t i = static_cast<std::size_t>(slice); i < players.size(); i += static_cast<std::size_t>(threads)) {
        own.push_back(i);
    }
    std::vector<double> nextSend(own.size());
    for (std::size_t k = 0; k < own.size(); ++k) {
        // Spreads the first sends over one 0.2 s period in 1 ms steps so that the players do not
        // all send at once. Player 50 starts 50 / 200 / 5 = 0.05 s into the run.
        nextSend[k] = runStart + static_cast<double>(own[k] % 200) / 200.0 / kStatesPerSecond;
    }
    while (SecondsSince(start) - runStart < seconds) {
        for (std::size_t k = 0; k < own.size(); ++k) {
            engine::RoomClient& player = *players[own[k]];
            const double t = SecondsSince(start);
            // Clients that did not get into a room stay in the list; they send nothing but are
            // still serviced below.
            if (t >= nextSend[k] && player.inRoom()) {
                engine::NetCarState state;
                state.position = {static_cast<float>(t), 0.0f, 0.0f};
                result.sent += player.SendCarState(state) ? 1 : 0;
                // Advances from the planned time, not from `t`, so a late pass does not lower the
                // average rate. The slot is used up even when the send is refused, and only
                // accepted sends are counted.
                nextSend[k] += 1.0 / kStatesPerSecond;
            }
            for (const engine::RoomClientEvent& event : player.Service(0, 64)) {
                if (event.kind == engine::RoomClientEvent::Kind::CarState) {
                    // Sender and receiver live in this process and share `start`, so the
                    // difference is the latency with no clock matching. It includes the time a
                    // state waits for this loop to service its receiver.
                    result.latenciesMs.push_back((SecondsSince(start) - static_cast<double>(event.state.position[0])) *
                                                 1000.0);
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Load of the room relay: R rooms of four simulated players on loopback.", "sirenline_room_load"};
    int port = 7400;
    int rooms = 10;
    double seconds = 30.0;
    int serverPid = 0;
    int threads = 4;
    cli.add_option("--port", port, "UDP port of the running room server")->check(CLI::Range(1, 65535));
    cli.add_option("--rooms", rooms, "Rooms of four players")->check(CLI::Range(1, 5000));
    cli.add_option("--seconds", seconds, "Length of the measured run")->check(CLI::Range(1.0, 3600.0));
    cli.add_option("--server-pid", serverPid, "Process id of the server, to sample its memory and CPU");
    cli.add_option("--threads", threads, "Threads driving the simulated players")->check(CLI::Range(1, 64));
    CLI11_PARSE(cli, argc, argv);
    // Joins that time out in a burst would each print a line.
    engine::Log::SetLevel(engine::LogLevel::Error);

    const auto start = Clock::now();
    Players players = JoinAll(port, rooms, start);
    // Taken after the joins, so the CPU they cost the server stays out of the reported load.
    const ServerSample before = SampleServer(serverPid);
    const double runStart = SecondsSince(start);
    // Each thread drives a slice of the players, so the load's own polling adds little to the
    // measured latency.
    std::vector<SliceResult> slices(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (int slice = 0; slice < threads; ++slice) {
        // `std::thread` copies its arguments, hence the `std::ref` wrappers. `slices` has its full
        // size beforehand, so the references stay valid, and each worker writes only its own
        // element.
        workers.emplace_back(DriveSlice, std::ref(players), slice, threads, start, runStart, seconds,
                             std::ref(slices[static_cast<std::size_t>(slice)]));
    }
    double peakRss = before.rssMb;
    double rssAtStart = 0.0;
    double rssAtEnd = 0.0;
    for (int tick = 0; SecondsSince(start) - runStart < seconds; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Fifty ticks of 100 ms put about 5 s between readings, the first coming on tick 0. The
        // peak is the highest reading, so a shorter spike between two of them goes unseen.
        if (tick % 50 == 0) {
            const ServerSample sample = SampleServer(serverPid);
            peakRss = std::max(peakRss, sample.rssMb);
            rssAtStart = rssAtStart == 0.0 ? sample.rssMb : rssAtStart;
            rssAtEnd = sample.rssMb;
        }
    }
    // The results may be read only once every worker has finished.
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::vector<double> latenciesMs;
    std::uint64_t sent = 0;
    for (const SliceResult& slice : slices) {
        latenciesMs.insert(latenciesMs.end(), slice.latenciesMs.begin(), slice.latenciesMs.end());
        sent += slice.sent;
    }
    const ServerSample after = SampleServer(serverPid);
    const double elapsed = SecondsSince(start) - runStart;
    // Each state should reach the other three players of its room, so 1000 sent states count as
    // 3000 expected receptions.
    const double fanOut = static_cast<double>(sent) * (kPlayersPerRoom - 1);
    std::printf("rooms %d, players %d, %.0f s: sent %llu states (%.0f/s), received %zu (%.0f/s, %.1f%% of the "
                "3-fold fan-out)\n",
                rooms, rooms * kPlayersPerRoom, elapsed, static_cast<unsigned long long>(sent),
                static_cast<double>(sent) / elapsed, latenciesMs.size(),
                static_cast<double>(latenciesMs.size()) / elapsed,
                100.0 * static_cast<double>(latenciesMs.size()) / std::max(1.0, fanOut));
    const double maxMs = latenciesMs.empty() ? 0.0 : *std::max_element(latenciesMs.begin(), latenciesMs.end());
    std::printf("relay latency ms: p50 %.2f, p99 %.2f, max %.2f\n", Percentile(latenciesMs, 0.5),
                Percentile(latenciesMs, 0.99), maxMs);
    if (serverPid > 0) {
        // 6 CPU seconds over a 60 s run print as 10%; a server busy on several cores can exceed
        // 100%.
        std::printf("server: cpu %.1f%% of one core, rss %.1f MiB at 5 s, %.1f MiB at the end, peak %.1f MiB\n",
                    100.0 * (after.cpuSeconds - before.cpuSeconds) / elapsed, rssAtStart, rssAtEnd, peakRss);
    }
    return 0;
}
