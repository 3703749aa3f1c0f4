// What a teammate's progress does to the local game when it arrives from our room
// server and the frame dispatches it: flags with their toasts, scoped flags and the
// scoped state with the bonus pieces they release, broken objects and egg tolls, collectibles, puzzle steps and counters,
// item counts, abilities, teleports and server messages; what the team may not send is
// dropped and a packet that cannot be read changes nothing.
#include "TeamFixture.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/hud/honeycombscore.h"
#include "port/Rando/RandoSave.h"

namespace qztest {
namespace shared_progress_test {

namespace {

using namespace std::string_literals;
using nlohmann::json;

// The cases share one pattern: put the local game into a known state, deliver a packet as the
// teammate, then read the game's own flags, items and counters along with the toasts and the log.
// Many also check with SentOfType that applying a teammate's change sends nothing back, because an
// echo would travel round the team. The suite adds nothing to TeamTest, so connection, teammate,
// map and room settings come from there. Flags, pieces and the spawn queue are reached through
// free functions, which is why some cases clear them by hand.
class SharedProgressTest : public TeamTest {};

TEST_F(SharedProgressTest, AnOpenedDoorIsSetAndToldOnceWithTheTeammatesName) {
    Deliver(Flag("SET_FLAG", 0, 41));
    EXPECT_TRUE(flags_progress_get(41));
    // Flag 41 is told with the name of level 2, and flag 42 in the randomizer case below would be
    // told with that of level 3.
    const std::string opened = "opened "s + GameStatus_GetLevelName(2);
    EXPECT_EQ(Toasts(opened), 1u);
    EXPECT_EQ(Notification::GetQueued().back().prefix, "Bo");
    // Marks the newest toast, so that the count further down covers just the packets that follow.
    const int32_t firstToast = NewestToastId();

    Deliver(Flag("SET_FLAG", 0, 41));
    EXPECT_EQ(Toasts(opened), 1u) << "a flag already set is told no more";

    Deliver(Flag("SET_FLAG", 0, 226));
    EXPECT_EQ(Toasts("opened the door to Jelvessa"), 1u);
    Deliver(Flag("SET_FLAG", 0, 100));
    EXPECT_TRUE(flags_progress_get(100));
    // Three packets came after the mark: the repeated 41, then 226 and 100. The one toast belongs
    // to 226.
    EXPECT_EQ(ToastsAfter(firstToast).size(), 1u) << "flag 100 opens nothing to tell of";
    // Applying a teammate's flag sends nothing back.
    EXPECT_EQ(SentOfType("SET_FLAG"), 0u);
}

TEST_F(SharedProgressTest, ARandomizerFileTakesTheFlagWithoutAToast) {
    PlayRandoFile();
    // The flag is taken as in a normal file; just the toast is left out.
    Deliver(Flag("SET_FLAG", 0, 42));
    EXPECT_TRUE(flags_progress_get(42));
    EXPECT_EQ(Toasts("opened "s + GameStatus_GetLevelName(3)), 0u);
}

TEST_F(SharedProgressTest, SharedGlobalFlagsAreSetAndClearedAndUnsetClearsProgress) {
    // Set beforehand, because clearing a flag that is already clear would prove nothing.
    flags_progress_write(12, 1, 0);
    // The first number of a flag packet is its space: 0 means the progress flags and 1 the global
    // ones.
    Deliver(Flag("SET_FLAG", 1, 182));
    EXPECT_TRUE(flags_global_get(182));
    Deliver(Flag("UNSET_FLAG", 1, 182));
    EXPECT_FALSE(flags_global_get(182));
    Deliver(Flag("UNSET_FLAG", 0, 12));
    EXPECT_FALSE(flags_progress_get(12));
}

TEST_F(SharedProgressTest, FlagsTheTeamDoesNotShareChangeNothing) {
    struct Case {
        const char* type;
        int32_t space;
        int64_t flag;
    };
    // Global flag 182 is shared, while 181 and 191 are refused. Spaces 2 and 3 are the level and
    // map flags, which are taken from SCOPED_FLAG packets and not from these.
    const Case cases[] = {
        { "SET_FLAG", 4, 6 },     { "SET_FLAG", 0, 65535 }, { "SET_FLAG", 0, 296 }, { "SET_FLAG", 0, -1 },
        { "SET_FLAG", 1, 181 },   { "SET_FLAG", 1, 191 },   { "SET_FLAG", 2, 5 },   { "SET_FLAG", 3, 5 },
        { "SET_FLAG", 9, 5 },     { "UNSET_FLAG", 2, 0 },
    };
    // Gives the last row something to damage: an UNSET_FLAG for flag 0 of space 2 that was
    // mistaken for a progress flag would clear it. The loop below starts at 1 for the same reason.
    flags_progress_write(0, 1, 0);
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.type) + " " + std::to_string(row.space) + " " + std::to_string(row.flag));
        Deliver(Flag(row.type, row.space, row.flag));
        // Goes through the whole range, so a flag number that was wrapped or cut down to a valid
        // one would show up too.
        for (int32_t n = 1; n < PROGRESS_FLAG_COUNT; n++) {
            ASSERT_FALSE(flags_progress_get(n)) << n;
        }
        EXPECT_TRUE(flags_progress_get(0));
        EXPECT_FALSE(flags_global_get(181));
        EXPECT_EQ(flags_level_get(5), 0);
        EXPECT_EQ(flags_map_word_get(), 0u);
    }
    // A lower bound: the ten rows need not all be turned away with this message.
    EXPECT_GE(mLog.CountContaining(spdlog::level::debug, "which the team does not share"), 6u);
}

