// The sandcastle's letter floor (map 10) played by the pad: a pound onto a lettered tile
// takes its letter (the puzzle word's first letter lights and starts the countdown); a
// plain jump onto it takes nothing; the puzzle word pounded out raises the floor.
#include "LetterFloorTiles.h"
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/jqc/letterfloor.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace beach_letter_pound_test {

namespace {

constexpr int32_t kSandcastleMap = 10;
constexpr int32_t kEntered = 2;
constexpr int32_t kTileC = 2;

// Tile n carries 'a' + n; the puzzle word is "cab" (the board game's "bad").
LetterFloorText Letters() {
    LetterFloorText text = {};
    for (int32_t n = 0; n < LETTER_FLOOR_TILES; n++) {
        text.tileLetters[n] = static_cast<uint8_t>('a' + n % 26);
    }
    std::strcpy(text.puzzleWords[0], "cab");
    std::strcpy(text.puzzleWords[1], "bad");
    return text;
}

std::shared_ptr<qztest::WorldKitMap> Castle() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    worldtest::LayLetterTiles(*kit);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 1800 }));
    return kit;
}

class LetterPoundTest : public testing::TestWithParam<bool> {
  protected:
    ~LetterPoundTest() override {
        world.game.OnGameThread([] { cheat_entry_text_set(nullptr); });
    }

    worldtest::WorldRun world { Castle(), kSandcastleMap };
};

TEST_P(LetterPoundTest, APoundOntoATileTakesItsLetterAPlainJumpDoesNot) {
    const bool pound = GetParam();
    ASSERT_TRUE(world.Boot());
    // The floor reads its letters at the map's start.
    world.game.OnGameThread([] {
        LetterFloorText text = Letters();
        cheat_entry_text_set(&text);
        ability_learn_all();
        gameloop_map_change_request(kSandcastleMap, 1, 0);
    });
    ASSERT_TRUE(world.Step(40));
    ASSERT_EQ(map_current_id(), kSandcastleMap);
    world.game.OnGameThread([] { flags_level_set(kEntered, 1); });
    ASSERT_TRUE(world.Step(1));
    world.ClearTrace();

    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(worldtest::LetterTileCentre(kTileC), 40.0f));
    ASSERT_TRUE(pound ? pad.Pound() : pad.Jump());
    ASSERT_TRUE(pad.Idle(3));
    const auto items = world.TraceOf("item");
    const bool counting = std::find(items.begin(), items.end(), "item(0, 5999)") != items.end();
    EXPECT_EQ(counting, pound) << "the first letter starts the countdown";
    EXPECT_EQ(cheat_entry_tile(kTileC)->state == LETTER_TILE_IDLE, !pound);
    if (pound) {
        EXPECT_EQ(cheat_entry_tile(kTileC)->state, LETTER_TILE_LIGHTING) << "the puzzle word's first letter";
    }
}

// The whole puzzle word by the pad: a pound onto the tiles of c, a and b in turn, each
// from the gap beside it; the floor rises and, four seconds on, has risen.
TEST(LetterSpellTest, PoundsOnThePuzzleWordsTilesRaiseTheFloor) {
    worldtest::WorldRun world { Castle(), kSandcastleMap };
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        LetterFloorText text = Letters();
        cheat_entry_text_set(&text);
        ability_learn_all();
        ability_hints_show_all();
        gameloop_map_change_request(kSandcastleMap, 1, 0);
    });
    ASSERT_TRUE(world.Step(40));
    ASSERT_EQ(map_current_id(), kSandcastleMap);
    world.game.OnGameThread([] { flags_level_set(kEntered, 1); });
    ASSERT_TRUE(world.Step(1));
    ASSERT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_UNSOLVED);

    worldtest::PadPlay pad(world);
    for (const int32_t tile : { 2, 0, 1 }) {
        SCOPED_TRACE(tile);
        const Vec3f centre = worldtest::LetterTileCentre(tile);
        ASSERT_TRUE(pad.WalkTo({ centre.x, 0.0f, centre.z + 250.0f }, 25.0f));
        ASSERT_TRUE(pad.Idle(4));
        ASSERT_TRUE(pad.PoundOnto(centre));
        ASSERT_TRUE(pad.Idle(4));
    }
    EXPECT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_RISING);
    EXPECT_TRUE(flags_progress_get(250));
    for (int32_t frame = 0; frame < 200 && cheat_entry_puzzle_state() != LETTER_PUZZLE_SOLVED; frame++) {
        ASSERT_TRUE(pad.Idle(1));
    }
    EXPECT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_SOLVED) << "risen";
    world.game.OnGameThread([] { cheat_entry_text_set(nullptr); });
}

INSTANTIATE_TEST_SUITE_P(Moves, LetterPoundTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("Pound") : std::string("Jump");
});

} // namespace

}  // namespace beach_letter_pound_test
