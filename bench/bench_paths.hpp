#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_path.hpp"

namespace bench {

/// Times one CalculatePath per iteration over `pairs` (cycled) with `areaMask`, and reports the
/// p50 and p90 query times in µs and the mean corner count as counters. A query without a
/// complete path stops the benchmark with an error.
inline void RunPathQueries(benchmark::State& state, const std::vector<std::pair<engine::Vector3, engine::Vector3>>& pairs,
                           int areaMask) {
    engine::NavMeshPath path;
    std::vector<double> micros;
    std::size_t corners = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[next++ % pairs.size()];
        const auto start = std::chrono::steady_clock::now();
        const bool found = engine::NavMesh::CalculatePath(from, to, areaMask, path);
        const auto stop = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        corners += path.corners.size();
        if (!found || path.status != engine::NavMeshPath::Status::Complete) {
            state.SkipWithError("no complete path");
            break;
        }
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p90_us"] = micros[micros.size() * 9 / 10];
        state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(micros.size());
    }
}

}  // namespace bench
