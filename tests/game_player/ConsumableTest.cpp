// The consumable pick-ups: what a collection counts and answers, and the actors of map
// 144 that come back after their delay and follow global flags 35-37.
#include "SharedActorWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/collectible.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cube.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

namespace consumable_test {

namespace {

// Sets up the two kinds of pick-up the cases need: an actor wrapped in a prop, and an actor that
// lives in map 144.
class ConsumableTest : public playertest::SharedActorWorld {
  protected:
    // The prop borrows the actor's marker, so it is good only as long as the actor is.
    // PROP_FLAG_MARKER tells it from the zeroed sprite props used below.
    static Prop ActorProp(ActorRecord* actor) {
        Prop prop = {};
        prop.ref.marker = actor->marker;
        prop.flags = PROP_FLAG_MARKER;
        return prop;
    }
    // A map-144 actor after its first update.
    static ActorRecord* Respawning(const ActorDescriptor* kind) {
        // The map is set before the actor is made and updated, so both steps run as in map 144.
        qztest::Seams().currentMap = 144;
        ActorRecord* actor = Make(kind);
        collectible_update(actor);
        return actor;
    }
};

struct KindCase {
    bool (*collect)(Prop*);
    int32_t item;
};

TEST_F(ConsumableTest, EachKindCountsItsItemAndIsTaken) {
    const KindCase cases[] = { { collectible_collect_a, 13 }, { collectible_collect_b, 16 },
                               { collectible_collect_c, 15 } };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.item);
        // A zeroed prop has no marker flag, so this collection involves no actor.
        Prop sprite = {};
        const int32_t before = gamestate_item_get(c.item);
        EXPECT_TRUE(c.collect(&sprite));
        EXPECT_EQ(gamestate_item_get(c.item), before + 1);
    }
}

TEST_F(ConsumableTest, TheFlyingPickUpCountsWithoutAProp) {
    const int32_t before = gamestate_item_get(13);
    EXPECT_TRUE(collectible_collect_a(nullptr));
    EXPECT_EQ(gamestate_item_get(13), before + 1);
}

// Outside map 144 one update brings speed straight to 255, and the collection answers true.
TEST_F(ConsumableTest, AnOrdinaryActorIsTakenAndScaled) {
    ActorRecord* feather = Make(&gSharedKind297);
    collectible_update(feather);
    EXPECT_FLOAT_EQ(feather->scale, 0.56f);
    EXPECT_FLOAT_EQ(feather->speed, 255.0f);
    Prop prop = ActorProp(feather);
    EXPECT_TRUE(collectible_collect_c(&prop));
}

TEST_F(ConsumableTest, InMap144TheFirstKindComesBackAfterTwoSeconds) {
    frametime_set_step(0.05f);
    ActorRecord* egg = Respawning(&gSharedKind82);
    EXPECT_FLOAT_EQ(egg->scale, 1.0f);
    Prop prop = ActorProp(egg);
    // The item is not taken for good here: the answer is false, and the actor waits in state 1,
    // not collidable, until its delay is over.
    EXPECT_FALSE(collectible_collect_a(&prop));
    EXPECT_EQ(actor_state_get(egg), 1);
    EXPECT_FALSE(egg->marker->slotWord & MARKER_COLLIDABLE);
    int32_t frames = 0;
    // The cap of 100 makes a pick-up that never returns fail the count below instead of looping
    // forever.
    while (actor_state_get(egg) == 1 && frames < 100) {
        collectible_update(egg);
        frames++;
    }
    EXPECT_NEAR(frames, 40, 1); // 2.0 s of 0.05 s steps, give or take the float sum
    EXPECT_TRUE(egg->marker->slotWord & MARKER_COLLIDABLE);
    frames = 0;
    // The marker is collidable again before speed is back at 255; these updates are counted from
    // the one after the return.
    while (egg->speed < 255.0f && frames < 100) {
        collectible_update(egg);
        frames++;
    }
    EXPECT_EQ(frames, 32);
}

TEST_F(ConsumableTest, InMap144TheThirdKindShowsOnlyForValuesOneToThree) {
    ActorRecord* feather = Respawning(&gSharedKind297);
    EXPECT_EQ(actor_state_get(feather), 3);
    // Writes 2 into the three bits from flag 35 on. The actor's state follows at its next update,
    // not at the write.
    flags_global_write_bits(35, 2, 3);
    collectible_update(feather);
    EXPECT_EQ(actor_state_get(feather), 2);
    EXPECT_TRUE(feather->marker->slotWord & MARKER_COLLIDABLE);
    // 5 still fits the three bits but lies above 3, so the actor goes back to state 3 and stops
    // colliding.
    flags_global_write_bits(35, 5, 3);
    collectible_update(feather);
    EXPECT_EQ(actor_state_get(feather), 3);
    EXPECT_FALSE(feather->marker->slotWord & MARKER_COLLIDABLE);
}

} // namespace

}  // namespace consumable_test
