// One game frame, booted headless through the game-loop harness, in two scenes:
//   BM_WorldFrame     a kit map with 70 of the kit's walkers (the harness's own cost);
//   BM_MountainFrame  world 1's map (2) set up through its level, with the world's own
//                     actors: the ape, critters, huts, the monkey and his stump, the
//                     tiles, the totem and a row of eggs, the player walking among them.
// Microseconds per frame: wall time, and beside it the CPU time of the whole process
// (the game's threads do the frame while the test thread waits on them), with the median
// and the 99th percentile of the frames' wall and CPU times as counters. The game boots
// once per process, so each scene and each repetition runs in a child of its own
// (ChildRuns.h), and the run closes with those four figures over the repetitions.
#include "game_worlds/WorldRun.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"
#include "worlds/ChildRuns.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kWalkers = 70;
constexpr int32_t kMountainMap = 2;

double ProcessCpuUs() {
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e6 + static_cast<double>(time.tv_nsec) / 1e3;
}

// The value below which the given share of the sorted values lies.
double Percentile(const std::vector<double>& sorted, int percent) {
    return sorted[std::min(sorted.size() - 1, sorted.size() * static_cast<size_t>(percent) / 100)];
}

// Sets the median and the 99th percentile of the frames' times as counters named after
// what, and reports them for the summary over the repetitions.
void Spread(benchmark::State& state, const std::string& what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    for (const auto& [percent, name] : { std::pair { 50, "_median_us" }, std::pair { 99, "_p99_us" } }) {
        const std::string figure = what + name;
        const double value = Percentile(times, percent);
        state.counters[figure] = value;
        benchworld::Report(figure.c_str(), value);
    }
}

// Times frames one turn each; false when the game stalled.
void TimeFrames(benchmark::State& state, const std::function<bool()>& frame) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuUs();
        if (!frame()) {
            state.SkipWithError("the game stalled");
            break;
        }
        cpu.push_back(ProcessCpuUs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (!wall.empty()) {
        Spread(state, "wall", wall);
        Spread(state, "cpu", cpu);
    }
}

void BM_WorldFrame(benchmark::State& state) {
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    for (int32_t n = 0; n < kWalkers; n++) {
        // Ten rows of seven, each walker turned its own way.
        map->Spawn(qztest::kWorldKitWalkerId, { -1500 + (n % 7) * 450, 0, -1500 + (n / 7) * 300 }, (n * 37) % 360);
    }
    qztest::GameLoopHarness game;
    qztest::Seams().kitMaps[qztest::kWorldKitMap] = map;
    qztest::Seams().extraKinds = { qztest::WorldKitWalker() };
    qztest::Seams().mapBounds = std::make_pair(Vec3i { -2000, -1000, -2000 }, Vec3i { 2000, 1000, 2000 });
    game.Boot();
    TimeFrames(state, [&game] { return game.RunTurns(1); });
}

// World 1's actors on a floor of 6000 units, the player's entrance at its south edge.
std::shared_ptr<qztest::WorldKitMap> Mountain() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -3 }, Vec3i { 2, 1, 2 });
    kit->Floor(-3000.0f, -3000.0f, 3000.0f, 3000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -2500 }, 0));
    NodeProp totem = qztest::KitSpawn(17, { 0, 0, 0 });
    totem.linkWord = 5;
    kit->Node(totem);
    kit->Spawn(8, { 1800, 0, 1800 });
    kit->Spawn(15, { -1800, 0, 1500 });
    kit->Spawn(197, { -1700, 0, 1700 });
    for (int32_t n = 0; n < 3; n++) {
        kit->Spawn(9, { -2000 + 1000 * n, 0, 2400 });
    }
    for (int32_t n = 0; n < 8; n++) {
        kit->Spawn(6, { -2200 + 600 * n, 0, -800 + 200 * (n % 3) });
    }
    for (int32_t n = 0; n < 4; n++) {
        kit->Spawn(87, { 1200 + 250 * n, 0, -1500 });
    }
    for (int32_t n = 0; n < 12; n++) {
        kit->Spawn(82, { -300 + 50 * n, 0, -2000 });
    }
    return kit;
}

void BM_MountainFrame(benchmark::State& state) {
    worldtest::WorldRun world(Mountain(), kMountainMap);
    if (!world.Boot() || !world.Step(30)) {
        state.SkipWithError("world 1 did not boot");
        return;
    }
    // The player runs north through the critters' field and back, a lap every 240 frames.
    int32_t turn = 0;
    TimeFrames(state, [&world, &turn] {
        const int8_t y = (turn++ / 120) % 2 == 0 ? 60 : -60;
        world.game.deck->SetPad(0, 0, 0, y);
        return world.Step();
    });
    world.game.deck->SetPad(0, 0);
}

} // namespace

int main(int argc, char** argv) {
    const auto configure = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->Unit(benchmark::kMicrosecond)->Iterations(600)->MeasureProcessCPUTime();
    };
    return benchworld::RunEachInAChild(argc, argv,
                                       { { "BM_WorldFrame", BM_WorldFrame, configure },
                                         { "BM_MountainFrame", BM_MountainFrame, configure } });
}
