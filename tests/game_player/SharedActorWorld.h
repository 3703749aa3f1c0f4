#pragma once
// The shared actors that meet the player, without booting the game: the world state
// of GameStateTest, a marker pool, an empty actor array and spawnable list, the delayed
// calls and the map's spawn queue; the player in the normal form at the origin, and
// the seams' current map, movement class and face buttons for the actors to read.
#include "support/GameStateFixture.h"

#include "core2/actor/actor_record.h"

namespace playertest {

class SharedActorWorld : public qztest::GameStateTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    static ActorRecord* Make(const ActorDescriptor* kind, const Vec3f& at = { 0.0f, 0.0f, 0.0f });
    static void PlacePlayer(const Vec3f& at);
    // B pressed this frame (held one frame), or no button held.
    static void PressB();
    static void ReleaseButtons();
};

} // namespace playertest