TEST_F(SharedProgressTest, ScopedFlagsReachOnlyTheirOwnMapOrLevel) {
    // Derived from the map, so the level packets below match the place where the local player is.
    const int32_t level = Kelsto_GetLevelOfMap(kMap);
    // "ctx" names the map (space 3) or the level (space 2) that the flag belongs to. Such flags
    // mean something else elsewhere, so a packet takes effect just where ctx matches the local
    // place.
    Deliver({ { "type", "SCOPED_FLAG" }, { "space", 3 }, { "index", 5 }, { "value", 1 }, { "ctx", kMap } });
    EXPECT_TRUE(flags_map_get(5));
    // ScopedFlags_IsSet is a mark kept apart from the flag: it tells that the teammate's packet
    // set it, and it outlasts the flag itself.
    EXPECT_TRUE(ScopedFlags_IsSet(5));
    // Cleared by the teammate: the flag goes, the mark of who set it stays.
    Deliver({ { "type", "SCOPED_FLAG" }, { "space", 3 }, { "index", 5 }, { "value", 0 }, { "ctx", kMap } });
    EXPECT_FALSE(flags_map_get(5));
    EXPECT_TRUE(ScopedFlags_IsSet(5));
    // The game's own change ends it.
    flags_map_write(5, 1, 1);
    EXPECT_FALSE(ScopedFlags_IsSet(5));

    Deliver({ { "type", "SCOPED_FLAG" }, { "space", 3 }, { "index", 6 }, { "value", 1 }, { "ctx", kMap + 1 } });
    // The map's flags fill one 32-bit word. Index 40 has to be refused and not wrapped, which
    // would set flag 40 % 32 = 8.
    Deliver({ { "type", "SCOPED_FLAG" }, { "space", 3 }, { "index", 40 }, { "value", 1 }, { "ctx", kMap } });
    EXPECT_FALSE(flags_map_get(6));
    EXPECT_FALSE(flags_map_get(40 % 32));

    Deliver({ { "type", "SCOPED_FLAG" }, { "space", 2 }, { "index", 20 }, { "value", 1 }, { "ctx", level } });
    EXPECT_NE(flags_level_get(20), 0);
    // The level is one too high, so flag 21 stays clear where flag 20 was set.
    Deliver({ { "type", "SCOPED_FLAG" }, { "space", 2 }, { "index", 21 }, { "value", 1 }, { "ctx", level + 1 } });
    EXPECT_EQ(flags_level_get(21), 0);
}

TEST_F(SharedProgressTest, ALateScopedStateOnlyAddsFlags) {
    const int32_t level = Kelsto_GetLevelOfMap(kMap);
    // These two are set locally and missing from the packet. They must survive, since the state is
    // merged with OR and does not replace what is there.
    flags_map_write(4, 1, 0);
    flags_level_write(1, 1, 0);
    Deliver({ { "type", "SCOPED_STATE" },
              { "level", level },
              { "levelFlags", json::array({ 0x04, 0, 0, 0x02 }) },
              { "map", kMap },
              { "mapFlags", 1u << 6 } });
    EXPECT_TRUE(flags_map_get(4));
    EXPECT_TRUE(flags_map_get(6));
    // The level flags come as bytes, lowest bit first: 0x04 in byte 0 is flag 2, and 0x02 in byte
    // 3 is flag 3 * 8 + 1 = 25. Flag 1 is the one set locally.
    EXPECT_NE(flags_level_get(1), 0);
    EXPECT_NE(flags_level_get(2), 0);
    EXPECT_NE(flags_level_get(25), 0);

    // One bad byte, and nothing of the packet is taken.
    Deliver({ { "type", "SCOPED_STATE" }, { "level", level }, { "levelFlags", json::array({ 0x08, "x" }) },
              { "map", kMap }, { "mapFlags", 1u << 7 } });
    // The first byte, 0x08, could be read and stands for flag 3. It stays clear because the second
    // byte is a text, and the map flags in the same packet are dropped along with it.
    EXPECT_EQ(flags_level_get(3), 0);
    EXPECT_FALSE(flags_map_get(7));
    // The wording comes from the JSON library's exception, which the client logs as an error.
    EXPECT_EQ(Errors("type must be number, but is string"), 1u);
    Deliver({ { "type", "SCOPED_STATE" }, { "level", level }, { "levelFlags", 8 } });
    EXPECT_EQ(Errors("type must be array, but is number"), 1u);
}

