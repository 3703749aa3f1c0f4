// The rendering patches' share of a recorded frame: the vertex copies of the frame's
// skinned models (16384 vertices), the mirrored projections, the geometry cull hook
// with the override on and the performance patches' questions a busy frame asks.
// Reports "ms_per_frame" (the goal is under 0.1 ms of the 33.3 ms tick) and
// "allocs_per_frame" (the goal is 0). BM_WaitFramesWake measures how long the
// presenter waiting in FramePacing_WaitFrames takes to wake after a logic frame.
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "core2/map/maplights.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/cube.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Patches/FramePacingPatches.h"
#include "port/Patches/GeoCull.h"
#include "port/Patches/GraphicsPatches.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

// Each frame records 64 models of 256 vertices, 64 * 256 = 16384 copies, the figure the goal is
// stated for.
constexpr int32_t kSkinnedModels = 64;
constexpr int32_t kVerticesPerModel = 256;
constexpr int32_t kGeometryNodes = 400;
constexpr int32_t kBoxes = 300;
constexpr int32_t kLitModels = 8;

// Draw never resizes these vectors, so allocations counted during a frame do not come from them.
struct RecordedFrame {
    std::vector<Vtx> vertices = std::vector<Vtx>(kVerticesPerModel);
    // Draw rewinds to the front each frame, so these 128 commands must hold whatever one frame
    // writes through the shared cursor.
    std::vector<Gfx> list = std::vector<Gfx>(kSkinnedModels + 64);
    std::vector<Mtx> matrices = std::vector<Mtx>(32);
    std::array<uint8_t, 64> model {};
    std::vector<Prop> props = std::vector<Prop>(64);
    std::vector<uint64_t> keys = std::vector<uint64_t>(64);
    std::vector<MapLight> lights = std::vector<MapLight>(4);
    // Points into lights, which must not grow or move once the constructor has run.
    std::vector<MapLight*> taken;
    std::vector<QZVertex> lightIn = std::vector<QZVertex>(128);
    std::vector<QZVertex> lightOut = std::vector<QZVertex>(128);

    RecordedFrame() {
        // The fixed seed gives the same lights and vertices on each run, so figures from different
        // runs compare.
        std::mt19937 random(5);
        for (MapLight& light : lights) {
            light.localPosition = { static_cast<float>(random() % 400), 0.0f, static_cast<float>(random() % 400) };
            light.localInnerRadius = 100.0f;
            light.localOuterRadius = 300.0f;
            light.red = light.green = light.blue = 200;
            taken.push_back(&light);
        }
        for (QZVertex& v : lightIn) {
            v.x = static_cast<float>(random() % 500);
            v.z = static_cast<float>(random() % 500);
        }
    }

    void Draw() {
        VertexCopy_SwapBuffers();
        Gfx* gfx = list.data();
        Mtx* mtx = matrices.data();
        MirroredWorld_BeginFrame();
        viewport_setup(&gfx, &mtx);
        for (int32_t m = 0; m < kSkinnedModels; m++) {
            VertexCopy_Record(&gfx, vertices.data(), kVerticesPerModel);
        }
        for (int32_t n = 0; n < kGeometryNodes; n++) {
            benchmark::DoNotOptimize(GeoCull_Check(GEOCULL_KIND_SPHERE, model.data() + 32, model.data(), n % 2 == 0,
                                                   nullptr, 0, 0, 0));
        }
        // The boxes are 50 units on a side and slide along x: box 0 spans 0 to 50, box 299 spans
        // 299 to 349.
        for (int32_t b = 0; b < kBoxes; b++) {
            Vec3f min = { static_cast<float>(b), 0.0f, -500.0f };
            Vec3f max = { static_cast<float>(b + 50), 50.0f, -450.0f };
            benchmark::DoNotOptimize(PortEnhancements_VanillaBehavior(59, 1, &min, &max));
        }
        // Refilled each frame, so the call below starts from the same keys even if it reorders
        // them. The keys run 0, 41, 82, 22 and so on: out of order, and without duplicates, since
        // 101 is prime and there are fewer than 101 of them.
        for (size_t i = 0; i < keys.size(); i++) {
            keys[i] = (i * 7919) % 101;
        }
        Cube cube {};
        cube.props = props.data();
        cube.propCount = static_cast<uint16_t>(props.size());
        // The keys go without a length; their 64 entries match propCount.
        PortEnhancements_VanillaBehavior(53, 1, &cube, keys.data());
        // lightIn is passed without an end, so it must be as long as lightOut, 128 vertices.
        for (int32_t m = 0; m < kLitModels; m++) {
            PortEnhancements_VanillaBehavior(54, 1, lightOut.data(), lightOut.data() + lightOut.size(),
                                             lightIn.data(), taken.data(), taken.data() + taken.size());
        }
        MirroredWorld_EndFrame();
        MirroredWorld_RestoreCull(&gfx, &mtx);
        benchmark::DoNotOptimize(gfx);
    }
};

