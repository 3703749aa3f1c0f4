#pragma once
// The dynamic camera alone: the camera fixture with the player answered by the seams
// (at the origin, facing +z, standing on ground 0), 30 frames a second, the world
// active, and a world-kit map's collision loaded on demand.
#include "CameraFixture.h"
#include "support/WorldKit.h"

namespace qztest {

class DynamicCameraTest : public CameraTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the map current (map 31 unless said otherwise) with its collision.
    static void Load(WorldKitMap map, int32_t mapId = 31);
    static void PlacePlayer(const Vec3f& position, float facing = 0.0f, float pitch = 0.0f);
    // The dynamic camera's own position and rotation.
    static void PlaceCamera(const Vec3f& position, const Vec3f& rotation = {});
    static Vec3f CameraPosition();
    static Vec3f CameraRotation();
    // Frames of the per-frame camera update.
    static void Frames(int count);
    // A map with a floor at 0 and a wall along x at z, from y -100 to 1000.
    static WorldKitMap WallAcross(float z);
};

} // namespace qztest