TEST_F(SharedProgressTest, ATeammatesMapFlagBringsTheBonusPieceItReleases) {
    // A row is the local map, the packet, a piece already collected (0 in the rows that need none)
    // and the number of spawns expected in the queue.
    struct Case {
        const char* name;
        int32_t map;
        json packet;
        int32_t collectedPiece;
        int32_t queued;
    };
    const auto flag = [](int32_t map, int32_t index, int32_t value) {
        return json { { "type", "SCOPED_FLAG" }, { "space", 3 }, { "index", index }, { "value", value }, { "ctx", map } };
    };
    const auto state = [](int32_t map, uint32_t word) {
        return json { { "type", "SCOPED_STATE" }, { "map", map }, { "mapFlags", word } };
    };
    // Two flags release a piece: 13 on map 18 and 0 on map 54. Each is tried through a single flag
    // and through a whole state, where 1u | 1u << 5 carries flag 0 next to an unrelated one. The
    // remaining rows each take away one condition: the piece is already collected, the flag is
    // another one or is being cleared, or the map is wrong.
    const Case cases[] = {
        { "valley flag 13", 18, flag(18, 13, 1), 0, 1 },
        { "boathouse flag 0", 54, flag(54, 0, 1), 0, 1 },
        { "valley state", 18, state(18, 1u << 13), 0, 1 },
        { "boathouse state", 54, state(54, 1u | 1u << 5), 0, 1 },
        { "piece collected", 18, flag(18, 13, 1), 11, 0 },
        { "another flag", 18, flag(18, 12, 1), 0, 0 },
        { "flag cleared", 54, flag(54, 0, 0), 0, 0 },
        { "another map", kMap, flag(kMap, 13, 1), 0, 0 },
        { "state without the flag", 54, state(54, 1u << 4), 0, 0 },
    };
    // Releases land in this queue, so it must exist before the first packet is delivered.
    spawnqueue_alloc();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts afresh, because the rows reuse maps and flags: without the clearing,
        // "valley state" would find flag 13 already set by the first row, and spawns left in the
        // queue would be counted again.
        mGame.map = row.map;
        flags_map_clear();
        bonuspiece_clear_all();
        bonuspiece_set(row.collectedPiece, 1);
        spawnqueue_clear();
        Deliver(row.packet);
        EXPECT_EQ(spawnqueue_count(), row.queued);
    }
    // The queue and the collected pieces outlive the case, so they are emptied for the next one.
    spawnqueue_clear();
    bonuspiece_clear_all();
}

TEST_F(SharedProgressTest, TheScopedStateIsAnsweredOnlyForTheOwnLevelOrMap) {
    flags_map_write(9, 1, 0);
    flags_map_write(1, 1, 0);
    // Neither the level nor the map is the local one, so the client has nothing to tell and stays
    // silent.
    Deliver({ { "type", "REQUEST_SCOPED_STATE" }, { "level", 30 }, { "map", 140 } });
    EXPECT_EQ(SentOfType("SCOPED_STATE"), 0u);

    Deliver({ { "type", "REQUEST_SCOPED_STATE" }, { "level", 30 }, { "map", kMap } });
    ASSERT_EQ(SentOfType("SCOPED_STATE"), 1u);
    const json answer = ReceivedOfType("SCOPED_STATE").at(0);
    // The answer is addressed to the teammate who asked, not to the whole team.
    EXPECT_EQ(answer["targetClientId"], kTeammate);
    EXPECT_EQ(answer["map"], kMap);
    // Map 7 keeps its flags 0 to 3 to itself.
    EXPECT_EQ(answer["mapFlags"], 1u << 9);
    // Level 30 is still not the local one, so that half is left out and not sent empty.
    EXPECT_FALSE(answer.contains("levelFlags"));
}

