#pragma once
// A test of the map's cube grid: the game-state fixture with the grid's port events
// registered, a grid built from given bounds, and cube lists filled by hand (heap
// blocks, which the grid frees with its cubes).
#include "core2/world/cubegrid.h"
#include "support/GameStateFixture.h"

#include <vector>

namespace qztest {

class PropGridTest : public GameStateTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A grid of the cubes min..max (cube indexes) for map.
    void Grid(Vec3i min, Vec3i max, int32_t map = 1);
    // The cube at cube index (x, y, z).
    Cube* At(int32_t x, int32_t y, int32_t z);
    // Appends a node prop to the cube; leading ones come first in the list and count
    // towards the cube's split.
    NodeProp* AddNode(Cube* cube, const NodeProp& node, bool leading = false);
    // Appends a static prop (or a marker prop) at the cube.
    Prop* AddProp(Cube* cube, uint16_t flags);

    static NodeProp Spawn(int32_t actorId, Vec3s at, bool active = true);
    static NodeProp PathNode(int32_t own, int32_t next, bool active, Vec3s at = { 0, 0, 0 });
};

// Markers in a grid of one cube (0, 0, 0) with the marker pool, the prop asset classes
// and the prop model cache of a map; the markers made are freed at the end.
class PropMarkerTest : public PropGridTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A collidable marker of the kind with the model id and a cached radius.
    ActorMarker* Marker(Vec3i at, int32_t modelId, bool model, uint32_t cachedRadius = 0, int32_t kind = 1);

    std::vector<ActorMarker*> mMarkers;
};

} // namespace qztest
