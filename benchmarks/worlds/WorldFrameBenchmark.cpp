// One game frame, booted headless through the game-loop harness, in two scenes:
//   BM_WorldFrame     a kit map with 70 of the kit's walkers (the harness's own cost);
//   BM_MountainFrame  world 1's map (2) set up through its level, with the world's own
//                     actors: the ape, critters, huts, the monkey and his stump, the
//                     tiles, the totem and a row of eggs, the player walking among them.
// Microseconds per frame: wall time, and beside it the CPU time of the whole process
// (the game's threads do the frame while the test thread waits on them), with the 99th
// percentile of the frames' wall time as the counter "p99_us". The game boots once per process, so each scene runs in a child process, and
// each repetition asked for with --benchmark_repetitions=N in a child of its own.
#include "game_worlds/WorldRun.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWalkers = 70;
constexpr int32_t kMountainMap = 2;

// Times frames one turn each; false when the game stalled.
void TimeFrames(benchmark::State& state, const std::function<bool()>& frame) {
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!frame()) {
            state.SkipWithError("the game stalled");
            break;
        }
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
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

// The scenes, each registered and run in a child of its own.
const std::pair<const char*, void (*)(benchmark::State&)> kScenes[] = {
    { "BM_WorldFrame", BM_WorldFrame },
    { "BM_MountainFrame", BM_MountainFrame },
};

constexpr const char kRepetitionsFlag[] = "--benchmark_repetitions=";
constexpr int kMaxRepetitions = 100;

// Takes --benchmark_repetitions=N out of the arguments, since the library would repeat a
// scene in one process; 1 without it, 0 when N is not a whole number from 1 to 100.
int TakeRepetitions(int& argc, char** argv) {
    int repetitions = 1;
    int kept = 1;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], kRepetitionsFlag, sizeof(kRepetitionsFlag) - 1) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* text = argv[i] + sizeof(kRepetitionsFlag) - 1;
        const char* end = text + std::strlen(text);
        const auto [rest, error] = std::from_chars(text, end, repetitions);
        if (error != std::errc() || rest != end || repetitions < 1 || repetitions > kMaxRepetitions) {
            std::fprintf(stderr, "%s'%s': give a whole number from 1 to %d\n", kRepetitionsFlag, text, kMaxRepetitions);
            return 0;
        }
    }
    argc = kept;
    return repetitions;
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = TakeRepetitions(argc, argv);
    if (repetitions == 0) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    int failed = 0;
    for (int run = 0; run < repetitions * static_cast<int>(std::size(kScenes)); run++) {
        const auto& [name, scene] = kScenes[run / repetitions];
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            benchmark::RegisterBenchmark(name, scene)
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(600)
                ->MeasureProcessCPUTime();
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            std::fflush(nullptr);
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s: its process failed\n", name);
            failed++;
        }
    }
    return failed == 0 ? 0 : 1;
}