TEST_F(SharedProgressTest, AReplayedBreakIsRememberedAndEchoesNothing) {
    Deliver({ { "type", "BREAK_OBJECT" }, { "marker", 611 }, { "x", 10 }, { "y", -20 }, { "z", 30 }, { "map", kMap },
              { "replay", true } });
    // Positions are compared as whole numbers cut toward zero: 10.7 is 10 and -20.2 is -20. The
    // handler's -20.9 also becomes -20, where rounding down would give -21 and make it look like a
    // second object.
    EXPECT_TRUE(BreakObject_IsBroken(kMap, 611, 10.7f, -20.2f, 30.0f));
    // The prop's own break handler reports it: known already, so nothing goes out.
    BreakObject_OnObjectBroken(611, 10.5f, -20.9f, 30.1f);
    EXPECT_EQ(SentOfType("BREAK_OBJECT"), 0u);
    // A break of its own goes to the team, once.
    BreakObject_OnObjectBroken(611, 50.0f, 0.0f, 0.0f);
    BreakObject_OnObjectBroken(611, 50.0f, 0.0f, 0.0f);
    // The same object was reported twice. The first report is remembered as well as sent, so the
    // second stays local.
    ASSERT_EQ(SentOfType("BREAK_OBJECT"), 1u);
    const json sent = ReceivedOfType("BREAK_OBJECT").at(0);
    EXPECT_EQ(sent["x"], 50);
    EXPECT_EQ(sent["map"], kMap);
    EXPECT_EQ(sent["replay"], true);

    Deliver({ { "type", "BREAK_OBJECT" }, { "marker", 611 }, { "x", 1 }, { "y", 2 }, { "z", 3 }, { "map", -1 } });
    Deliver({ { "type", "BREAK_OBJECT" }, { "marker", 611 }, { "x", 1 }, { "y", 2 }, { "z", 3 }, { "map", kMap },
              { "replay", "yes" } });
    // Neither the negative map nor the packet with a text for "replay" left a record. Just the
    // second is logged as an unreadable bool, which is why one error is expected.
    EXPECT_FALSE(BreakObject_IsBroken(-1, 611, 1, 2, 3));
    EXPECT_FALSE(BreakObject_IsBroken(kMap, 611, 1, 2, 3));
    EXPECT_EQ(Errors("\"replay\" is not a bool"), 1u);
}

TEST_F(SharedProgressTest, AnEggTollStageNeverGoesDown) {
    // Not the map the player is on: stages are kept for each map and accepted from afar.
    const int32_t elsewhere = 54;
    Deliver({ { "type", "EGG_TOLL" }, { "sec", 2 }, { "stage", 3 }, { "map", elsewhere } });
    // Stage 1 arrives after stage 3, as a late packet would. The higher stage stands and the drop
    // is logged, while stage 4 afterwards still goes through.
    Deliver({ { "type", "EGG_TOLL" }, { "sec", 2 }, { "stage", 1 }, { "map", elsewhere } });
    EXPECT_EQ(EggToll_GetStage(elsewhere, 2), 3);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "lower than the team's"), 1u);
    Deliver({ { "type", "EGG_TOLL" }, { "sec", 2 }, { "stage", 4 }, { "map", elsewhere } });
    EXPECT_EQ(EggToll_GetStage(elsewhere, 2), 4);
}

TEST_F(SharedProgressTest, APieceIsToldOnceAndNotInARandomizerFile) {
    const json piece = { { "type", "COLLECT_ITEM" }, { "kind", 0 }, { "id", 23 }, { "map", kMap } };
    Deliver(piece);
    EXPECT_TRUE(puzzlepiece_is_collected(23));
    // The id gives both the level and the number within it: 23 is told as #3 and 24 as #4, both in
    // level 3.
    const std::string told = "collected Plinket #3 in "s + GameStatus_GetLevelName(3);
    EXPECT_EQ(Toasts(told), 1u);
    // The piece is already collected, so a repeated packet must not add a second toast.
    Deliver(piece);
    EXPECT_EQ(Toasts(told), 1u);

    PlayRandoFile();
    Deliver({ { "type", "COLLECT_ITEM" }, { "kind", 0 }, { "id", 24 }, { "map", kMap } });
    // A randomizer file takes the piece too; just the toast is missing.
    EXPECT_TRUE(puzzlepiece_is_collected(24));
    EXPECT_EQ(Toasts("collected Plinket #4 in "s + GameStatus_GetLevelName(3)), 0u);
    EXPECT_EQ(SentOfType("COLLECT_ITEM"), 0u);
}

TEST_F(SharedProgressTest, CountedItemsWithoutAnIdTakeOneFromTheirCounter) {
    // Indexed by kind - 5: kind 5 lowers item 34, and so on up to kind 10, which lowers item 24.
    const int32_t counters[] = { 34, 35, 32, 31, 33, 24 };
    for (int32_t kind = 5; kind <= 10; kind++) {
        const int32_t item = counters[kind - 5];
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Starts at 3, so that a result of 2 shows that exactly one was taken, neither none nor
        // all.
        gamestate_item_set_ex(item, 3, 0);
        Deliver({ { "type", "COLLECT_ITEM" }, { "kind", kind }, { "id", -1 }, { "map", kMap } });
        EXPECT_EQ(gamestate_item_get(item), 2);
    }
}

