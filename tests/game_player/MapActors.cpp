/*
 * Wraps the player map's set-up and tear-down in those of the actor systems, so that a test can
 * create actors beside the player.
 */
#include "MapActors.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"

namespace playertest {

namespace {

const ActorDescriptor kPropKind = { 0x7E, 0x3F0, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };

} // namespace

void MapActorsTest::SetUp() {
    PlayerMapTest::SetUp();
    marker_pool_init();
    prop_asset_flags_init();
    spawnqueue_alloc();
    actor_array_init();
    spawnable_init();
    delaycall_init();
}

void MapActorsTest::TearDown() {
    // Delayed calls and actors go before the base tear-down, the pools after it; markers go last,
    // since actor records point at them.
    delaycall_free();
    actor_array_free_all();
    PlayerMapTest::TearDown();
    spawnqueue_free();
    spawnable_free();
    prop_system_free();
    marker_pool_free();
}

void MapActorsTest::RegisterDancingPiece() {
    spawnable_register(&gSharedKind90, actor_new, 0x4);
}

ActorRecord* MapActorsTest::MakeProp(const Vec3f& at) {
    // The casts cut toward zero, so a point of (1.9, 0, -1.9) is passed on as (1, 0, -1).
    const Vec3i position = { static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), static_cast<int32_t>(at.z) };
    return actor_new(&position, 0, &kPropKind, 0);
}

} // namespace playertest
