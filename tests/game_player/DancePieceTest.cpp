// The dancing piece: its commands, the state it follows the player in, and its first
// draw, which it skips.
#include "SharedActorWorld.h"

#include "core2/actor/actor.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/dancepiece.h"
#include "core2/ch/sharedkinds.h"
#include "core2/actor/markers.h"

#include <gtest/gtest.h>

namespace dance_piece_test {

namespace {

class DancePieceTest : public playertest::SharedActorWorld {};

// Command 3 starts following only from waiting; commands 1 and 2 choose the state.
TEST_F(DancePieceTest, CommandThreeActsOnlyWhileWaiting) {
    ActorRecord* piece = Make(&gSharedKind90);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(actor_state_get(piece), 1);
    dance_actor_command(piece, 2);
    EXPECT_EQ(actor_state_get(piece), 3);
    dance_actor_command(piece, 3);
    EXPECT_EQ(actor_state_get(piece), 3);

    ActorRecord* other = Make(&gSharedKind90);
    dance_actor_command(other, 3);
    EXPECT_EQ(actor_state_get(other), 2);
    dance_actor_command(other, 1);
    EXPECT_EQ(actor_state_get(other), 4);
    dance_actor_command(nullptr, 1);
}

// Following: the piece stands where the player stands, facing its way, and is never
// collidable.
TEST_F(DancePieceTest, TheFollowingPieceTakesThePlayersPlace) {
    ActorRecord* piece = Make(&gSharedKind90, { 500.0f, 0.0f, 500.0f });
    PlacePlayer({ 40.0f, 10.0f, -30.0f });
    dance_actor_command(piece, 3);
    dancepiece_update(piece);
    EXPECT_FLOAT_EQ(piece->position.x, 40.0f);
    EXPECT_FLOAT_EQ(piece->position.y, 10.0f);
    EXPECT_FLOAT_EQ(piece->position.z, -30.0f);
    EXPECT_FALSE(piece->marker->slotWord & MARKER_COLLIDABLE);

    // Following the phase only leaves it where it was.
    dance_actor_command(piece, 2);
    PlacePlayer({ 0.0f, 0.0f, 0.0f });
    dancepiece_update(piece);
    EXPECT_FLOAT_EQ(piece->position.x, 40.0f);
}

// The very first draw is skipped and remembered.
TEST_F(DancePieceTest, TheFirstDrawIsSkipped) {
    ActorRecord* piece = Make(&gSharedKind90);
    EXPECT_EQ(piece->optionWord & 0x400u, 0u);
    dancepiece_draw(piece->marker, nullptr, nullptr, nullptr);
    EXPECT_NE(piece->optionWord & 0x400u, 0u);
}

} // namespace

}  // namespace dance_piece_test