TEST_F(SharedProgressTest, PuzzleStepsMergeAndTheHashOfTheOriginIsOne) {
    struct Spot {
        int32_t x, y, z, hash;
    };
    // Each coordinate is multiplied by its own prime. The origin would give 0 and is turned into
    // 1. For x = -1 the product is 0xFB990BA3 as an unsigned number, and with the top bit cleared
    // it becomes 0x7B990BA3, so the hash stays positive in a signed 32-bit value.
    for (const Spot& spot : { Spot { 0, 0, 0, 1 }, Spot { 1, 0, 0, 73856093 }, Spot { 0, 1, 0, 19349663 },
                              Spot { 0, 0, 1, 83492791 }, Spot { -1, 0, 0, 0x7B990BA3 } }) {
        EXPECT_EQ(PuzzleStep_Hash(spot.x, spot.y, spot.z), spot.hash) << spot.x << " " << spot.y << " " << spot.z;
    }

    // Puzzle 3 is shared on every map of level 4 (map 16 among them); puzzle 1 only on map 13.
    Deliver({ { "type", "PUZZLE_STEP" }, { "puzzle", 3 }, { "bits", 0b0101 }, { "map", 16 } });
    // Bits are joined, not replaced: 0101 and 0010 give 0111.
    Deliver({ { "type", "PUZZLE_STEP" }, { "puzzle", 3 }, { "bits", 0b0010 }, { "map", 16 } });
    Deliver({ { "type", "PUZZLE_STEP" }, { "puzzle", 1 }, { "bits", 1 }, { "map", 16 } });
    EXPECT_EQ(PuzzleStep_GetBitsForMap(16, 3), 0b0111);
    EXPECT_EQ(PuzzleStep_GetBitsForMap(16, 1), 0);

    // Puzzle 3 needs "bits". A packet with "phash" in its place is an error and leaves the 0111 as
    // it was.
    Deliver({ { "type", "PUZZLE_STEP" }, { "puzzle", 3 }, { "phash", 0 }, { "map", 16 } });
    EXPECT_EQ(Errors("key 'bits' not found"), 1u);
    EXPECT_EQ(PuzzleStep_GetBitsForMap(16, 3), 0b0111);

    // On the puzzle's map: bits already held send nothing, new ones send the whole set.
    mGame.map = 16;
    // The hook takes no map and works on the current one, so the map has to be switched before
    // this call.
    PuzzleStep_AddBits(3, 0b0001);
    EXPECT_EQ(SentOfType("PUZZLE_STEP"), 0u);
    PuzzleStep_AddBits(3, 0b1000);
    ASSERT_EQ(SentOfType("PUZZLE_STEP"), 1u);
    // 0111 and the new 1000 make 1111. Sending the whole set lets a teammate who missed an earlier
    // packet catch up.
    EXPECT_EQ(ReceivedOfType("PUZZLE_STEP").at(0)["bits"], 0b1111);

    // A step marked at a spot goes out once, with its hash.
    PuzzleStep_MarkStep(3, 0, 0, 0);
    // The repeat finds the step done. Together with the bits sent above, that makes two packets
    // and not three.
    PuzzleStep_MarkStep(3, 0, 0, 0);
    ASSERT_EQ(SentOfType("PUZZLE_STEP"), 2u);
    EXPECT_EQ(ReceivedOfType("PUZZLE_STEP").at(1)["phash"], 1);
    EXPECT_TRUE(PuzzleStep_IsStepDone(3, 0, 0, 0));
}

TEST_F(SharedProgressTest, CountersAddWhatEachMemberAdded) {
    Deliver({ { "type", "PUZZLE_COUNT" }, { "counter", 0 }, { "delta", 3 }, { "map", kMap } });
    EXPECT_EQ(PuzzleStep_GetCounter(0), 3);
    // The arguments are the counter, the local value and the amount to add. With a shared room the
    // team's value counts: 3 + 1 = 4, and the local 5 is ignored.
    EXPECT_EQ(PuzzleStep_AddToCounter(0, 5, 1), 4);
    ASSERT_EQ(SentOfType("PUZZLE_COUNT"), 1u);
    // The packet carries the amount added and not the new total, so two members who add at the
    // same time both count.
    EXPECT_EQ(ReceivedOfType("PUZZLE_COUNT").at(0)["delta"], 1);
    // Another map's counter changes too, and not this map's.
    Deliver({ { "type", "PUZZLE_COUNT" }, { "counter", 0 }, { "delta", 2 }, { "map", kMap + 1 } });
    // Counters are kept for each map, so the 2 added on the next map leaves this one at 4.
    EXPECT_EQ(PuzzleStep_GetCounter(0), 4);
}

