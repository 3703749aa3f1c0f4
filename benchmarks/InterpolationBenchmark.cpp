// Frame-interpolation recording and replay. A recorded tick writes matrices in scopes of
// 16 (as the game's models do) plus a few sprites, the camera and the view rotation.
// Recording reports the counters "per_matrix" (time per recorded matrix) and
// "allocs_per_tick" (allocations while recording a tick once every slot was used);
// replay reports the time to fill one frame's replacement map.
#include "port/Interpolation/FrameInterpolationRecorder.h"
#include "port/Interpolation/FrameInterpolationReplay.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Times two halves of one pipeline over the same synthetic scene: writing ticks into a recorder,
// and blending two finished ticks into a result map. The scene passes its own matrices' addresses
// as targets and only shifts values by a step, so successive ticks have the same shape and differ
// in position. Recording is measured after warm-up ticks; replay does its recording, slot pairing
// and cache building before the timed loop.
const char kModelScope[] = "model";
constexpr int kMatricesPerScope = 16;

// Both vectors get their size in the constructor and never grow, so each target keeps its address
// from tick to tick. Record needs at least one matrix, since its last CloseChild assumes an open
// scope.
struct Scene {
    explicit Scene(int matrices) : targets(static_cast<size_t>(matrices)), sprites(16) {}

    // Records one tick; step moves everything a little.
    void Record(FrameInterpolationRecorder& recorder, float step) {
        recorder.StartRecord();
        const float camera[3] = { step, 0, 0 };
        recorder.RecordCamera(camera);
        recorder.RecordTransform(&view[0], step, &view[1], 0, &view[2], 0);
        MtxF m {};
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
        for (size_t i = 0; i < targets.size(); i++) {
            // With 64 matrices, scopes 0 to 3 open at i = 0, 16, 32 and 48; each opening but the
            // first closes the scope before it.
            if (i % kMatricesPerScope == 0) {
                if (i != 0) {
                    recorder.CloseChild();
                }
                recorder.OpenChild(kModelScope, i / kMatricesPerScope);
            }
            m.m[12] = static_cast<float>(i) + step;
            recorder.RecordMatrix(&targets[i], &m);
        }
        recorder.CloseChild();
        const float scale[3] = { 1, 1, 1 };
        for (size_t i = 0; i < sprites.size(); i++) {
            const float position[3] = { static_cast<float>(i) + step, 0, 0 };
            recorder.RecordSprite(0, &sprites[i], position, scale, step, 0, 0, nullptr, 0);
        }
        recorder.StopRecord();
    }

    std::vector<Mtx> targets;
    std::vector<Mtx> sprites;
    Mtx view[3];
};

void BM_RecordTick(benchmark::State& state) {
    const int matrices = static_cast<int>(state.range(0));
    FrameInterpolationRecorder recorder;
    Scene scene(matrices);
    // Untimed, so first-use allocations stay out of the count.
    for (int i = 0; i < 8; i++) {
        scene.Record(recorder, static_cast<float>(i));
    }
    size_t allocations = 0;
    float step = 0.0f;
    for (auto _ : state) {
        StartCountingAllocations();
        scene.Record(recorder, step);
        allocations += StopCountingAllocations();
        step += 1.0f;
    }
    // Inverted rate: elapsed time over matrices times iterations. 512 matrices in 51.2 us per tick
    // give 100 ns.
    state.counters["per_matrix"] = benchmark::Counter(
        static_cast<double>(matrices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RecordTick)->Arg(64)->Arg(512)->Arg(2048);

void BM_InterpolateFrame(benchmark::State& state) {
    const int matrices = static_cast<int>(state.range(0));
    FrameInterpolationRecorder recorder;
    FrameInterpolationReplay replay(recorder);
    Scene scene(matrices);
    scene.Record(recorder, 0.0f);
    // Read before the second tick is recorded, because finishing that tick moves the index on.
    const int32_t previous = recorder.LastFinishedSlotIndex();
    scene.Record(recorder, 1.0f);
    replay.SetSlotPair(previous, recorder.LastFinishedSlotIndex(), true);
    replay.BuildCache();
    InterpolationResultMap map;
    float fraction = 0.25f;
    for (auto _ : state) {
        replay.InterpolateFrame(fraction, &map);
        benchmark::DoNotOptimize(map.size());
        // Alternates 0.25 and 0.75, so no two successive calls ask for the same fraction.
        fraction = fraction < 0.5f ? 0.75f : 0.25f;
    }
    state.counters["per_matrix"] = benchmark::Counter(
        static_cast<double>(matrices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InterpolateFrame)->Arg(512);

} // namespace

BENCHMARK_MAIN();
