#pragma once
// A test of the game's world state: a framework context with its event system,
// every port event registered by name as start-up does, and
// every game-state record (flags, counters, collected pieces, hidden items) reset
// to a new game. Raised flag and item events are recorded.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qztest {

struct FlagEventCopy {
    int32_t flagKind;
    int32_t index;
    int32_t value;
    int32_t count;
    bool operator==(const FlagEventCopy&) const = default;
};

struct ItemEventCopy {
    int32_t item;
    int32_t value;
    bool operator==(const ItemEventCopy&) const = default;
};

class GameStateTest : public testing::Test {
  public:
    // What "OnGameFlagSet" and "OnItemCountChanged" carried, in raise order.
    static std::vector<FlagEventCopy> sFlagEvents;
    static std::vector<ItemEventCopy> sItemEvents;

  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    TempDir mDir;
};

} // namespace qztest
