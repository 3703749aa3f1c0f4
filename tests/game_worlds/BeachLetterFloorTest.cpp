// The sandcastle's letter floor (map 10): the word matching behind the stamps. A
// scripted stamp (the player put on a tile with a landed pound's answer given for one
// frame) spells the puzzle word, the refill and bonus words and the code words, with
// words and letters made for these cases; the penalty codes and their question, whose
// yes alone erases the game file; the floor as a small game of the board. The stamp
// itself is played by the pad in BeachLetterPoundTest.
#include "CoopFake.h"
#include "LetterFloorTiles.h"
#include "PadPlay.h"
#include "PlayerOverride.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/ch/shared_actors.h"
#include "core2/gc/dialog.h"
#include "core2/gc/fileselect.h"
#include "core2/hud/plinketscore.h"
#include "core2/jqc/letterfloor.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "port/Save/SaveManager.h"
#include "port/SaveSlotFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace beach_letter_floor_test {

namespace {

using worldtest::WorldRun;

constexpr int32_t kSandcastleMap = 10;
constexpr int32_t kEntered = 2;

// The cases' letters: tile n carries 'a' + n for n below 26, then '1' and '2'.
uint8_t LetterOf(int32_t tile) {
    return static_cast<uint8_t>(tile < 26 ? 'a' + tile : '1' + (tile - 26));
}

int32_t TileOf(char letter) {
    for (int32_t n = 0; n < LETTER_FLOOR_TILES; n++) {
        if (LetterOf(n) == static_cast<uint8_t>(letter)) {
            return n;
        }
    }
    return -1;
}

// Code entry n (1 to 50) is 'y' and two letters of n; the prefix is "zq".
std::string CodeWord(int32_t n) {
    return std::string("y") + static_cast<char>('a' + n / 26) + static_cast<char>('a' + n % 26);
}

LetterFloorText CaseText() {
    LetterFloorText text = {};
    for (int32_t n = 0; n < LETTER_FLOOR_TILES; n++) {
        text.tileLetters[n] = LetterOf(n);
    }
    std::strcpy(text.puzzleWords[0], "cab");
    std::strcpy(text.puzzleWords[1], "bad");
    const char* floor[] = { "ace", "fig", "hid", "jk", "lm", "no", "pq", "rs", "tu", "vw", "x12" };
    for (size_t n = 0; n < std::size(floor); n++) {
        std::strcpy(text.floorWords[n], floor[n]);
    }
    std::strcpy(text.codeWords[0], "zq");
    for (int32_t n = 1; n < LETTER_FLOOR_CODES; n++) {
        std::strcpy(text.codeWords[n], CodeWord(n).c_str());
    }
    return text;
}

const Vec3f kOffTheTiles = { 0.0f, -5.0f, 1800.0f };

std::shared_ptr<qztest::WorldKitMap> Castle() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    worldtest::LayLetterTiles(*kit);
    kit->Node(qztest::KitEntryPoint(0, { 0, 0, 1800 }));
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 1800 }));
    return kit;
}

// The sounds played through sound slots since the boot, in order.
std::vector<int32_t> SlotSounds() {
    std::map<int, int> soundOf;
    std::vector<int32_t> played;
    for (const std::string& call : qztest::SeamLog::Calls()) {
        int slot = 0;
        int id = 0;
        if (std::sscanf(call.c_str(), "sfx_slot_set_sound(%d, %d)", &slot, &id) == 2) {
            soundOf[slot] = id;
        } else if (std::sscanf(call.c_str(), "sfx_slot_play(%d)", &slot) == 1 && soundOf.count(slot) != 0) {
            played.push_back(soundOf[slot]);
        }
    }
    return played;
}

class LetterFloorTest : public testing::Test {
  protected:
    ~LetterFloorTest() override {
        world.game.OnGameThread([] { cheat_entry_text_set(nullptr); });
    }

