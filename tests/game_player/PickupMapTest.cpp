// The bonus pieces placed on map 2, numbered by their height alone.
#include "SharedActorWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/ch/pickup.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/shared_actors.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

namespace pickup_map_test {

namespace {

class PickupMapTest : public playertest::SharedActorWorld {
  protected:
    // The spawning flag is up only while the piece is made, which marks it as placed by the map.
    // The update must run before the id is read.
    static ActorRecord* Placed(float height) {
        actor_spawning_flag_set(true);
        ActorRecord* piece = Make(&gSharedKind71, { 0.0f, height, 0.0f });
        actor_spawning_flag_set(false);
        pickup_update(piece);
        return piece;
    }
};

TEST_F(PickupMapTest, OnMapTwoAPlacedPieceAbove2500IsPieceTwoElsePieceOne) {
    // Set before the pieces are made. They differ in height alone, one on each side of 2500.
    qztest::Seams().currentMap = 2;
    EXPECT_EQ(item_get_id(Placed(2600.0f)), 2);
    EXPECT_EQ(item_get_id(Placed(2400.0f)), 1);
}

} // namespace

}  // namespace pickup_map_test
