// What the co-op client tells the room of the local game: one listener per hook however
// often it connects, which flag and item changes the team shares, and what entering a
// map sends.
#include "CoopGameFixture.h"

#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qztest {
namespace coop_hooks_test {

namespace {

using nlohmann::json;

// "SET_FLAG(0, 176)", "SCOPED_FLAG(3, 4, 1 -> 9)" and the like.
std::vector<std::string> Lines(const std::vector<json>& packets) {
    std::vector<std::string> lines;
    for (const json& p : packets) {
        // A missing field makes at() throw, so a malformed packet fails the case instead of
        // printing a wrong line.
        const std::string type = p.at("type");
        if (type == "SCOPED_FLAG") {
            lines.push_back(type + "(" + std::to_string(p.at("space").get<int>()) + ", " +
                            std::to_string(p.at("index").get<int>()) + ", " + std::to_string(p.at("value").get<int>()) +
                            " -> " + std::to_string(p.at("targetClientId").get<int>()) + ")");
        } else if (type == "ITEM_COUNT") {
            lines.push_back(type + "(" + std::to_string(p.at("item").get<int>()) + ", " +
                            std::to_string(p.at("count").get<int>()) + ")");
        } else if (type == "MAP_LOAD" || type == "REQUEST_SCOPED_STATE") {
            lines.push_back(type + "(" + std::to_string(p.at("map").get<int>()) + ")");
        } else if (type == "SET_FLAG" || type == "UNSET_FLAG") {
            lines.push_back(type + "(" + std::to_string(p.at("flagSpace").get<int>()) + ", " +
                            std::to_string(p.at("flag").get<int>()) + ")");
        } else {
            // Other types, such as UPDATE_CLIENT_STATE, are compared by name and position alone.
            lines.push_back(type);
        }
    }
    return lines;
}

// Asked for together because Arrived moves past all packets up to its marker, whatever their type:
// a second call for another type would not find those the first one skipped. One call also keeps
// their order.
const std::vector<std::string> kFlagTypes = { "SET_FLAG", "UNSET_FLAG", "SCOPED_FLAG" };

using CoopHooksTest = CoopGameTest;

TEST_F(CoopHooksTest, EachHookHasOneListenerAfterConnectingDisconnectingAndConnecting) {
    // SetUp has registered the hooks already, so a repeated call must leave the count at 36.
    mClient.RegisterHooks();
    EXPECT_EQ(Kelsto_RegisteredHookCount(), 36u);

    mClient.Disable();
    Game_DrainGameThreadTasks();
    // The rows that serve a lone game stay.
    EXPECT_EQ(Kelsto_RegisteredHookCount(), 13u);

    mClient.Enable();
    // This thread plays the game thread, so each pass has to take a turn itself; waiting alone
    // would leave the posted tasks unrun.
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return mClient.IsSyncingItemsAndFlags() && Kelsto_RegisteredHookCount() == 36;
    }));
    // Drops what connecting sent, so that the next call returns only what the flag below causes.
    Arrived(kFlagTypes);
    flags_progress_set(100, 1);
    // A doubled listener would show here as the same line twice.
    EXPECT_EQ(Lines(Arrived(kFlagTypes)), std::vector<std::string> { "SET_FLAG(0, 100)" });
}