    // Boots into the castle with the cases' words; before, runs on the game thread
    // ahead of a second start of the map (flags the floor reads at its start).
    void Boot(std::function<void()> before = nullptr) {
        ASSERT_TRUE(world.Boot());
        world.game.OnGameThread([before] {
            LetterFloorText text = CaseText();
            cheat_entry_text_set(&text);
            if (before) {
                before();
            }
            gameloop_map_change_request(kSandcastleMap, 1, 0);
        });
        ASSERT_TRUE(world.Step(40));
        ASSERT_EQ(map_current_id(), kSandcastleMap);
        world.game.OnGameThread([] { flags_level_set(kEntered, 1); });
        ASSERT_TRUE(world.Step(1));
        world.ClearTrace();
    }

    // The player stamps on the tile of each letter in turn, stepping off in between
    // (after the last letter too, unless stepOff is false).
    void Spell(const std::string& letters, bool stepOff = true) {
        for (size_t n = 0; n < letters.size(); n++) {
            const char letter = letters[n];
            const int32_t tile = TileOf(letter);
            ASSERT_GE(tile, 0) << letter;
            const Vec3f at = worldtest::LetterTileCentre(tile);
            world.game.OnGameThread([at] { player_pos_set(&at); });
            worldtest::Override().attackKind = 1;
            worldtest::Override().landed = true;
            ASSERT_TRUE(world.Step(1));
            worldtest::Override().attackKind.reset();
            worldtest::Override().landed.reset();
            if (stepOff || n + 1 < letters.size()) {
                ASSERT_TRUE(world.Step(1));
            }
        }
        world.game.OnGameThread([] { player_pos_set(&kOffTheTiles); });
    }

    int32_t TileState(char letter) {
        const ShedTile* tile = cheat_entry_tile(TileOf(letter));
        return tile != nullptr ? tile->state : -1;
    }

    bool Traced(const std::string& line) { return worldtest::Seen(world.Trace(), line); }

    WorldRun world { Castle(), kSandcastleMap };
};

TEST_F(LetterFloorTest, TheScriptedPlayerSpellsThePuzzleWordAndTheFloorRises) {
    Boot();
    ASSERT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_UNSOLVED);
    EXPECT_FALSE(cheat_entry_is_active());
    Spell("c");
    EXPECT_TRUE(Traced("item(0, 5999)")) << "the first letter starts the countdown";
    EXPECT_TRUE(Traced("item(6, 1)"));
    EXPECT_EQ(TileState('c'), LETTER_TILE_LIGHTING);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(43)" });
    Spell("ab");
    EXPECT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_RISING);
    EXPECT_TRUE(cheat_entry_is_active());
    EXPECT_TRUE(flags_map_get(1));
    EXPECT_TRUE(flags_progress_get(250));
    EXPECT_EQ(gamestate_item_get(6), 0) << "the countdown is put away";
    EXPECT_EQ(world.TraceOf("track").back(), "track(45)");
    ASSERT_TRUE(world.Step(130));
    EXPECT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_SOLVED) << "risen after four seconds";
    EXPECT_EQ(SlotSounds(), (std::vector<int32_t> { 1004, 3 })) << "the rising floor's sound, then its end";
}

TEST_F(LetterFloorTest, AWrongLetterFlashesItsTileWhileThePuzzleIsUnsolved) {
    Boot();
    Spell("c");
    world.ClearTrace();
    Spell("e");
    EXPECT_EQ(TileState('e'), LETTER_TILE_FLASHING);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(44)" });
    ASSERT_TRUE(world.Step(16));
    EXPECT_EQ(TileState('e'), LETTER_TILE_IDLE) << "its own colour after half a second";
    EXPECT_EQ(TileState('c'), LETTER_TILE_LIT);
    world.ClearTrace();
    Spell("cab");
    EXPECT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_UNSOLVED) << "a lit letter is not taken again";
    EXPECT_EQ(world.TraceOf("track"), (std::vector<std::string> { "track(44)", "track(44)" }))
        << "'a' and 'b' are wrong without the 'c' before them";
}