TEST_F(SharedProgressTest, WithoutSyncTheHooksAnswerAsALonePlayer) {
    // A default room state has sharing switched off, while the client itself stays connected.
    KelstoRoomState room;
    mClient->SetRoomState(room);
    // Now the caller's own value is used: 5 + 1 = 6. The shared counter is not touched, as the
    // next line shows.
    EXPECT_EQ(PuzzleStep_AddToCounter(0, 5, 1), 6);
    EXPECT_EQ(PuzzleStep_GetCounter(0), 0);
    BreakObject_OnObjectBroken(611, 1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(BreakObject_IsBroken(kMap, 611, 1.0f, 2.0f, 3.0f));
    // -1 tells the caller that the team knows nothing of this hut, and the count for the level
    // falls back to the 4 passed in.
    EXPECT_EQ(HutSmash_GetState(1, 2, 3), -1);
    EXPECT_EQ(HutSmash_CountForLevel(4), 4);
}

TEST_F(SharedProgressTest, ItemCountsApplyTheCarriedPiecesDifferenceAndSetTheRest) {
    gamestate_item_set_ex(38, 2, 0);
    Deliver({ { "type", "ITEM_COUNT" }, { "item", 38 }, { "count", 5 } });
    // 2 held and a team count of 5 end at 5; adding the whole count would give 7.
    EXPECT_EQ(gamestate_item_get(38), 5);
    Deliver({ { "type", "ITEM_COUNT" }, { "item", 28 }, { "count", 7 } });
    EXPECT_EQ(gamestate_item_get(28), 7);

    Deliver({ { "type", "ITEM_COUNT" }, { "item", 13 }, { "count", 9 } });
    EXPECT_EQ(gamestate_item_get(13), 0) << "consumables stay apart unless the room shares them";
    // The second argument switches on the sharing of consumables. The packet that was ignored a
    // moment ago is now applied.
    Share(1, 1);
    Deliver({ { "type", "ITEM_COUNT" }, { "item", 13 }, { "count", 9 } });
    EXPECT_EQ(gamestate_item_get(13), 9);
    EXPECT_EQ(SentOfType("ITEM_COUNT"), 0u);
}

TEST_F(SharedProgressTest, ValuesTheGameDoesNotHaveChangeNothing) {
    // Each packet can be read but holds a value out of range or not open to the team: a move, an
    // item, an id, a kind, or a map of -1.
    const std::vector<json> packets = {
        { { "type", "SET_ABILITY" }, { "move", 1000 }, { "value", 1 } },
        { { "type", "SET_ABILITY" }, { "move", 19 }, { "value", 1 } },
        { { "type", "SET_ABILITY" }, { "move", -1 }, { "value", 1 } },
        { { "type", "ITEM_COUNT" }, { "item", 34 }, { "count", 9 } },
        { { "type", "COLLECT_ITEM" }, { "kind", 0 }, { "id", 101 }, { "map", kMap } },
        { { "type", "COLLECT_ITEM" }, { "kind", 12 }, { "id", 1 }, { "map", kMap } },
        { { "type", "COLLECT_ITEM" }, { "kind", 5 }, { "id", 3 }, { "map", -1 } },
        { { "type", "PUZZLE_COUNT" }, { "counter", 0 }, { "delta", 5 }, { "map", -1 } },
        { { "type", "PLINKET_SPAWN" }, { "plinketId", 0 }, { "x", 0 }, { "y", 0 }, { "z", 0 }, { "map", kMap } },
    };
    for (const json& packet : packets) {
        Deliver(packet);
    }
    for (int32_t ability = 0; ability < 32; ability++) {
        EXPECT_FALSE(ability_known(ability)) << ability;
    }
    EXPECT_EQ(gamestate_item_get(34), 0);
    EXPECT_EQ(gamestate_item_get(24), 0);
    EXPECT_FALSE(mClient->IsPlinketSpawnedForTeam(0));
    // Three wordings exist for a refusal. Their sum has to match the number of packets, so none
    // may vanish without a trace and none may be reported twice.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "which the game does not have") +
                  mLog.CountContaining(spdlog::level::debug, "which the room does not share") +
                  mLog.CountContaining(spdlog::level::debug, "Ignoring a collectible of kind"),
              packets.size());
    // An ability the game has is learned, without its event.
    Deliver({ { "type", "SET_ABILITY" }, { "move", 3 }, { "value", 1 } });
    EXPECT_TRUE(ability_known(3));
    EXPECT_EQ(SentOfType("SET_ABILITY"), 0u);
}

