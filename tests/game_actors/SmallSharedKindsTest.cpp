// The player's shadow and the plain sprite.
#include "ActorFixture.h"

#include "core2/actor_record.h"
#include "core2/ch/playershadow.h"
#include "core2/ch/sharedkinds.h"
#include "core2/flags_bitfield.h"
#include "core2/markers.h"

#include <gtest/gtest.h>

namespace qztest {
namespace {

struct ShadowCase {
    float height;
    float scale;
};

TEST(PlayerShadowTest, TheShadowShrinksWithTheHeightAboveTheFloor) {
    const ShadowCase cases[] = {
        { 0.0f, 0.43f }, { 150.0f, 0.355f }, { 300.0f, 0.28f }, { 1200.0f, 0.28f }, { -40.0f, 0.43f },
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_NEAR(shadow_scale_for_height(c.height), c.scale, 0.00001f);
    }
}

class SmallSharedKindsTest : public ActorTest {};

TEST_F(SmallSharedKindsTest, TheShadowIsNeverCollidable) {
    const Vec3i at = { 0, 0, 0 };
    ActorRecord* shadow = actor_new(&at, 0, &gSharedKind23, 0);
    shadow->marker->slotWord |= MARKER_COLLIDABLE;
    shadow_update(shadow);
    EXPECT_FALSE(shadow->marker->slotWord & MARKER_COLLIDABLE);
}

TEST_F(SmallSharedKindsTest, ThePlainSpriteTakesItsSizeOnceAndLeavesSpecialModes) {
    const Vec3i at = { 0, 0, 0 };
    ActorRecord* sprite = actor_new(&at, 0, &gSharedKind73, 0);
    gSharedKind73.update(sprite);
    EXPECT_FLOAT_EQ(sprite->scale, 0.8f);
    sprite->scale = 1.0f;
    gSharedKind73.update(sprite);
    EXPECT_FLOAT_EQ(sprite->scale, 1.0f);
    EXPECT_EQ(actor_find_by_id(73), sprite);

    flags_global_set_old(2, 1);
    ActorRecord* second = actor_new(&at, 0, &gSharedKind73, 0);
    gSharedKind73.update(second);
    EXPECT_TRUE(actor_removal_pending(second) || actor_find_by_id(73) == sprite);
}

} // namespace
} // namespace qztest
