/*
 * Turns a short list of checks into the run state the tracker lists, and undoes it after each
 * test. ChecksOf picks ids out of the check table, Publish swaps the whole run state for the
 * checks it is given and then publishes it, and TearDown empties that state, clears the settings
 * and resets the map number that the wrapped map_current_id returns.
 */
#include "TrackerFixture.h"

#include "port/Rando/RandoItems.h"

#include <cstdint>

namespace qztest {

int32_t gTrackerMap = 1;

} // namespace qztest

extern "C" int32_t __wrap_map_current_id(void) {
    return qztest::gTrackerMap;
}

namespace qztest {

std::vector<int32_t> ChecksOf(int32_t world, RandoItemKind kind, size_t count) {
    std::vector<int32_t> ids;
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.level == world && check.kind == kind && ids.size() < count) {
            ids.push_back(check.id);
        }
    }
    // Too few matches fail the test without ending it, so the list handed back can be shorter than
    // asked for.
    EXPECT_EQ(ids.size(), count) << "world " << world << " kind " << kind;
    return ids;
}

void TrackerTest::Publish(std::initializer_list<TrackedCheck> checks) {
    Publish(std::vector<TrackedCheck>(checks));
}

void TrackerTest::Publish(const std::vector<TrackedCheck>& checks) {
    std::vector<RandoCheckState>& run = Rando_RunState();
    // A second call replaces the first one's checks instead of adding to them.
    run.clear();
    for (const TrackedCheck& check : checks) {
        RandoCheckState state {};
        state.name = Rando_GetCheck(check.checkId).name;
        state.checkId = check.checkId;
        state.itemId = check.itemId;
        state.sourceCheckId = check.checkId;
        state.sourceSubId = check.sourceSubId;
        state.shuffled = true;
        state.obtained = check.obtained;
        state.skipped = check.skipped;
        run.push_back(state);
    }
    Rando_PublishRunState();
}

void TrackerTest::TearDown() {
    // Drained before the cleanup, so that tasks the test left queued still meet its own run state
    // and settings.
    RunGameThreadTasks();
    CheckTracker_ClearToggles();
    Rando_RunState().clear();
    Rando_PublishRunState();
    for (const char* key :
         { "gOpenWindows.CheckTracker", "gOpenWindows.CheckTrackerSettings", "gRando.CheckTracker.ShowCurrentLevel",
           "gRando.CheckTracker.ShowLogic", "gRando.CheckTracker.HideCompletedWorld",
           "gRando.CheckTracker.HideCollected", "gRando.CheckTracker.HideSkipped",
           "gRando.CheckTracker.ShowCollectedChecks", "gRando.CheckTracker.ShowWorldChecks",
           "gRando.CheckTracker.SeparateCollectedChecks", "gRando.CheckTracker.Floating" }) {
        CVarClear(key);
    }
    gTrackerMap = 1;
}

} // namespace qztest
