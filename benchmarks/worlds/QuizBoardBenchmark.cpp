// One update of the hub quiz board with all 95 squares on the board: the board room
// booted headless as map 142 through the game's own level set-up, the player on the
// first square, so that every update finds the square under the player and recolours
// the 95 square meshes and the board. Microseconds per update.
#include "game_worlds/QuizWorld.h"
#include "support/GameLoopHarness.h"

#include "core2/quiz/quiz.h"
#include "core2/zv/physics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFirstSquare = 401;
constexpr int32_t kLastSquare = 495;

qztest::GameLoopHarness& Game() {
    static auto* game = [] {
        std::vector<int32_t> squares;
        for (int32_t square = kFirstSquare; square <= kLastSquare; square++) {
            squares.push_back(square);
        }
        // The harness resets the seams, so they are set after it is made.
        auto* harness = new qztest::GameLoopHarness();
        auto kit = quiztest::BoardRoom(squares);
        qztest::SeamWorld& world = qztest::Seams();
        world.gameLevels = true;
        world.firstMap = quiztest::kBoardMap;
        world.mapBounds = std::make_pair(Vec3i { -3000, -2000, -3000 }, Vec3i { 3000, 1000, 3000 });
        world.kitMaps[quiztest::kBoardMap] = kit;
        harness->Boot();
        harness->OnGameThread([] {
            const Vec3f at = quiztest::CentreOf(kFirstSquare);
            player_pos_set(&at);
        });
        harness->RunTurns(10);
        return harness;
    }();
    return *game;
}

void BM_QuizBoardUpdate(benchmark::State& state) {
    qztest::GameLoopHarness& game = Game();
    if (hub_quiz_state() <= 0) {
        state.SkipWithError(("the board did not start: map " + std::to_string(map_current_id()) + " state " + std::to_string(hub_quiz_state())).c_str());
        return;
    }
    // The loop runs on the game thread, where the board lives; the wall clock times it.
    game.OnGameThread([&state] {
        for (auto _ : state) {
            hub_quiz_board_update();
        }
    });
    state.counters["squares"] = kLastSquare - kFirstSquare + 1;
}
BENCHMARK(BM_QuizBoardUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
