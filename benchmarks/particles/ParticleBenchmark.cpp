// Particle emitters at the largest counts the effects use (the spark actor's 160
// particles, the snow's 100): the per-frame update of falling, spinning, bouncing
// particles (counter particles_per_ms), and the draw of sprite particles in view space
// while a frame-interpolation recording runs, one scope per emitter and two per
// particle, its own and its sprite draw's (counter scopes_per_frame).
#include "core1/heap.h"
#include "core1/viewport.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/map/gsworld.h"
#include "core2/sprite/spritedraw.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "support/SpriteAssetImage.h"

#include "yarro/Gfx.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

ParticleEmitter* Falling(int32_t n) {
    ParticleEmitter* e = particle_emitter_alloc(static_cast<uint32_t>(n));
    particle_emitter_set_acceleration_range(e, 0.0f, -200.0f, 0.0f, 0.0f, -200.0f, 0.0f);
    particle_emitter_set_velocity_range(e, -100.0f, 100.0f, -100.0f, 100.0f, 300.0f, 100.0f);
    particle_emitter_set_spin_range(e, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
    particle_emitter_set_scale_range(e, 0.1f, 0.3f);
    particle_emitter_set_lifetime_range(e, 1.4f, 1.5f);
    particle_emitter_set_fade(e, 0.05f, 0.9f);
    particle_emitter_set_floor_height(e, -50.0f);
    particle_emitter_set_bounce_count(e, 3);
    return e;
}

void BM_ParticleUpdate(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    frametime_set_step(1.0f / 30.0f);
    particle_set_update_enabled(0, WORLD_STATE_ACTIVE);
    ParticleEmitter* e = Falling(n);
    int64_t updated = 0;
    for (auto _ : state) {
        particle_emitter_spawn(e, n);
        updated += e->end - e->begin;
        particle_emitter_update(e);
    }
    state.counters["particles_per_ms"] =
        benchmark::Counter(static_cast<double>(updated) / 1000.0, benchmark::Counter::kIsRate);
    particle_emitter_destroy(e);
    particle_set_update_enabled(0, WORLD_STATE_INACTIVE);
}
BENCHMARK(BM_ParticleUpdate)->Arg(100)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_ParticleDrawRecorded(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    ParticleEmitter* e = Falling(n);
    // A sprite of one frame of one chunk, prepared; the camera looks at the particles.
    const qztest::SpriteAssetImage sprite { qztest::SpriteAssetLayout {} };
    SpriteDrawState* prepared = sprite_frames_to_textures(sprite.Data());
    e->sprite = const_cast<void*>(sprite.Data());
    e->drawable = prepared;
    viewport_position_set_xyz(0.0f, 0.0f, 500.0f);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    const int32_t tint[3] = { 255, 200, 100 };
    particle_emitter_set_color(e, tint);
    particle_emitter_spawn(e, n);
    // Per particle its colour, the matrix load, segment, call and pop.
    std::vector<Gfx> commands(static_cast<size_t>(n) * 5 + 64);
    std::vector<Mtx> matrices(static_cast<size_t>(n));
    std::vector<Vtx> vertices(4);
    for (auto _ : state) {
        Gfx* gfx = commands.data();
        Mtx* mtx = matrices.data();
        Vtx* vtx = vertices.data();
        FrameInterpolation_StartRecord();
        particle_emitter_draw(e, &gfx, &mtx, &vtx);
        FrameInterpolation_StopRecord();
        benchmark::DoNotOptimize(gfx);
    }
    state.counters["scopes_per_frame"] = static_cast<double>(1 + 2 * (e->end - e->begin));
    e->sprite = nullptr;
    e->drawable = nullptr;
    particle_emitter_destroy(e);
    heap_free(prepared);
}
BENCHMARK(BM_ParticleDrawRecorded)->Arg(100)->Arg(160)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
