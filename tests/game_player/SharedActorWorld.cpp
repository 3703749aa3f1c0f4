/*
 * Builds the world each test runs in, takes it down afterwards, and gives tests helpers to create
 * actors, place the player and set the face buttons. The helpers work on global game state and the
 * seams, so a derived fixture calls its base SetUp first.
 */
#include "SharedActorWorld.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "support/GameLoopHarness.h"

namespace playertest {

void SharedActorWorld::SetUp() {
    GameStateTest::SetUp();
    math_asin_table_init();
    marker_pool_init();
    prop_asset_flags_init();
    spawnqueue_alloc();
    actor_array_init();
    spawnable_init();
    delaycall_init();
    player_transform_set(1);
    PlacePlayer({ 0.0f, 0.0f, 0.0f });
    qztest::Seams().currentMap = 5;
    ReleaseButtons();
}

void SharedActorWorld::TearDown() {
    delaycall_free();
    actor_array_free_all();
    spawnqueue_free();
    prop_system_free();
    marker_pool_free();
    // The base was set up first, so it goes last, after everything built on top of it.
    GameStateTest::TearDown();
}

ActorRecord* SharedActorWorld::Make(const ActorDescriptor* kind, const Vec3f& at) {
    // The casts drop the fraction toward zero: 10.9 spawns at 10 and -0.5 at 0.
    const Vec3i position = { static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), static_cast<int32_t>(at.z) };
    return actor_new(&position, 0, kind, 0);
}

void SharedActorWorld::PlacePlayer(const Vec3f& at) {
    player_pos_and_prev_set(&at);
}

void SharedActorWorld::PressB() {
    // The 1 stays until a test overwrites it, so further updates still read a fresh press.
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 1, 0, 0, 0, 0 };
}

void SharedActorWorld::ReleaseButtons() {
    qztest::Seams().faceButtons = std::array<int32_t, 6> {};
}

} // namespace playertest