void StartPort() {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json")->InitEventSystem();
    PortEnhancements_RegisterEventNames();
    // Both settings are in place before the startup call, so the features started there can read
    // them.
    CVarSetInteger("gEnhancements.Graphics.DrawDistance", 6);
    CVarSetInteger("gEnhancements.Modes.MirroredWorld.State", 1);
    PortFeature_RunStartup();
}

void BM_RenderPatchesFrame(benchmark::State& state) {
    StartPort();
    RecordedFrame frame;
    // Both vertex-copy buffers are made on their first turns.
    frame.Draw();
    frame.Draw();
    size_t allocations = 0;
    for (auto _ : state) {
        StartCountingAllocations();
        frame.Draw();
        allocations += StopCountingAllocations();
    }
    const auto iterations = static_cast<double>(state.iterations());
    // An average: 3 allocations over 1000 frames show as 0.003, so a rare one still appears.
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / iterations);
    // The rate divides by the measured seconds and the inversion turns it over: 10000 frames in
    // 0.5 s give 10 / 0.5 = 20, inverted 0.05 ms per frame.
    state.counters["ms_per_frame"] =
        benchmark::Counter(iterations * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The library may call this function several times with growing iteration counts, so each call
    // ends the context it started.
    Corran::Context::DestroyInstance();
}
BENCHMARK(BM_RenderPatchesFrame);

// One logic frame set on another thread while the presenter waits for it.
void BM_WaitFramesWake(benchmark::State& state) {
    std::atomic<bool> stop { false };
    std::atomic<int64_t> setAt { 0 };
    std::atomic<uint32_t> request { 0 };
    // This thread spins instead of sleeping, so its own wake-up adds no delay to answering a
    // request.
    std::thread game([&] {
        uint32_t served = 0;
        while (!stop.load()) {
            if (request.load() != served) {
                served = request.load();
                // Stamped before the frame is set, so a presenter woken by that frame reads its
                // stamp and not the previous one.
                setAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
                FramePacing_SetGameDivisor(2);
            }
        }
    });
    for (auto _ : state) {
        // Read before the request goes out; read afterwards, it could already include the new
        // frame, and the wait would be for one that nobody sets.
        const uint32_t seen = FramePacing_GetFrameCounter();
        request.fetch_add(1);
        const bool changed = FramePacing_WaitFrames(seen, 100'000);
        const int64_t woke = std::chrono::steady_clock::now().time_since_epoch().count();
        benchmark::DoNotOptimize(changed);
        // The factor takes clock ticks as nanoseconds: 50000 ticks become 0.00005 s, reported as
        // 50 microseconds.
        state.SetIterationTime(static_cast<double>(woke - setAt.load()) * 1e-9);
    }
    // The thread's loop ends only on this flag, so it must be set before the join, which in turn
    // must come before the captured atomics go out of scope.
    stop.store(true);
    game.join();
}
BENCHMARK(BM_WaitFramesWake)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