TEST_F(SharedProgressTest, AChecksStatusIsTakenOnlyByARandomizerFileAndOnlyForAShuffledCheck) {
    const json check = { { "type", "SET_CHECK_STATUS" }, { "rc", 5 }, { "map", kMap } };
    mGame.records[0] = &mRecord;
    // The slot is open, but its record has not been marked as a randomizer file, which is the
    // state the first delivery is about.
    Rando_SetCurrentSlot(0);
    Deliver(check);
    EXPECT_FALSE(RandoRecord_GetCheck(mRecord, 5).obtained) << "a file without randomizer takes none";

    PlayRandoFile();
    // 0, -1 and 1208 are not valid checks. Entry 1207 is looked at below, so that an index pulled
    // back into range would be noticed.
    for (const int64_t rc : { 0, 1208, -1 }) {
        Deliver({ { "type", "SET_CHECK_STATUS" }, { "rc", rc }, { "map", kMap } });
    }
    // The map is required even though the check itself would be readable.
    Deliver({ { "type", "SET_CHECK_STATUS" }, { "rc", 6 } });
    EXPECT_EQ(Errors("key 'map' not found"), 1u);
    EXPECT_FALSE(RandoRecord_GetCheck(mRecord, 6).obtained);
    EXPECT_FALSE(RandoRecord_GetCheck(mRecord, 1207).obtained);
    // A check shuffled in this run is marked obtained.
    RandoCheckState shuffled {};
    shuffled.checkId = 5;
    // Check 5 now belongs to the run's shuffled checks. The packet is the same one as at the start
    // of the case, so this entry and the file type are what let it through.
    Rando_RunState().push_back(shuffled);
    Deliver(check);
    EXPECT_TRUE(Rando_RunState().back().obtained);
    // The run state is reached through a free function and outlives the case, so the entry is
    // removed here.
    Rando_ClearRunState();
}

TEST_F(SharedProgressTest, SpawnsThrowsAndTheCraneReadWholeBeforeTheyAct) {
    // A piece that appeared on another map waits for the visit.
    Deliver({ { "type", "PLINKET_SPAWN" }, { "plinketId", 23 }, { "x", 1.5 }, { "y", 2 }, { "z", 3 }, { "map", 2 } });
    EXPECT_TRUE(mClient->IsPlinketSpawnedForTeam(23));
    // Each packet misses a field or holds one of the wrong type, in places that are read late as
    // well as early. A handler that acted before it had read everything would mark piece 24 as
    // spawned or spawn something halfway.
    const std::vector<json> unreadable = {
        { { "type", "PLINKET_SPAWN" }, { "plinketId", 24 }, { "x", "a" }, { "y", 2 }, { "z", 3 }, { "map", 2 } },
        { { "type", "PLINKET_SPAWN" }, { "plinketId", 24 }, { "x", 1 }, { "y", 2 }, { "z", 3 } },
        { { "type", "HONEYCOMB_SPAWN" }, { "honeycombId", 2 }, { "bundle", 1 }, { "x", 0 }, { "y", 0 }, { "z", 0 } },
        { { "type", "PLINKET_CRANE" } },
        { { "type", "CARRY_THROW" }, { "marker", 3 }, { "start", 4 }, { "target", { 0, 0, 0 } } },
    };
    for (const json& packet : unreadable) {
        Deliver(packet);
    }
    EXPECT_FALSE(mClient->IsPlinketSpawnedForTeam(24));
    // One error for each unreadable packet; the count is compared again below to show that the
    // last two packets add none.
    EXPECT_EQ(Errors("[Kelsto] Exception while processing incoming packet"), unreadable.size());
    // A honeycomb for another map spawns nothing; a short throw or a crane stage of
    // another map's sender changes nothing here and throws nothing.
    Deliver({ { "type", "HONEYCOMB_SPAWN" }, { "honeycombId", 2 }, { "bundle", 1 }, { "x", 0 }, { "y", 0 },
              { "z", 0 }, { "ctx", kMap + 1 } });
    // "start" has two numbers where "target" has three. The list is too short to use, but it is
    // dropped quietly and does not count as unreadable.
    Deliver({ { "type", "CARRY_THROW" }, { "marker", 3 }, { "start", { 0, 0 } }, { "target", { 0, 0, 0 } } });
    EXPECT_EQ(Errors("[Kelsto] Exception while processing incoming packet"), unreadable.size());
}

