#pragma once
// A world-kit map with the player (PlayerMap.h) and an actor array beside it: the marker
// pool, the spawn queue and the delayed calls, all freed with the test.
#include "PlayerMap.h"

#include "core2/actor/actor_record.h"

namespace playertest {

class MapActorsTest : public PlayerMapTest {
  public:
    // A plain actor to carry or be held by, at the point.
    static ActorRecord* MakeProp(const Vec3f& at);
    // The dancing piece (kind 90) made spawnable; entering a map empties the list.
    static void RegisterDancingPiece();

  protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace playertest
