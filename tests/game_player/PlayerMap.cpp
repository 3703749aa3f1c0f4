/*
 * Builds and tears down the world a player test runs in. Enter publishes the kit map through the
 * seams, loads its model, creates and fills the cube grid, and starts the player last, when the
 * ground and entrances are in place. Tick then advances the player one frame, and Leave takes
 * everything down in turn, player first. The seams are shared by all tests, so SetUp puts the
 * inputs back to neutral and TearDown clears the world state.
 */
#include "PlayerMap.h"

#include "Seams.h"

#include "core1/math_trig.h"
#include "core2/ch/collisionproviders.h"
#include "core2/world/cubegrid.h"
#include "core2/state/frametime.h"
#include "core2/map/mapmodel.h"
#include "core2/map/world_reset.h"
#include "core2/world/setupstream.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "support/GameLoopHarness.h"

#include <memory>
#include <utility>
#include <vector>

namespace playertest {

namespace {

constexpr int32_t kWorldActive = 2;

} // namespace

void PlayerMapTest::SetUp() {
    math_asin_table_init();
    frametime_reset();
    frametime_set_step(1.0f / 30.0f);
    qztest::Seams().stick = std::array<float, 2> { 0.0f, 0.0f };
    qztest::Seams().faceButtons = std::array<int32_t, 6> {};
    WorldState() = kWorldActive;
    world_entered_from_hub_set(false);
}

void PlayerMapTest::TearDown() {
    Leave();
    WorldState().reset();
}

void PlayerMapTest::Leave() {
    // The check lets a test call Leave itself: TearDown calls it again, and the player must not be
    // ended twice.
    if (player_present()) {
        player_end();
    }
    cubegrid_free();
    mapmodel_free();
    collision_providers_reset();
    qztest::Seams().mapBounds.reset();
}

void PlayerMapTest::Enter(qztest::WorldKitMap& map, int32_t entrance, int32_t mapId) {
    auto kit = std::make_shared<qztest::WorldKitMap>(std::move(map));
    qztest::Seams().currentMap = mapId;
    qztest::Seams().currentEntrance = entrance;
    qztest::Seams().kitMaps[mapId] = kit;
    mapmodel_load();
    const Vec3i min = kit->CubeMin();
    const Vec3i max = kit->CubeMax();
    // The grid has to exist with the kit's bounds before cubegrid_read can fill it.
    cubegrid_create_bounds(&min, &max, mapId);
    qztest::SetupBytes setup;
    // The map loader reads the section tag; the grid reads the rest.
    const std::vector<uint8_t> asset = kit->SetupAsset();
    setup.bytes.assign(asset.begin() + 1, asset.end());
    SetupStream* stream = setup.Open();
    cubegrid_read(stream);
    setupstream_free(stream);
    player_map_start();
}

void PlayerMapTest::EnterFlatMap(Vec3i at) {
    qztest::WorldKitMap map = qztest::WorldKitMap::Flat();
    map.Node(EntryPoint(1, at));
    Enter(map, 1);
}

void PlayerMapTest::Tick() {
    player_frame_update();
}

Vec3f PlayerMapTest::Position() {
    Vec3f p;
    player_pos_get_raw(&p);
    return p;
}

} // namespace playertest
