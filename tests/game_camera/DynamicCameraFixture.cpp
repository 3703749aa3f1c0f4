/*
 * Sets up the world the dynamic camera tests run in and wraps the camera's pointer-based calls.
 * The player and the maps are answered by the shared Seams, so placing the player or loading a map
 * changes what the camera code reads next. The base set-up runs first and the base tear-down last,
 * around the map's own lifetime.
 */
#include "DynamicCameraFixture.h"

#include "core2/ch/collisionproviders.h"
#include "core2/state/frametime.h"
#include "core2/map/mapmodel.h"
#include "core2/nc/camera.h"
#include "support/GameLoopHarness.h"

#include <memory>
#include <utility>

namespace qztest {

void DynamicCameraTest::SetUp() {
    CameraTest::SetUp();
    frametime_set_retraces(2);
    collision_providers_reset();
    PlacePlayer({ 0, 0, 0 });
    Seams().playerGround = 0.0f;
    camera_set_world_state(3, 2);
}

void DynamicCameraTest::TearDown() {
    mapmodel_free();
    collision_providers_reset();
    CameraTest::TearDown();
}

void DynamicCameraTest::Load(WorldKitMap map, int32_t mapId) {
    // The old model goes before the map number changes, and the new kit map is registered before
    // mapmodel_load asks for it.
    mapmodel_free();
    collision_providers_reset();
    Seams().currentMap = mapId;
    Seams().kitMaps[mapId] = std::make_shared<WorldKitMap>(std::move(map));
    mapmodel_load();
}

void DynamicCameraTest::PlacePlayer(const Vec3f& position, float facing, float pitch) {
    Seams().playerPosition = position;
    Seams().playerRotation = Vec3f { pitch, facing, 0.0f };
}

void DynamicCameraTest::PlaceCamera(const Vec3f& position, const Vec3f& rotation) {
    camera_position_set(&position);
    camera_rotation_set(&rotation);
}

Vec3f DynamicCameraTest::CameraPosition() {
    Vec3f v;
    camera_position_get(&v);
    return v;
}

Vec3f DynamicCameraTest::CameraRotation() {
    Vec3f v;
    camera_rotation_get(&v);
    return v;
}

void DynamicCameraTest::Frames(int count) {
    for (int i = 0; i < count; i++) {
        camera_update_late();
    }
}

WorldKitMap DynamicCameraTest::WallAcross(float z) {
    WorldKitMap map = WorldKitMap::Flat();
    map.Wall(-2000, z, 2000, z, -100, 1000);
    return map;
}

} // namespace qztest
