#pragma once
// A published run state for the check tracker to list, the map the game reports as
// current (map_current_id is wrapped for this area), and the tracker's settings put
// back at the end.
#include "port/GameThreadTasks.h"
#include "port/Rando/CheckTrackerList.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qztest {

// The map map_current_id answers in this area.
extern int32_t gTrackerMap;

// The first checks of the table of a kind in a world.
std::vector<int32_t> ChecksOf(int32_t world, RandoItemKind kind, size_t count);

struct TrackedCheck {
    int32_t checkId;
    int32_t itemId;
    int32_t sourceSubId = 0;
    bool obtained = false;
    bool skipped = false;
};

class TrackerTest : public testing::Test {
  protected:
    void SetUp() override { gTrackerMap = 1; }
    void TearDown() override;

    // Makes the run state these shuffled checks, publishes it as the game thread does.
    void Publish(std::initializer_list<TrackedCheck> checks);
    void Publish(const std::vector<TrackedCheck>& checks);
    // Runs what the tracker queued for the game thread.
    static void RunGameThreadTasks() { GameThreadTaskList::Process().Drain(); }

    ContextScope mContext;
};

} // namespace qztest
