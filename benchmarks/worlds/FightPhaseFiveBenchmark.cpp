// One game frame of the final battle's fifth phase: the battlements booted headless as
// map 144 through the game's own level set-up, the witch in phase 5 with the central
// pillar broken, so that the charge machine's run, its sparkles and explosions and her
// volleys fill the frames. Microseconds per frame, with the live particles per frame
// as the counter "particles" (mean) and "particles_max". The machine's run plays out in
// one repetition, so each repetition runs in a child of its own (ChildRuns.h), and the
// run closes with the frame's time and both particle figures over the repetitions.
#include "game_worlds/FightWorld.h"
#include "support/GameLoopHarness.h"
#include "worlds/ChildRuns.h"

#include "core2/actor/actor_array.h"
#include "core2/fx/particle.h"
#include "core2/state/gamestate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr int32_t kOpeningTurns = 600;
constexpr int32_t kPillarRiseTurns = 200;
constexpr int32_t kCentralPillar = 937;

int32_t LiveParticles() {
    int32_t live = 0;
    for (int32_t i = 0; i < particle_emitters_count(); i++) {
        const ParticleEmitter* emitter = particle_emitters_get(i);
        live += static_cast<int32_t>(emitter->end - emitter->begin);
    }
    return live;
}

bool InPhaseOne() {
    ActorRecord* witch = fighttest::Witch();
    return witch != nullptr && fight::BossOf(witch).phase == 1;
}

qztest::GameLoopHarness& Game() {
    static auto* game = [] {
        auto* harness = new qztest::GameLoopHarness();
        auto kit = fighttest::Battlements();
        qztest::SeamWorld& world = qztest::Seams();
        world.gameLevels = true;
        world.firstMap = fighttest::kBattlements;
        world.kitMaps[fighttest::kBattlements] = kit;
        world.mapBounds = std::make_pair(Vec3i { -5000, -1000, -5000 }, Vec3i { 5000, 3000, 5000 });
        harness->Boot();
        for (int32_t turn = 0; turn < kOpeningTurns && !InPhaseOne(); turn++) {
            harness->RunTurns(1);
        }
        if (!InPhaseOne()) {
            return harness;
        }
        harness->OnGameThread([] {
            // Enough health for the whole run under her volleys.
            gamestate_item_set(ITEM_HEALTH_MAX, 1000);
            gamestate_item_set(ITEM_HEALTH, 1000);
            finalbattle_set_state(fighttest::Witch()->marker, 5);
            finalbattle_queue_event_b(5);
        });
        harness->RunTurns(kPillarRiseTurns);
        harness->OnGameThread([] {
            for (int32_t hit = 0; hit < 5; hit++) {
                for (int32_t part = 0; part < 4; part++) {
                    finalbattle_hit_central_pillar(part);
                }
            }
        });
        return harness;
    }();
    return *game;
}

void BM_FightPhaseFive(benchmark::State& state) {
    qztest::GameLoopHarness& game = Game();
    if (actor_find_by_id(kCentralPillar) == nullptr || fighttest::Witch() == nullptr) {
        state.SkipWithError("phase 5 did not set up");
        return;
    }
    int64_t particles = 0;
    int32_t most = 0;
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!game.RunTurns(1)) {
            state.SkipWithError("the game stalled");
            break;
        }
        const int32_t live = LiveParticles();
        particles += live;
        most = std::max(most, live);
        frames++;
    }
    if (frames > 0) {
        // The frame's wall time, as the run's own time column gives it.
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        benchworld::Report("frame_us", spent.count() / static_cast<double>(frames));
        state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(frames);
        state.counters["particles_max"] = most;
        benchworld::Report("particles", static_cast<double>(particles) / static_cast<double>(frames));
        benchworld::Report("particles_max", most);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The machine's whole run (its climb, charge-up and ten charges) fits in 2400 frames.
    return benchworld::RunEachInAChild(argc, argv, { { "BM_FightPhaseFive", BM_FightPhaseFive, [](auto* benchmark) {
                                                          benchmark->Unit(benchmark::kMicrosecond)->Iterations(2400);
                                                      } } });
}
