#pragma once
// A map's actor framework without the game loop: the game state of GameStateTest, the
// actor events registered by name, a marker pool, an empty actor array and spawnable
// list and the map's spawn queue. Test kinds count their updates and removals.
#include "core2/actor/actor_array.h"
#include "support/GameStateFixture.h"

#include <map>
#include <vector>

namespace qztest {

class ActorTest : public GameStateTest {
  public:
    // Updates per actor id of the test kinds, in call order; frees by actor id.
    static std::vector<int32_t> sUpdates;
    static std::vector<int32_t> sFrees;
    // "OnActorTick" and "OnActorDestroy" as the actor ids they carried.
    static std::vector<int32_t> sTicks;
    static std::vector<int32_t> sDestroys;

  protected:
    void SetUp() override;
    void TearDown() override;

    // A kind with the actor id whose update records itself; the descriptor lives as
    // long as the test.
    const ActorDescriptor* Kind(int32_t actorId, uint16_t updateRadius = 0);
    ActorRecord* Spawn(int32_t actorId, Vec3i at = { 0, 0, 0 }, uint32_t flags = 0);

  private:
    std::map<int32_t, ActorDescriptor> mKinds;
};

} // namespace qztest
