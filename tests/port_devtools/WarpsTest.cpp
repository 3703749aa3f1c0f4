// The warp tool: destination labels and groups, entrance names, typed coordinates,
// and the tab's buttons whose warps run as game-thread tasks.
#include "port/DevTools/Warps.h"

#include "Game.h"
#include "core2/gc/section.h"
#include "core2/hud/text_menus_hud.h"
#include "support/FakeGameServices.h"
#include "support/GameStateFixture.h"
#include "support/HeadlessGui.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <string>

namespace warps_test {

namespace {

// Checks the warp tool from its tables up to its buttons. The table tests look up a row by map and
// label and compare the text the tool makes of it, without any game state. The tab tests draw with
// a headless ImGui over fake game services, and there a warp or a prop scan takes effect only once
// Game_DrainGameThreadTasks has run.
const WarpDestination& RowOf(int32_t map, const std::string& label) {
    for (const WarpDestination& row : WarpDestinationTable) {
        if (row.map == map && label == row.label) {
            return row;
        }
    }
    // The function returns a reference into the table and so has nothing to give for a missing
    // row. The exception fails the test and names the label.
    throw std::runtime_error("no destination " + label);
}

TEST(WarpTables, DestinationsAndMapNames) {
    // The sizes are fixed here, so adding or removing a row in either table means changing these
    // numbers as well.
    EXPECT_EQ(WarpDestinationTable.size(), 305u);
    EXPECT_EQ(MapNameTable.size(), 154u);
    EXPECT_STREQ(Warps_MapName(0x0C).full, "ZM Zikker's Tower");
    EXPECT_STREQ(Warps_MapName(0x0C).shortName, "Zikker's Tower");
    EXPECT_STREQ(Warps_MapName(0x91).shortName, "File Select");
    EXPECT_STREQ(Warps_MapName(0x17).full, "Unused");
    // The 154 names cover maps 0 to 153, so 154 is the first one beyond. Negative maps must be
    // caught too, before they index the table. "Unused" above is different: that map lies inside
    // the table.
    for (const int32_t map : { 154, 200, -1 }) {
        EXPECT_STREQ(Warps_MapName(map).full, "Unknown") << map;
        EXPECT_STREQ(Warps_MapName(map).shortName, "Unknown") << map;
    }
}

TEST(WarpTables, DestinationLabels) {
    struct Case {
        int32_t map;
        const char* label;
        int32_t mainMap;
        const char* expected;
    };
    // A map other than the main one puts its short name in front, as with Top. A label that
    // already holds the map's name loses the two-letter world code, or the whole name when the map
    // is the main one, which leaves "Entrance". Map 0x69 keeps its name even as the main map.
    const std::vector<Case> cases = {
        { 0x02, "Outside Zorble's Hut", 0x02, "Outside Zorble's Hut" },
        { 0x0C, "Top", 0x02, "Zikker's Tower - Top" },
        { 0x8C, "QM Tolvar's House - Dorrels", 0, "Tolvar's House - Dorrels" },
        { 0x8C, "Tolvar's House", 0, "Tolvar's House" },
        { 0x90, "JL Battlements - Entrance", 0, "Battlements - Entrance" },
        { 0x90, "JL Battlements - Entrance", 0x90, "Entrance" },
        { 0x69, "50 Note Door", 0x69, "ZM Lobby - 50 Note Door" },
        { 0x8E, "JL Wexer Quimble - 5", 0, "Wexer Quimble - 5" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Warps_DestinationLabel(RowOf(c.map, c.label), c.mainMap), c.expected) << c.label;
    }
    // A short name followed by a blank is taken off too.
    const WarpDestination spaced { 0x0C, 9, "Zikker's Tower Roof" };
    EXPECT_EQ(Warps_DestinationLabel(spaced, 0x0C), "Roof");
    // Map 200 has no entry in the name table, so the label falls back to "Unknown" and still shows
    // the destination.
    const WarpDestination beyond { 200, 1, "Somewhere" };
    EXPECT_EQ(Warps_DestinationLabel(beyond, 0), "Unknown - Somewhere");
}

TEST(WarpTables, EntrancePropLabelsNameTheFirstMatchingDestination) {
    // The prop's values are the entrance number and then x, y and z. Entrance 5 has a destination
    // on map 0x8E, while 4 has none and reads "unnamed".
    EXPECT_EQ(Warps_FormatEntranceProp(0x8E, { 5, 10, -20, 30 }), "Entrance 5 - Back Exit  (10, -20, 30)");
    EXPECT_EQ(Warps_FormatEntranceProp(0x8E, { 4, 0, 0, 0 }), "Entrance 4 - unnamed  (0, 0, 0)");
    // These are the ends of two ranges, 1 to 25 and 91 to 98. The refused numbers below include
    // the neighbour just outside each end.
    for (const int32_t entrance : { 1, 25, 91, 98 }) {
        EXPECT_TRUE(Warps_IsPropEntrance(entrance)) << entrance;
    }
    for (const int32_t entrance : { 0, 26, 90, 99, 128 }) {
        EXPECT_FALSE(Warps_IsPropEntrance(entrance)) << entrance;
    }
}

TEST(WarpTables, TypedCoordinates) {
    // Text after a number and blanks before it are accepted, so "12abc" gives 12.
    const std::optional<Vec3f> parsed = Warps_ParseCoordinates({ "12abc", "  7", "-3.5" });
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->x, 12.0f);
    EXPECT_EQ(parsed->y, 7.0f);
    EXPECT_EQ(parsed->z, -3.5f);
    // One bad field refuses all three. 1e40 reads as a number but is too large for a float, and
    // nan is no usable position.
    const std::vector<std::array<std::string, 3>> refused = {
        { "1e40", "0", "0" }, { "0", "", "0" }, { "0", "0", "abc" }, { "-1e40", "1", "1" }, { "nan", "1", "1" },
    };
    for (const auto& typed : refused) {
        EXPECT_FALSE(Warps_ParseCoordinates(typed).has_value()) << typed[0] << "," << typed[1] << "," << typed[2];
    }
}

class WarpsTabTest : public qztest::GameStateTest {};

TEST_F(WarpsTabTest, CopyThenWarpPlayerMovesThePlayerOnTheGameThread) {
    qztest::FakeGameServices game;
    game.player = { -120.7f, 45.0f, 3010.2f };
    qztest::HeadlessImGui gui;
    ImVec2 copyButton {};
    const auto draw = [&] {
        // A fixed place and size keep the button where the last frame measured it, so the click
        // points stay right.
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(900.0f, 600.0f));
        ImGui::Begin("Warps");
        Warps_DrawPlayerPosition();
        // Takes the corner of the item drawn last, so it must directly follow the call whose last
        // item is the copy button.
        copyButton = ImGui::GetItemRectMin();
        ImGui::End();
    };
    // An ImGui button acts on release by default, so a click takes two frames: one with the button
    // down and one with it up.
    const auto click = [&](ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = true;
        gui.Frame(draw);
        io.MouseDown[0] = false;
        gui.Frame(draw);
    };
    // The first frames measure the button and let ImGui know the window, because it finds the
    // window under the mouse from the previous frame.
    gui.Frame(draw);
    gui.Frame(draw);
    click(ImVec2(copyButton.x + 10.0f, copyButton.y + 10.0f));
    // "Warp Player" lies just left of the copy button.
    click(ImVec2(copyButton.x - 20.0f, copyButton.y + 10.0f));
    EXPECT_EQ(game.player.x, -120.7f) << "the warp waits for the game thread";
    Game_DrainGameThreadTasks();
    // Copying drops the fraction towards zero: -120.7 becomes -120, where rounding would give
    // -121.
    EXPECT_EQ(game.player.x, -120.0f);
    EXPECT_EQ(game.player.y, 45.0f);
    EXPECT_EQ(game.player.z, 3010.0f);
}

TEST_F(WarpsTabTest, TheWholeTabDrawsWithItsPropScanDoneOnTheGameThread) {
    qztest::FakeGameServices game;
    game.map = 0x02;
    qztest::HeadlessImGui gui;
    gui.Frame([] {
        ImGui::Begin("Warps");
        Warps_DrawTab();
        ImGui::End();
    });
    // The first frame asks for the prop scan, this drain runs it, and the second frame draws with
    // its result.
    Game_DrainGameThreadTasks();
    gui.Frame([] {
        ImGui::Begin("Warps");
        Warps_DrawTab();
        ImGui::End();
    });
    // The main map of the first world holds the hut's destination, so its label stands alone.
    EXPECT_EQ(map_level_of(0x02), 1);
    // The label stands alone only when the level's main map is 0x02 itself. With another main map,
    // the short name of map 0x02 would come in front.
    EXPECT_EQ(Warps_DestinationLabel(RowOf(0x02, "Outside Zorble's Hut"), section_level_param2(1)),
              "Outside Zorble's Hut");
}

} // namespace

}  // namespace warps_test