TEST_F(CoopHooksTest, FlagChangesAreSharedByTheTeamsRules) {
    // The scoped flags need someone to go to: player 9 stands on map 2, the current map, and
    // appears as the target in "1 -> 9", where 1 is the flag's value.
    Seat(9, 2);
    Arrived(kFlagTypes);
    // A flag event of no bits.
    FlagChangedEvent none = { false, FLAG_KIND_PROGRESS, 100, 1, 0 };
    EventSystemCallEvent(PortEventIds::OnGameFlagSet, &none, __FILE__, __LINE__, "CoopHooksTest");
    // Level flag 5 is never shared; 7 is, to the players in the level.
    flags_level_set(5, 1);
    flags_level_set(7, 1);
    // Global flags: only the nine from 182 to 190.
    flags_global_set(181, 1);
    // 182 and 190 are the ends of the shared range; 181 and 191 lie just outside it and must leave
    // no line.
    flags_global_set(182, 1);
    flags_global_set(190, 1);
    flags_global_set(191, 1);
    flags_global_set(182, 0);
    // Progress flags by the value read back.
    flags_progress_set(40, 1);
    flags_progress_set(40, 0);
    // Map flag 4 of map 2 to the players on the map.
    flags_map_set(4, 1);
    // Eleven changes give seven lines: the event of no bits, level flag 5 and global flags 181 and
    // 191 are missing. The first number is the flag's space: 0 progress, 1 global, 2 level, 3 map.
    // The comparison also fixes the order of sending.
    EXPECT_EQ(Lines(Arrived(kFlagTypes)),
              (std::vector<std::string> { "SCOPED_FLAG(2, 7, 1 -> 9)", "SET_FLAG(1, 182)", "SET_FLAG(1, 190)",
                                          "UNSET_FLAG(1, 182)", "SET_FLAG(0, 40)", "UNSET_FLAG(0, 40)",
                                          "SCOPED_FLAG(3, 4, 1 -> 9)" }));

    // On map 1 no map flag is shared.
    Seams().currentMap = 1;
    // The other player moves along to map 1; otherwise the empty result could merely mean that
    // nobody was there to receive the flags.
    Seat(9, 1);
    flags_map_set(5, 1);
    flags_map_set(6, 1);
    EXPECT_TRUE(Arrived(kFlagTypes).empty());
}

TEST(ScopedFlagsTest, ExclusionsFollowTheCurrentMapAndLevel) {
    struct Case {
        int32_t map;
        int32_t level;
        int32_t kind;
        uint32_t index;
        bool excluded;
    };
    // Several rows pair an excluded flag with one that is shared under nearly the same conditions:
    // on map 2 flag 9 is excluded and 8 is not, and level flag 18 is excluded on level 5 but not
    // on level 4. The last row shows that a progress flag is not excluded by these rules.
    const Case cases[] = {
        { 20, 1, FLAG_KIND_LEVEL, 5, true },   { 20, 1, FLAG_KIND_LEVEL, 63, true },
        { 20, 1, FLAG_KIND_LEVEL, 7, false },  { 20, 1, FLAG_KIND_MAP, 2, true },
        { 20, 1, FLAG_KIND_MAP, 3, false },    { 1, 1, FLAG_KIND_MAP, 20, true },
        { 2, 1, FLAG_KIND_MAP, 9, true },      { 2, 1, FLAG_KIND_MAP, 8, false },
        { 7, 1, FLAG_KIND_MAP, 3, true },      { 7, 1, FLAG_KIND_MAP, 4, false },
        { 39, 1, FLAG_KIND_MAP, 13, true },    { 13, 1, FLAG_KIND_MAP, 12, true },
        { 20, 3, FLAG_KIND_LEVEL, 14, true },  { 20, 5, FLAG_KIND_LEVEL, 18, true },
        { 20, 4, FLAG_KIND_LEVEL, 18, false }, { 1, 1, FLAG_KIND_PROGRESS, 5, false },
    };
    for (const Case& c : cases) {
        // Map 20 appears with levels 1, 3, 4 and 5, so the level has to be written again for each
        // row along with the map.
        Seams().currentMap = c.map;
        Seams().levelOfMap[c.map] = c.level;
        EXPECT_EQ(ScopedFlags_IsExcluded(c.kind, c.index), c.excluded)
            << "map " << c.map << " level " << c.level << " kind " << c.kind << " index " << c.index;
    }
    Seams().currentMap.reset();
}