TEST_F(LetterFloorTest, AWrongFirstLetterFailsEveryCodeUntilTheMatcherResets) {
    Boot([] { puzzlepiece_set(16, 1); });
    ASSERT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_SOLVED) << "piece 16 leaves the floor raised";
    Spell("a");
    EXPECT_EQ(cheat_entry_code_state(), LETTER_CODE_FAILED);
    Spell("zq" + CodeWord(130 - 114));
    EXPECT_EQ(cheat_entry_code_state(), LETTER_CODE_FAILED);
    EXPECT_FALSE(flags_global_get(110)) << "no code counts while failed";
    world.game.OnGameThread([] { cheat_entry_reset_matcher(); });
    Spell("zq" + CodeWord(130 - 114));
    EXPECT_TRUE(flags_global_get(110));
    EXPECT_TRUE(flags_global_get(101));
    EXPECT_EQ(cheat_entry_code_state(), LETTER_CODE_IDLE) << "a completed code resets the matcher";
    EXPECT_EQ(flags_progress_read_bits(102, 4), 8u) << "the picture of effect 130 is completed";
    EXPECT_TRUE(flags_progress_get(53));
}

TEST_F(LetterFloorTest, OnceThePrefixIsSpelledFloorWordsNoLongerCount) {
    Boot([] {
        puzzlepiece_set(16, 1);
        flags_progress_set(173, 1);
        gamestate_item_set(13, 0);
    });
    Spell("zq");
    Spell("ace");
    EXPECT_EQ(gamestate_item_get(13), 0) << "the refill word went unheard";
    EXPECT_TRUE(world.TraceOf("track").empty());
}

TEST_F(LetterFloorTest, ACodeWhoseFlagIsSetOnlyResetsTheMatcher) {
    Boot([] {
        puzzlepiece_set(16, 1);
        flags_progress_write_bits(253, 2, 2);
        flags_global_set(102, 1);
    });
    Spell("zq" + CodeWord(8));
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "no penalty question";
    EXPECT_EQ(cheat_entry_penalty_count(), 2);
    EXPECT_EQ(cheat_entry_code_state(), LETTER_CODE_IDLE);
}

// Each code of a penalty range counts once more; the third asks its question.
TEST_F(LetterFloorTest, PenaltyCodesCountUpAndTheThirdAsksItsQuestion) {
    Boot([] { puzzlepiece_set(16, 1); });
    // Entries 8 to 10 carry effects 122 to 124, which set global flags 102 to 104.
    struct Case {
        int32_t entry;
        int32_t countAfter;
        std::vector<std::string> dialogs;
        bool applied;
    };
    const Case cases[] = {
        { 8, 1, {}, true },
        { 9, 2, { "dialog(4030)" }, true },
        { 10, 2, { "dialog(3640)" }, false },
    };
    for (const Case& c : cases) {
        world.ClearTrace();
        Spell("zq" + CodeWord(c.entry));
        EXPECT_EQ(cheat_entry_penalty_count(), c.countAfter) << c.entry;
        EXPECT_EQ(world.TraceOf("dialog"), c.dialogs) << c.entry;
        EXPECT_EQ(flags_global_get(c.entry + 94), c.applied) << c.entry << ": the third waits for its answer";
    }
}

std::string SlotPath() {
    return SaveManager_GetSavePath(SaveManager_SlotFileName(0));
}

