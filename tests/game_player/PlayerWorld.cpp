/*
 * Gives each test a known player and ground probe without a running game loop. SetUp resets the
 * shared modules and creates a probe, Load swaps in a map, and Frame advances the player by one
 * step of 1/30 s. The state lives in those modules and not in the fixture, so TearDown has to
 * release it for the next test.
 */
#include "PlayerWorld.h"

#include "core1/math_trig.h"
#include "core2/ch/collisionproviders.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/map/mapmodel.h"
#include "core2/zv/physics.h"
#include "support/GameLoopHarness.h"

#include <utility>

namespace playertest {

void PlayerWorldTest::SetUp() {
    math_asin_table_init();
    frametime_reset();
    frametime_set_step(1.0f / 30.0f);
    heading_reset();
    player_motion_reset();
    player_pos_clear();
    surface_grip_overrides_clear();
    collision_providers_reset();
    groundprobe_create();
}

void PlayerWorldTest::TearDown() {
    groundprobe_free();
    mapmodel_free();
    collision_providers_reset();
}

void PlayerWorldTest::Load(qztest::WorldKitMap map, int32_t mapId) {
    mapmodel_free();
    collision_providers_reset();
    groundprobe_create();
    // The map id and its kit must both be in the seams before mapmodel_load, which takes no
    // argument to name the map.
    qztest::Seams().currentMap = mapId;
    qztest::Seams().kitMaps[mapId] = std::make_shared<qztest::WorldKitMap>(std::move(map));
    mapmodel_load();
}

void PlayerWorldTest::Place(const Vec3f& position) {
    player_pos_and_prev_set(&position);
}

void PlayerWorldTest::Frame() {
    player_motion_integrate();
    player_pos_offset_apply();
    groundprobe_update();
    player_pos_frame_end();
}

void PlayerWorldTest::Frames(int count) {
    for (int i = 0; i < count; i++) {
        Frame();
    }
}

Vec3f PlayerWorldTest::Position() const {
    Vec3f p;
    player_pos_get_raw(&p);
    return p;
}

} // namespace playertest
