// The player's shadow and the plain sprite.
#include "ActorFixture.h"

#include "core2/actor/actor_record.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/pathdropper.h"
#include "core2/ch/playershadow.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/sparklespurt.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"

#include <gtest/gtest.h>

namespace qztest {
namespace small_shared_kinds_test {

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

class SmallSharedKindsTest : public ActorTest {
  protected:
    void TearDown() override {
        frametime_reset();
        ActorTest::TearDown();
    }
    ActorRecord* New(const ActorDescriptor& kind, Vec3i at = { 0, 0, 0 }) {
        return actor_new(&at, 0, &kind, 0);
    }
    // Registers the kind so that spawns by actor id find it.
    void Register(const ActorDescriptor& kind) { spawnable_register(&kind, actor_new, 0); }
};

// Live actors of the id that are not waiting for removal.
int32_t LiveCount(int32_t actorId) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        count += actor_id_of(actor) == actorId && !actor_removal_pending(actor) ? 1 : 0;
    }
    return count;
}

TEST_F(SmallSharedKindsTest, TheShadowStaysBetweenThePlayerAndTheCameraAndIsNeverCollidable) {
    const Vec3i at = { 0, 0, 0 };
    ActorRecord* shadow = actor_new(&at, 0, &gSharedKind23, 0);
    shadow->marker->slotWord |= MARKER_COLLIDABLE;
    // The player stands at the origin; the shadow's marker sits 180 toward the camera.
    viewport_position_set_xyz(0.0f, 600.0f, 800.0f);
    shadow_update(shadow);
    EXPECT_FALSE(shadow->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_NEAR(shadow->position.x, 0.0f, 0.001f);
    EXPECT_NEAR(shadow->position.y, 108.0f, 0.01f);
    EXPECT_NEAR(shadow->position.z, 144.0f, 0.01f);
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
    gSharedKind73.update(actor_new(&at, 0, &gSharedKind73, 0));
    EXPECT_EQ(LiveCount(73), 1);
}

TEST_F(SmallSharedKindsTest, ASpurtIsQueuedBesideThePlayerAndHopsUp) {
    Register(gSharedKind511);
    Register(gSharedKind512);
    spawnqueue_allow();
    fxactor_spawn_near_player(true);
    EXPECT_EQ(actor_find_by_id(512), nullptr);
    spawnqueue_run();
    ActorRecord* spurt = actor_find_by_id(512);
    ASSERT_NE(spurt, nullptr);
    EXPECT_FLOAT_EQ(spurt->scale, 0.45f);
    EXPECT_FLOAT_EQ(spurt->speed, 22.0f);
    EXPECT_FLOAT_EQ(spurt->kindFloat, 1.2f);
    EXPECT_EQ(actor_find_by_id(511), nullptr);

    const float y = spurt->position.y;
    spurt_update(spurt);
    // 48 less one update's 3.5.
    EXPECT_FLOAT_EQ(spurt->position.y, y + 44.5f);
    EXPECT_EQ(actor_alpha_get(spurt), 255u);
}

TEST_F(SmallSharedKindsTest, ASpurtFadesOverItsLastMomentsAndGoes) {
    frametime_set_step(0.05f);
    ActorRecord* spurt = New(gSharedKind511);
    spurt->kindFloat = 0.2f;
    spurt_update(spurt);
    EXPECT_NEAR(static_cast<float>(actor_alpha_get(spurt)), 127.5f, 1.0f);
    EXPECT_FALSE(actor_removal_pending(spurt));
    spurt->kindFloat = 0.04f;
    spurt_update(spurt);
    EXPECT_EQ(LiveCount(511), 0);
}

struct DropCase {
    const char* name;
    Vec3i at;
    int32_t queued;
};

TEST_F(SmallSharedKindsTest, TheDropperDropsAtItsWaitOnlyNearThePlayer) {
    const DropCase cases[] = { { "near", { 100, 0, 0 }, 1 }, { "far", { 1950, 0, 0 }, 0 } };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        spawnqueue_clear();
        ActorRecord* dropper = New(gSharedKind230, c.at);
        actor_path_index_set(dropper, -1);
        ASSERT_EQ(actor_state_get(dropper), 2);
        dropper->pathWait = 1.0f;
        dropper_update(dropper);
        ASSERT_EQ(actor_state_get(dropper), 4);
        EXPECT_EQ(spawnqueue_count(), 0);
        // The drop animation passes 0.6.
        anim_controller_prev_phase_set(dropper->animator, 0.55f);
        anim_controller_phase_set(dropper->animator, 0.65f);
        dropper_update(dropper);
        EXPECT_EQ(spawnqueue_count(), c.queued);
        // The wait over, it walks again.
        dropper->pathWait = 0.0f;
        dropper_update(dropper);
        EXPECT_EQ(actor_state_get(dropper), 2);
    }
}

} // namespace

}  // namespace small_shared_kinds_test
} // namespace qztest