// The game file of slot 0 as the save manager wrote it; empty when there is none.
std::string SlotFile() {
    std::ifstream in(SlotPath(), std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The save manager listens while a case lives; the case's game file goes with it.
struct SaveFiles {
    SaveFiles() { SaveManager_Init(); }
    ~SaveFiles() {
        std::error_code error;
        std::filesystem::remove(SlotPath(), error);
    }
};

class LetterFloorPenaltyTest : public LetterFloorTest, public testing::WithParamInterface<int8_t> {};

TEST_P(LetterFloorPenaltyTest, OnlyAYesToTheThirdPenaltyCodeErasesTheGameFile) {
    const int8_t answer = GetParam();
    SaveFiles files;
    Boot([] {
        puzzlepiece_set(16, 1);
        flags_progress_write_bits(253, 2, 2);
        fileselect_state_set(0);
        fileselect_slot_save(0);
        fileselect_open_slot(0);
    });
    const std::string saved = SlotFile();
    ASSERT_FALSE(saved.empty()) << "slot 0 holds a game file";
    Spell("zq" + CodeWord(10), false);
    ASSERT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(3640)" });
    ASSERT_EQ(dialog_current_id(), 3640) << "the question is asked";
    world.ClearTrace();
    // The box's answer, as the player's button gives it; without one the box closes by
    // itself (the cases' question has no text).
    if (answer != -1) {
        world.game.OnGameThread([answer] { cheat_entry_penalty_answer(nullptr, 3640, answer); });
    }
    ASSERT_TRUE(world.Step(3));
    if (answer != 1) {
        EXPECT_EQ(SlotFile(), saved) << "the file is left byte for byte";
        EXPECT_EQ(cheat_entry_penalty_count(), 2);
        EXPECT_EQ(fileselect_state_get(), 0);
        EXPECT_FALSE(flags_global_get(124 - 20));
        EXPECT_EQ(cheat_entry_code_state(), LETTER_CODE_IDLE);
        return;
    }
    EXPECT_TRUE(SlotFile().empty()) << "the slot's file is removed";
    EXPECT_FALSE(fileselect_slot_used(0)) << "the slot was erased and opened again";
    EXPECT_TRUE(Traced("event(OnGameFileErase)"));
    EXPECT_TRUE(Traced("event(OnSaveFileSave)"));
    EXPECT_TRUE(Traced("dialog(4031)"));
    EXPECT_EQ(cheat_entry_penalty_count(), 3);
    EXPECT_TRUE(flags_global_get(124 - 20)) << "the code takes effect";
    EXPECT_EQ(fileselect_state_get(), -1);
    // With the counter at 3 no code counts any more (entry 21: effect 135, flag 115).
    Spell("zq" + CodeWord(21));
    EXPECT_FALSE(flags_global_get(115));
}

INSTANTIATE_TEST_SUITE_P(Answers, LetterFloorPenaltyTest, testing::Values<int8_t>(1, 0, -1));

TEST_F(LetterFloorTest, ATeammatesFullPenaltyLeavesTheFileAlone) {
    worldtest::CoopFake team;
    SaveFiles files;
    Boot([] {
        fileselect_state_set(0);
        fileselect_slot_save(0);
        fileselect_open_slot(0);
    });
    const std::string saved = SlotFile();
    ASSERT_FALSE(saved.empty());
    world.game.OnGameThread([] { flags_progress_write_bits(253, 3, 2); });
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(SlotFile(), saved);
    EXPECT_EQ(fileselect_state_get(), -1) << "the game no longer saves";
}

TEST_F(LetterFloorTest, InTheBoardGameThePuzzleWordWinsWithoutRaisingTheFloor) {
    Boot([] {
        puzzlepiece_set(16, 1);
        flags_global_set(2, 1);
        flags_global_set(3, 1);
    });
    EXPECT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_UNSOLVED) << "the board game plays on a lowered floor";
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(gamestate_item_get(6), 1) << "its shorter clock starts by itself";
    EXPECT_GT(gamestate_item_get(0), 2900);
    EXPECT_LE(gamestate_item_get(0), 2999);
    Spell("ace");
    EXPECT_FALSE(flags_global_get(5)) << "only the puzzle word counts";
    EXPECT_EQ(TileState('a'), LETTER_TILE_FLASHING);
    ASSERT_TRUE(world.Step(16));
    Spell("bad");
    EXPECT_TRUE(flags_global_get(5));
    EXPECT_FALSE(flags_global_get(3));
    EXPECT_EQ(gamestate_item_get(6), 0);
    EXPECT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_UNSOLVED) << "the floor stays down";
    EXPECT_FALSE(flags_map_get(1));
    EXPECT_FALSE(flags_progress_get(250));
}

