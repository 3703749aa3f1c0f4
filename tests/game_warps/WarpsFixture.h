#pragma once
// A test of warps, triggers, map events and demos: the game-state fixture with the
// events these modules raise registered by name, a cube grid whose node props the
// test owns, and frames stepped by the core's frame tick (no game running).
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "support/GameStateFixture.h"

#include <vector>

namespace qztest {

class WarpsTest : public GameStateTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A grid of cubes -1..1 on every axis.
    void Grid();
    // Adds a leading node prop at a position in the grid.
    NodeProp* AddNode(const NodeProp& node);
    // Steps the game's frame count by n frames.
    static void StepFrames(int n);

    static NodeProp Node(int32_t kind, int32_t actorId, Vec3s at = { 0, 0, 0 }, bool active = true);
};

} // namespace qztest
