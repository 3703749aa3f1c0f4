// The collision queries of map 11 with and without Jorrum's provider: a kit map booted
// headless as map 11, whose level code registers the whale (a 5,000-triangle back
// served as his model); vertical segments over him and over the map's floor, asked of
// the map's own providers alone and then with his joined, in the order the map
// registers them. Queries per second as the counter "queries".
#include "game_world/CollisionMeshBuilder.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"

#include "core2/ch/shared_actors.h"
#include "core2/jv/cavern.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/world/cubegrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int32_t kCavernMap = 11;
constexpr int32_t kWhaleModel = 2190;
constexpr int kSide = 50;
constexpr float kStep = 20.0f;
constexpr int kQueries = 64;

// His back: a wavy square of kSide x kSide quads around his origin.
std::shared_ptr<qztest::CollisionMeshBuilder> Back() {
    auto mesh = std::make_shared<qztest::CollisionMeshBuilder>(250);
    const float origin = -kSide * kStep / 2;
    for (int j = 0; j <= kSide; j++) {
        for (int i = 0; i <= kSide; i++) {
            mesh->Vertex(origin + i * kStep, std::sin(i * 0.3f) * 30.0f + std::cos(j * 0.2f) * 20.0f,
                         origin + j * kStep);
        }
    }
    for (int j = 0; j < kSide; j++) {
        for (int i = 0; i < kSide; i++) {
            const int a = j * (kSide + 1) + i;
            const int c = a + kSide + 1;
            mesh->Tri(a, c, c + 1);
            mesh->Tri(a, c + 1, a + 1);
        }
    }
    mesh->Build();
    return mesh;
}

qztest::GameLoopHarness& Game() {
    static auto* game = [] {
        auto* harness = new qztest::GameLoopHarness();
        auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { 2, -1, -1 }, Vec3i { 8, 1, 0 });
        kit->Floor(2000.0f, -1000.0f, 9000.0f, 1000.0f, -300.0f);
        kit->Node(qztest::KitEntryPoint(1, { 2500, -300, 0 }, 0));
        qztest::Seams().gameLevels = true;
        qztest::Seams().firstMap = kCavernMap;
        qztest::Seams().kitMaps[kCavernMap] = kit;
        qztest::Seams().meshModels[kWhaleModel] = Back();
        qztest::Seams().mapBounds = std::make_pair(Vec3i { 2000, -1000, -1000 }, Vec3i { 9000, 2000, 1000 });
        harness->Boot();
        return harness;
    }();
    return *game;
}

// The map's own providers, and his after them when withWhale.
void Providers(bool withWhale) {
    collision_providers_reset();
    collision_provider_add(mapmodel_collision_line, mapmodel_collision_swept_sphere, mapmodel_collision_sphere);
    collision_provider_add(cubegrid_collision_line, cubegrid_collision_swept_sphere, cubegrid_collision_sphere);
    if (withWhale) {
        collision_provider_add(overlay2_jorrum_collide_line, overlay2_jorrum_collide_swept,
                               overlay2_jorrum_collide_sphere);
    }
}

void Queries(benchmark::State& state, bool withWhale) {
    Game();
    if (map_current_id() != kCavernMap || overlay2_jorrum_state() == 0) {
        state.SkipWithError("map 11 did not start with its whale");
        return;
    }
    Providers(withWhale);
    int hits = 0;
    for (auto _ : state) {
        for (int q = 0; q < kQueries; q++) {
            // Half over his back (x 5000..6000), half over the floor beside him.
            const float x = q % 2 == 0 ? 5010.0f + (q * 389 % 980) : 2100.0f + (q * 733 % 2800);
            const float z = -480.0f + (q * 151 % 960);
            const Vec3f from = { x, 500.0f, z };
            Vec3f to = { x, -500.0f, z };
            Vec3f normal;
            hits += collision_query_all_tri(&from, &to, &normal, 0) != nullptr ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["queries"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQueries, benchmark::Counter::kIsRate);
    Providers(true);
}

void BM_MapQueriesWithoutWhale(benchmark::State& state) {
    Queries(state, false);
}
BENCHMARK(BM_MapQueriesWithoutWhale)->Unit(benchmark::kMicrosecond);

void BM_MapQueriesWithWhale(benchmark::State& state) {
    Queries(state, true);
}
BENCHMARK(BM_MapQueriesWithWhale)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
