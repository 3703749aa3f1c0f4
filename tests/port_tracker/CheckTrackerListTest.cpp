// The tracker's list as plain functions over a published run state: totals, world
// headers and filters, row texts and colours, and skipped marks toggled by the player.
#include "TrackerFixture.h"

#include "port/GameStatus.h"
#include "port/Rando/CheckTrackerColors.h"
#include "port/Rando/RandoItems.h"
#include "port/UI/UIWidgets.h"

namespace check_tracker_list_test {

namespace {

using qztest::ChecksOf;
using qztest::TrackedCheck;
using CheckTrackerList = qztest::TrackerTest;

// Ten shuffled checks over worlds 1 and 2: two obtained and one skipped in world 1.
std::vector<TrackedCheck> TenChecks() {
    // The totals in the tests rest on these counts: 4 checks in world 1 and 6 in world 2 make the
    // 10 of "3 of 10".
    const std::vector<int32_t> world1 = ChecksOf(1, RIK_NOTE, 4);
    const std::vector<int32_t> world2 = ChecksOf(2, RIK_NOTE, 6);
    std::vector<TrackedCheck> checks;
    for (size_t i = 0; i < world1.size(); i++) {
        // Indices 0 and 1 are obtained, index 2 is skipped and index 3 stays open, so world 1
        // counts 3 done of 4. The toggle test relies on the skipped check sitting at index 2.
        checks.push_back({ world1[i], RI_MUSIC_NOTE, 0, i < 2, i == 2 });
    }
    for (const int32_t id : world2) {
        // The fields left out take their defaults, which leaves these checks neither obtained nor
        // skipped, hence 0 done of 6.
        checks.push_back({ id, RI_MUSIC_NOTE });
    }
    return checks;
}

TEST_F(CheckTrackerList, TotalsCountObtainedOrSkippedOverShuffled) {
    Publish(TenChecks());
    const auto entries = CheckTracker_Entries();
    EXPECT_EQ(CheckTracker_TotalText(CheckTracker_Count(entries)), "Checks: 3 of 10");
    const CheckTrackerCount world1 = CheckTracker_WorldCount(entries, 1);
    EXPECT_EQ(world1.done, 3);
    EXPECT_EQ(world1.shuffled, 4);
    const CheckTrackerCount world2 = CheckTracker_WorldCount(entries, 2);
    EXPECT_EQ(world2.done, 0);
    EXPECT_EQ(world2.shuffled, 6);
}

TEST_F(CheckTrackerList, WorldHeaderAddsTheWorldCountWhenAsked) {
    CheckTrackerFilter filter;
    const std::string name = GameStatus_GetLevelName(1);
    // The count is handed in directly, so the header text is tested without any published run
    // state.
    EXPECT_EQ(CheckTracker_WorldHeader(filter, 1, { 1, 4 }), name);
    filter.showWorldChecks = true;
    EXPECT_EQ(CheckTracker_WorldHeader(filter, 1, { 1, 4 }), name + " 1 / 4");
}

TEST_F(CheckTrackerList, WorldFilters) {
    const struct {
        bool currentOnly;
        bool hideCompleted;
        int32_t world;
        CheckTrackerCount count;
        bool shown;
    } cases[] = {
        { false, false, 3, { 4, 4 }, true },  // completed, but completed worlds show
        { false, true, 3, { 4, 4 }, false },  // completed and hidden
        { false, true, 3, { 3, 4 }, true },   // one left
        { true, false, 3, { 0, 4 }, false },  // not the current map's world
        { true, false, 1, { 0, 4 }, true },   // the current map's world
    };
    for (const auto& c : cases) {
        CheckTrackerFilter filter;
        filter.showCurrentLevel = c.currentOnly;
        filter.hideCompletedWorld = c.hideCompleted;
        // The current world is 1 in every case, yet it matters only when currentOnly is set: the
        // first case shows world 3 all the same.
        filter.currentLevel = 1;
        EXPECT_EQ(CheckTracker_WorldShown(filter, c.world, c.count), c.shown) << c.world;
    }
}

TEST_F(CheckTrackerList, AWorldWhoseChecksAreAllSkippedIsHiddenAsCompleted) {
    std::vector<TrackedCheck> checks;
    for (const int32_t id : ChecksOf(3, RIK_NOTE, 3)) {
        checks.push_back({ id, RI_MUSIC_NOTE, 0, false, true });
    }
    Publish(checks);
    // Set through the stored setting rather than on the filter, so the path from variable to
    // filter is covered too. The three skipped checks count as 3 done of 3, which makes the world
    // complete.
    CVarSetInteger("gRando.CheckTracker.HideCompletedWorld", 1);
    const CheckTrackerFilter filter = CheckTracker_ReadFilter(1);
    const auto entries = CheckTracker_Entries();
    EXPECT_FALSE(CheckTracker_WorldShown(filter, 3, CheckTracker_WorldCount(entries, 3)));
}

TEST_F(CheckTrackerList, RowFilters) {
    CheckTrackerFilter filter;
    filter.hideCollected = true;
    RandoCheckState obtained {};
    obtained.obtained = true;
    RandoCheckState skipped {};
    skipped.skipped = true;
    EXPECT_FALSE(CheckTracker_RowShown(filter, obtained));
    EXPECT_TRUE(CheckTracker_RowShown(filter, skipped));
    // Starts from a fresh filter, because hideCollected left on would still hide the obtained row
    // expected below.
    filter = {};
    filter.hideSkipped = true;
    EXPECT_TRUE(CheckTracker_RowShown(filter, obtained));
    EXPECT_FALSE(CheckTracker_RowShown(filter, skipped));
}

// Obtained wins over skipped, as the fourth case shows with both flags set. An obtained molehill
// is named after the ability its sourceSubId selects, here 1 for Beak Bomb, and not after the
// item. A row that is neither obtained nor skipped has no text.
TEST_F(CheckTrackerList, RowTextsNameTheLearnedAbilityTheItemOrTheSkip) {
    const int32_t molehill = ChecksOf(1, RIK_MOLEHILL, 1).at(0);
    const int32_t note = ChecksOf(1, RIK_NOTE, 1).at(0);
    const struct {
        int32_t checkId;
        int32_t itemId;
        int32_t sourceSubId;
        bool obtained;
        bool skipped;
        const char* text;
    } cases[] = {
        { molehill, RI_MOLEHILL, 1, true, false, "(Beak Bomb)" },
        { molehill, RI_MOLEHILL, 1, false, true, "(Skipped)" },
        { molehill, RI_MOLEHILL, 1, false, false, "" },
        { note, RI_PLINKET, 0, true, true, "(Plinket)" },
        { note, RI_MUSIC_NOTE, 0, false, true, "(Skipped)" },
    };
    for (const auto& c : cases) {
        RandoCheckState entry {};
        entry.checkId = c.checkId;
        entry.itemId = c.itemId;
        entry.sourceSubId = c.sourceSubId;
        entry.obtained = c.obtained;
        entry.skipped = c.skipped;
        EXPECT_EQ(CheckTracker_RowItemText(entry), c.text) << c.checkId << " " << c.itemId;
    }
    // Ties the literal "(Plinket)" above to the item table, so a renamed item is noticed here as
    // well.
    EXPECT_EQ(std::string(Rando_GetItem(RI_PLINKET).displayName), "Plinket");
}

TEST_F(CheckTrackerList, RowNamesAreTheHumanisedCheckNames) {
    const int32_t note = ChecksOf(1, RIK_NOTE, 1).at(0);
    // Bound as a reference and not copied, because the last check compares addresses: a second
    // call must hand back the very same string.
    const std::string& name = CheckTracker_RowName(note);
    EXPECT_EQ(name.find("RC_"), std::string::npos);
    EXPECT_EQ(name.find('_'), std::string::npos);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(&CheckTracker_RowName(note), &name) << "computed once";
}

// The name colour is settled in order: obtained gives the collected colour, then an unreachable
// check with logic shown gives the logic colour, then skipped, then white. So a skipped,
// unreachable row with logic shown has a logic-coloured name but a skipped-coloured item. The item
// colour ignores logic: obtained, then skipped, then indigo.
TEST_F(CheckTrackerList, RowColours) {
    const ImVec4 white = UIWidgets::ThemeColors().at(ThemeColorId::White);
    const ImVec4 indigo = UIWidgets::ThemeColors().at(ThemeColorId::Indigo);
    const ImVec4 collected = CheckTracker_Color(kCheckTrackerCollectedColor);
    const ImVec4 item = CheckTracker_Color(kCheckTrackerItemColor);
    const ImVec4 skippedColor = CheckTracker_Color(kCheckTrackerSkippedColor);
    const ImVec4 logic = CheckTracker_Color(kCheckTrackerLogicColor);
    EXPECT_FLOAT_EQ(collected.x, 100.0f / 255.0f);
    const struct {
        bool obtained;
        bool skipped;
        bool showLogic;
        bool reachable;
        ImVec4 name;
        ImVec4 item;
    } cases[] = {
        { false, false, false, false, white, indigo },     { true, false, false, false, collected, item },
        { false, true, false, false, skippedColor, skippedColor }, { false, false, true, false, logic, indigo },
        { false, false, true, true, white, indigo },      { false, true, true, false, logic, skippedColor },
        { true, false, true, false, collected, item },
    };
    for (const auto& c : cases) {
        CheckTrackerFilter filter;
        filter.showLogic = c.showLogic;
        RandoCheckState entry {};
        entry.obtained = c.obtained;
        entry.skipped = c.skipped;
        const CheckTrackerRowColors colors =
            CheckTracker_RowColors(CheckTracker_ReadPalette(), filter, entry, c.reachable);
        // Exact float comparison works because both sides are looked up from the same colours and
        // nothing is calculated on the way.
        const auto same = [](ImVec4 a, ImVec4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
        EXPECT_TRUE(same(colors.name, c.name)) << c.obtained << c.skipped << c.showLogic << c.reachable;
        EXPECT_TRUE(same(colors.item, c.item)) << c.obtained << c.skipped << c.showLogic << c.reachable;
    }
}

TEST_F(CheckTrackerList, ASetColourReplacesTheDefault) {
    // Colours are set as bytes and read back as fractions, so a red of 10 becomes 10 / 255, about
    // 0.039.
    CVarSetColor("gRando.CheckTracker.SkippedColor.Value", { 10, 20, 30, 255 });
    EXPECT_FLOAT_EQ(CheckTracker_Color(kCheckTrackerSkippedColor).x, 10.0f / 255.0f);
    // Clearing brings back the default, whose red is 1.0, and also keeps the override from
    // reaching later tests.
    CVarClear("gRando.CheckTracker.SkippedColor.Value");
    EXPECT_FLOAT_EQ(CheckTracker_Color(kCheckTrackerSkippedColor).x, 1.0f);
}

TEST_F(CheckTrackerList, TogglingASkippedRowClearsItAndTheTotalsChangeAtOnce) {
    Publish(TenChecks());
    std::vector<RandoCheckState> entries = CheckTracker_Entries();
    // A copy, since the entries vector is replaced below and a reference into it would dangle.
    const RandoCheckState skipped = entries.at(2);
    ASSERT_TRUE(skipped.skipped);

    CheckTracker_ToggleSkipped(skipped);
    entries = CheckTracker_Entries();
    EXPECT_FALSE(entries.at(2).skipped) << "shown before the game thread's turn";
    EXPECT_EQ(CheckTracker_TotalText(CheckTracker_Count(entries)), "Checks: 2 of 10");
    // The toggle is still pending: the tracker's entries already show it, while the published run
    // state keeps the old mark until the game thread has run.
    EXPECT_TRUE(Rando_PublishedRunState()->at(2).skipped);

    RunGameThreadTasks();
    EXPECT_FALSE(Rando_RunState().at(2).skipped) << "the run state the save keeps";
    EXPECT_FALSE(Rando_PublishedRunState()->at(2).skipped);
    // Read again after the game thread's turn, because a pending toggle applied a second time on
    // top of the updated state would bring back the mark and the total of 3.
    entries = CheckTracker_Entries();
    EXPECT_EQ(CheckTracker_TotalText(CheckTracker_Count(entries)), "Checks: 2 of 10");

    // Toggles the other way with a freshly read entry, as the older copy still says skipped.
    CheckTracker_ToggleSkipped(entries.at(2));
    EXPECT_TRUE(CheckTracker_Entries().at(2).skipped);
    RunGameThreadTasks();
    EXPECT_TRUE(Rando_RunState().at(2).skipped);
    EXPECT_EQ(CheckTracker_TotalText(CheckTracker_Count(CheckTracker_Entries())), "Checks: 3 of 10");
}

} // namespace

}  // namespace check_tracker_list_test