TEST_F(CoopHooksTest, ConsumablesAreSharedOnlyWhenTheRoomSharesThem) {
    const std::vector<std::string> types = { "ITEM_COUNT" };
    Arrived(types);
    // With sharing off, item 28 is still sent, while 13 and 20 are not.
    gamestate_item_change(13, 2, 1, 1);
    gamestate_item_change(28, 1, 1, 1);
    gamestate_item_change(20, 1, 1, 1);
    EXPECT_EQ(Lines(Arrived(types)), std::vector<std::string> { "ITEM_COUNT(28, 1)" });

    // The room state is read, changed and set back whole, so the other settings, syncing among
    // them, keep their values.
    KelstoRoomState room = mClient.GetRoomState();
    room.shareConsumables = 1;
    mClient.SetRoomState(room);
    gamestate_item_change(13, 3, 1, 1);
    gamestate_item_change(20, 1, 1, 1);
    // The packet carries the total held, not the change: 2 from before sharing was on plus 3 now
    // gives 5. Item 20 stays unsent even with sharing on.
    EXPECT_EQ(Lines(Arrived(types)), std::vector<std::string> { "ITEM_COUNT(13, 5)" });
}

TEST_F(CoopHooksTest, EnteringAWorldsFirstMapSendsItsEntryFlagAfterThePresence) {
    const std::vector<std::string> types = { "UPDATE_CLIENT_STATE", "MAP_LOAD", "REQUEST_SCOPED_STATE", "SET_FLAG" };
    flags_progress_write(176, 1, 0);
    // Clears away anything the flag write sent, so the SET_FLAG expected below can only come from
    // entering the map.
    Arrived(types);
    MapLoadArgs entered = { false, 1, 2, 3 };
    EventSystemCallEvent(PortEventIds::OnMapLoaded, &entered, __FILE__, __LINE__, "CoopHooksTest");
    EXPECT_EQ(Lines(Arrived(types)), (std::vector<std::string> { "UPDATE_CLIENT_STATE", "MAP_LOAD(2)",
                                                                  "REQUEST_SCOPED_STATE(2)", "SET_FLAG(0, 176)" }));

    // The logo map: the presence alone.
    Seams().currentMap = 30;
    MapLoadArgs logos = { false, 2, 30, 0 };
    EventSystemCallEvent(PortEventIds::OnMapLoaded, &logos, __FILE__, __LINE__, "CoopHooksTest");
    // All four types are still asked for, so the single line also shows that no client state,
    // scoped state request or entry flag went out.
    EXPECT_EQ(Lines(Arrived(types)), std::vector<std::string> { "MAP_LOAD(30)" });
}

TEST_F(CoopHooksTest, AResetTellsTheRoomThePlayerIsOnTheFirstMap) {
    const std::vector<std::string> types = { "MAP_LOAD" };
    Arrived(types);
    ResetArgs reset = {};
    EventSystemCallEvent(PortEventIds::OnReset, &reset, __FILE__, __LINE__, "CoopHooksTest");
    const std::vector<json> sent = Arrived(types);
    // Exactly one packet, checked before the first is read, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(sent.size(), 1u);
    const int map = sent[0].at("map");
    // Either of two maps is accepted. Neither is the fixture's map 2, so the packet cannot simply
    // be repeating the current map.
    EXPECT_TRUE(map == 31 || map == 145) << map;
}

TEST_F(CoopHooksTest, TheTeamsAnswersReplaceTheGamesDefaultsOnlyWhileSyncing) {
    // The world door of actor 741 opens by its state; the podium of picture 9 stays.
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(74, 0, 741, 27));
    // The second argument is the game's own answer, which comes back unless the client replaces
    // it: here 1 turns into false, while the same question about actor 526 keeps its 1.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(74, 1, 741, 26));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(74, 1, 526, 26));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(75, 1));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(76, 0));
    flags_progress_write(60, 1, 0);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(68, 0, 60));

    KelstoRoomState room = mClient.GetRoomState();
    room.syncItemsAndFlags = 0;
    mClient.SetRoomState(room);
    // With syncing off the same questions return their second argument again: 0 gives false, 1
    // gives true.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(74, 0, 741, 27));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(75, 1));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(68, 0, 60));
}

} // namespace

}  // namespace coop_hooks_test
} // namespace qztest
