// One tick of skeletal animation for 512 actors of 20 bones each: every actor's pose
// sampled from its animation at its own phase, then its per-bone matrices built from
// the pose and the model's bone table. The counter tick_percent is the tick's CPU
// time in percent of the game's 33.3 ms tick.
#include "core2/anim/bonepose.h"
#include "support/AnimImage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kActors = 512;
constexpr int kBones = 20;
constexpr int kKeys = 12;
constexpr double kTickPercentSeconds = 1.0 / 30.0 / 100.0;

// Rotation about all three axes and a translation per bone, keyed every 10 frames,
// half of the keys smooth.
std::vector<uint8_t> WalkCycle() {
    qztest::AnimImage image { 0, static_cast<int16_t>((kKeys - 1) * 10), {} };
    for (int bone = 1; bone <= kBones; bone++) {
        for (const int channel : { 0, 1, 2, 6 }) {
            qztest::AnimElement element { bone, channel, {} };
            for (int k = 0; k < kKeys; k++) {
                const bool smooth = (k % 2) == 1;
                element.keys.push_back(
                    { k * 10, static_cast<float>((bone * 13 + k * 29 + channel * 7) % 90), smooth, smooth });
            }
            image.elements.push_back(element);
        }
    }
    return image.Bytes();
}

QZAnimHeader* Skeleton() {
    auto* table = static_cast<QZAnimHeader*>(std::calloc(1, sizeof(QZAnimHeader) + sizeof(QZBone) * kBones));
    table->translationScale = 1.0f;
    table->count = kBones;
    for (int i = 0; i < kBones; i++) {
        // A spine with a branch every fourth bone.
        const int16_t parent = i == 0 ? -1 : static_cast<int16_t>(i % 4 == 0 ? i - 3 : i - 1);
        table->bones[i] = { { 0.0f, static_cast<float>(i * 10), 0.0f }, static_cast<int16_t>(i + 1), parent };
    }
    return table;
}

void BM_AnimationTick512(benchmark::State& state) {
    const std::vector<uint8_t> bytes = WalkCycle();
    const auto* asset = reinterpret_cast<const QZAnimation*>(bytes.data());
    QZAnimHeader* skeleton = Skeleton();
    std::vector<BonePose*> poses(kActors);
    std::vector<AnimMtxList*> lists(kActors, nullptr);
    std::vector<float> phases(kActors);
    for (int i = 0; i < kActors; i++) {
        poses[i] = bone_pose_new();
        phases[i] = static_cast<float>(i) / kActors;
    }
    for (auto _ : state) {
        for (int i = 0; i < kActors; i++) {
            phases[i] += 1.0f / 60.0f;
            phases[i] -= static_cast<float>(static_cast<int>(phases[i]));
            anim_sample_pose(asset, phases[i], poses[i]);
            anim_mtx_list_from_pose(&lists[i], skeleton, poses[i]);
        }
        benchmark::DoNotOptimize(lists.back()->matrices[kBones - 1].m[12]);
    }
    state.counters["tick_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTickPercentSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (int i = 0; i < kActors; i++) {
        bone_pose_free(poses[i]);
        anim_mtx_list_free(lists[i]);
    }
    std::free(skeleton);
}
BENCHMARK(BM_AnimationTick512)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
