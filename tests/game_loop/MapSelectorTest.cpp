// The draw selectors the map model sets before it draws each map: every per-map rule
// in one table, with the state each rule reads set between the map change and the
// drawn frame.
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace map_selector_test {

namespace {

using qztest::SeamLog;
using Calls = std::vector<std::string>;

struct SelectorCase {
    const char* name;
    int32_t map;
    // Sets the state the rule reads, on the game thread after the map has loaded.
    std::function<void()> state;
    // The selectors set, opaque model then translucent, as "(selector, value)".
    std::vector<const char*> selectors;
};

Calls SelectorCalls(const std::vector<const char*>& selectors) {
    Calls calls;
    for (const char* selector : selectors) {
        calls.push_back(std::string("model_draw_selector_set") + selector);
    }
    return calls;
}

void Nothing() {}

const std::vector<SelectorCase> kCases {
    // Maps whose opaque model is 5327 start with selector 1 off and 2 on.
    { "OpaqueModel5327", 1, Nothing, { "(1, 0)", "(2, 1)" } },
    { "OpaqueModel5327OnMap148", 148, Nothing, { "(1, 0)", "(2, 1)" } },
    { "Map14", 14, Nothing, { "(1, 1)", "(5, 1)" } },
    { "Map124", 124, Nothing, { "(5, 1)" } },
    { "Map137", 137, Nothing, { "(5, 1)" } },
    { "Map138", 138, Nothing, { "(5, 1)" } },
    { "Map140", 140, Nothing, { "(5, 1)" } },
    { "Map145", 145, Nothing, { "(5, 1)" } },
    { "Map18Untouched", 18, Nothing, { "(1, 0)", "(2, 1)", "(5, 0)" } },
    { "Map18FlagAndPieceSet", 18,
      [] {
          flags_level_set(6, 1);
          puzzlepiece_set(66, 1);
      },
      { "(1, 1)", "(2, 0)", "(5, 1)" } },
    { "Map20OtherMovement", 20, Nothing, { "(5, 0)" } },
    // The first-person look (player flag 23) is movement class 4.
    { "Map20MovementClass4", 20, [] { player_flag_set(23); }, { "(5, 1)" } },
    // Map 29 sets selector 1 for its translucent model too.
    { "Map29WithoutActor401", 29, Nothing, { "(1, 1)", "(1, 1)" } },
    { "Map29WithActor401", 29, [] { qztest::Seams().presentActors = { 401 }; }, { "(1, 0)", "(1, 0)" } },
    { "Map48", 48, Nothing, { "(1, 4)", "(5, 4)" } },
    { "Map71", 71, Nothing, { "(1, 2)", "(5, 2)" } },
    { "Map72", 72, Nothing, { "(1, 3)", "(5, 3)" } },
    { "Map74", 74, Nothing, { "(1, 5)", "(5, 5)" } },
    { "Map75", 75, Nothing, { "(1, 6)", "(5, 6)" } },
    { "Map76", 76, Nothing, { "(1, 7)", "(5, 7)" } },
    { "Map77", 77, Nothing, { "(1, 8)", "(5, 8)" } },
    { "Map94", 94, Nothing, { "(1, 1)", "(2, 0)" } },
    { "Map96", 96, Nothing, { "(1, 1)", "(2, 0)" } },
    { "Map97", 97, Nothing, { "(1, 0)", "(2, 1)" } },
    { "Map123", 123, Nothing, { "(4, 0)", "(5, 0)", "(6, 0)" } },
    { "Map129", 129, Nothing, { "(4, 0)", "(5, 0)", "(6, 0)" } },
    { "Map130", 130, Nothing, { "(4, 1)", "(5, 1)", "(6, 1)" } },
    { "Map132", 132, Nothing, { "(4, 1)", "(5, 1)", "(6, 1)" } },
    { "Map136WithoutMapFlag0", 136, Nothing, { "(1, 0)", "(2, 1)" } },
    { "Map136WithMapFlag0", 136, [] { flags_map_set(0, 1); }, { "(1, 0)", "(2, 1)", "(1, 1)", "(2, 0)" } },
    { "Map147Incomplete", 147, Nothing, { "(4, 1)", "(5, 1)", "(6, 0)" } },
    { "Map147HubPicture10", 147, [] { qztest::Seams().completeHubPictures = { 10 }; }, { "(4, 1)", "(5, 1)", "(6, 1)" } },
    { "Map147ProgressFlag226", 147, [] { flags_progress_set(226, 1); }, { "(4, 1)", "(5, 1)", "(6, 1)" } },
    { "Map147GlobalFlag193", 147, [] { flags_global_set(193, 1); }, { "(4, 1)", "(5, 1)", "(6, 1)" } },
    // Maps without a rule set nothing.
    { "Map31", 31, Nothing, {} },
    { "Map143", 143, Nothing, {} },
};

class MapSelectorTest : public testing::TestWithParam<SelectorCase> {
  protected:
    qztest::GameLoopHarness game;
};

TEST_P(MapSelectorTest, TheMapsRuleSetsItsSelectors) {
    const SelectorCase& c = GetParam();
    game.Boot();
    game.OnGameThread([&] { gameloop_map_change_request(c.map, 0, 0); });
    ASSERT_TRUE(game.RunTurns(1));
    ASSERT_EQ(map_current_id(), c.map);
    game.OnGameThread(c.state);
    ASSERT_TRUE(game.RunTurns(1));
    SeamLog::Clear();
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_THAT(SeamLog::Calls({ "model_draw_selector_set" }), testing::ElementsAreArray(SelectorCalls(c.selectors)));
}

INSTANTIATE_TEST_SUITE_P(Maps, MapSelectorTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SelectorCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace map_selector_test