TEST_F(SharedProgressTest, ATeleportMovesOnlyTheOneWhoAskedAndOnlyWhenTheRoomAllows) {
    const json place = { { "type", "TELEPORT_TO" }, { "map", kMap + 1 }, { "exit", 2 },
                         { "pos", { 1.0, 2.0, 3.0 } }, { "yaw", 90.0 } };
    // Not asked for: nothing happens.
    Deliver(place);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "which this player did not ask for"), 1u);

    // Asking records the teammate as the pending target. A TELEPORT_TO is acted on while such a
    // request is open, which is why the one before it was ignored.
    mClient->SendPacket_RequestTeleport(kTeammate);
    ASSERT_EQ(SentOfType("REQUEST_TELEPORT"), 1u);
    EXPECT_EQ(mClient->pendingTeleportTarget, kTeammate);
    json bad = place;
    bad["pos"] = "here";
    Deliver(bad);
    EXPECT_EQ(Errors("type must be array, but is string"), 1u);
    bad["pos"] = { 1.0, 2.0, 3.0 };
    // The position is valid again, so the map alone is at fault. A bool must not pass as map 1.
    bad["map"] = true;
    Deliver(bad);
    EXPECT_EQ(Errors("type must be number, but is boolean"), 1u);
    // A number, but no map. After three bad answers the request is still pending, so a good one
    // could yet arrive.
    bad["map"] = -1;
    Deliver(bad);
    EXPECT_EQ(mClient->pendingTeleportTarget, kTeammate) << "nothing moved, so the request still waits";

    // Mode 0 forbids teleporting; mode 1 keeps it within the team.
    Share(0, 0);
    // With teleporting forbidden, neither direction works: this request does not go out, as the
    // count of 1 further down shows, and the teammate's own request gets no answer.
    mClient->SendPacket_RequestTeleport(kTeammate);
    Deliver({ { "type", "REQUEST_TELEPORT" } });
    EXPECT_EQ(SentOfType("TELEPORT_TO"), 0u);
    Share(1, 0);
    // The mode now allows teleporting, but the teammate is on another team, so the request is
    // refused until the team is put back.
    mClient->clients[kTeammate].teamId = "other";
    Deliver({ { "type", "REQUEST_TELEPORT" } });
    EXPECT_EQ(SentOfType("TELEPORT_TO"), 0u);
    EXPECT_EQ(SentOfType("REQUEST_TELEPORT"), 1u);
    mClient->clients[kTeammate].teamId = "default";
    // Gives the answer a position that can be recognised below, along with the map the player is
    // on.
    mGame.player = { 4.0f, 5.0f, 6.0f };
    Deliver({ { "type", "REQUEST_TELEPORT" } });
    ASSERT_EQ(SentOfType("TELEPORT_TO"), 1u);
    const json answer = ReceivedOfType("TELEPORT_TO").at(0);
    EXPECT_EQ(answer["targetClientId"], kTeammate);
    EXPECT_EQ(answer["map"], kMap);
    EXPECT_EQ(answer["pos"], json({ 4.0, 5.0, 6.0 }));
}

// A message fits a few lines of the toast in the smallest window; the cut is marked.
TEST_F(SharedProgressTest, AServerMessageIsCutToAFewLines) {
    mGame.map = 145;
    const std::string line(40, 'l');
    struct Case {
        const char* name;
        std::string message;
        std::string shown;
    };
    // Two limits apply, 120 bytes and three lines, and "..." is added when either one cuts. In the
    // last row 119 letters are followed by a letter on bytes 120 and 121: a cut at 120 would split
    // it, so 119 bytes remain.
    const Case cases[] = {
        { "short", "Room closes soon", "Room closes soon" },
        { "120 bytes", std::string(120, 'm'), std::string(120, 'm') },
        { "121 bytes", std::string(121, 'm'), std::string(120, 'm') + "..." },
        { "1 KB", std::string(1024, 'k'), std::string(120, 'k') + "..." },
        { "three lines", line + "\n" + line + "\nend", line + "\n" + line + "\nend" },
        { "five lines", "a\nb\nc\nd\ne", "a\nb\nc..." },
        // Two-byte letters from the 119th byte: the one the cut would split goes whole.
        { "a letter across the cut", std::string(119, 'u') + "\u00e9\u00e9", std::string(119, 'u') + "..." },
    };
    for (const Case& c : cases) {
        // The messages come in quick succession, and the limit on server messages would hold back
        // the later rows without this reset.
        mClient->serverMessageLimit.Reset();
        Deliver({ { "type", "SERVER_MESSAGE" }, { "message", c.message } });
        // Stops before back() is called on an empty list.
        ASSERT_FALSE(Notification::GetQueued().empty()) << c.name;
        EXPECT_EQ(Notification::GetQueued().back().message, c.shown) << c.name;
    }
}

TEST_F(SharedProgressTest, AServerMessageIsShownOutsidePlayToo) {
    mGame.map = 145;
    Deliver({ { "type", "SERVER_MESSAGE" }, { "message", "Room closes soon" } });
    ASSERT_EQ(Toasts("Room closes soon"), 1u);
    // A message from the server is headed by this fixed prefix, where a teammate's toast carries
    // the player's name.
    EXPECT_EQ(Notification::GetQueued().back().prefix, "Server:");
}

} // namespace

}  // namespace shared_progress_test
} // namespace qztest
