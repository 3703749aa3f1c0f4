// Small kinds: the look of the Plinket 46 objects on their first update, and the small
// item's size.
#include "ActorFixture.h"

#include "core2/markers.h"
#include "core2/plinketscore.h"
#include "core2/shared_actors.h"

#include <gtest/gtest.h>

namespace qztest {
namespace {

constexpr uint16_t kPropFlagCollected = 0x1000;

class SmallKindsTest : public ActorTest {};

TEST_F(SmallKindsTest, ThePieceObjectsShowTheCollectedLookOnceThePieceIsTaken) {
    puzzlepiece_set(46, 1);
    ActorRecord* actor = Spawn(826);
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    actor->animWord = 0xFFFF;
    piece46_marker_update(actor);
    EXPECT_EQ(actor->animWord, 0xFC00u);
    EXPECT_FALSE(actor->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_TRUE(actor->marker->prop->flags & kPropFlagCollected);
    // Only the first update sets the look.
    actor->animWord = 0xFFFF;
    piece46_marker_update(actor);
    EXPECT_EQ(actor->animWord, 0xFFFFu);
}

TEST_F(SmallKindsTest, ThePieceObjectsShowThePlainLookWhileThePieceIsMissing) {
    ActorRecord* actor = Spawn(827);
    actor->marker->prop->flags |= kPropFlagCollected;
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    actor->animWord = 0xFFFE;
    piece46_marker_update(actor);
    EXPECT_EQ(actor->animWord, 0xFC01u);
    EXPECT_FALSE(actor->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_FALSE(actor->marker->prop->flags & kPropFlagCollected);
}

TEST_F(SmallKindsTest, TheSmallItemKeepsThreeSeventhsOfItsSize) {
    ActorRecord* actor = Spawn(81);
    actor->scale = 1.0f;
    small_item_update(actor);
    EXPECT_FLOAT_EQ(actor->scale, 0.42857143f);
}

} // namespace
} // namespace qztest