TEST_F(LetterFloorTest, RefillAndBonusWordsCountOnceEarned) {
    Boot([] {
        puzzlepiece_set(16, 1);
        flags_progress_set(174, 1);
        gamestate_item_set(13, 0);
        gamestate_item_set(15, 0);
        bonus_completed[2] = 1;
        bonus_completed[6] = 1;
    });
    Spell("fig");
    EXPECT_GT(gamestate_item_get(15), 0) << "the refill word fills its item";
    Spell("ace");
    EXPECT_EQ(gamestate_item_get(13), 0) << "a refill not yet earned";
    Spell("no");
    EXPECT_TRUE(flags_global_get(151 + 2));
    EXPECT_TRUE(flags_global_get(120));
    Spell("vw");
    EXPECT_FALSE(flags_global_get(151 + 2)) << "one bonus at a time";
    EXPECT_TRUE(flags_global_get(151 + 6));
    Spell("x12");
    for (int32_t n = 0; n < 7; n++) {
        EXPECT_FALSE(flags_global_get(151 + n)) << n;
    }
    EXPECT_FALSE(flags_global_get(120));
    world.game.OnGameThread([] {
        bonus_completed[2] = 0;
        bonus_completed[6] = 0;
    });
}

// Away from the castle the floor has no tiles: stamping on the beach spells nothing,
// and the floor's entries take letters before any castle visit without harm.
TEST(LetterFloorAwayTest, OnTheBeachStampingSpellsNothing) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    WorldRun world(kit, 7);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_level_set(kEntered, 1);
        ability_learn_all();
        ability_hints_show_all();
    });
    ASSERT_TRUE(world.Step(2));
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(pad.Idle(5));
    EXPECT_TRUE(world.TraceOf("track").empty());
    EXPECT_TRUE(world.TraceOf("item").empty());
    world.game.OnGameThread([] {
        cheat_entry_match_code('Q');
        cheat_entry_letter(0);
    });
    ASSERT_TRUE(world.Step(1));
    EXPECT_FALSE(cheat_entry_is_active());
}

// The highlight over one vertex of colour (100, 150, 200).
TEST(LetterFloorTileTest, AHighlightSettlesToTheOwnColourOverHalfASecond) {
    struct Case {
        float t;
        uint8_t rgb[3];
        uint8_t state;
    };
    const Case cases[] = {
        { 0.0f, { 255, 255, 0 }, LETTER_TILE_HIGHLIGHTED },
        { 0.25f, { 177, 202, 100 }, LETTER_TILE_HIGHLIGHTED },
        { 0.5f, { 100, 150, 200 }, LETTER_TILE_IDLE },
    };
    for (const Case& c : cases) {
        QZVertex source = {};
        source.r = 100;
        source.g = 150;
        source.b = 200;
        QZVertex out = source;
        ShedTile tile = { 2, 'a', LETTER_TILE_HIGHLIGHTED, c.t };
        cheat_entry_tile_settle(2, &source, &out, &tile);
        EXPECT_EQ(out.r, c.rgb[0]) << c.t;
        EXPECT_EQ(out.g, c.rgb[1]) << c.t;
        EXPECT_EQ(out.b, c.rgb[2]) << c.t;
        EXPECT_EQ(tile.state, c.state) << c.t;
    }
}

// A taken tile takes no second pound until the floor rises, so each of the game's own
// puzzle words (alone and in the board game) spells on its own tiles a tile at most once.
TEST(LetterFloorOwnTextTest, EachPuzzleWordSpellsOnTheGamesOwnTiles) {
    const LetterFloorText& own = *cheat_entry_default_text();
    for (const char* word : own.puzzleWords) {
        EXPECT_NE(word[0], 0);
        EXPECT_EQ(worldtest::TilesSpelling(word, own).size(), std::strlen(word)) << word;
    }
}

} // namespace

}  // namespace beach_letter_floor_test
