#pragma once
// Fixtures of the bay's cases: its map ids, kit maps, a pound by the pad at a point, and the actors
// and movers the cases read.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace baytest {

constexpr int32_t kBayMap = 49;
constexpr int32_t kEngineRoom = 52;
constexpr int32_t kOtherWorldMap = 2;
constexpr float kFrame = 1.0f / 30.0f;

// A floor over x and z from -6000 to 9000, at height 0, with the player's entrances 1
// to 3 on it.
inline std::shared_ptr<qztest::WorldKitMap> Wide() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -6, -3, -6 }, Vec3i { 8, 1, 8 });
    kit->Floor(-6000.0f, -6000.0f, 9000.0f, 9000.0f, 0.0f);
    for (int32_t entrance = 1; entrance <= 3; entrance++) {
        kit->Node(qztest::KitEntrance(entrance, { 0, 0, 500 * entrance }));
    }
    return kit;
}

inline NodeProp SpawnWith(int32_t actorId, Vec3i at, int32_t parameter) {
    NodeProp node = qztest::KitSpawn(actorId, at);
    node.linkWord = static_cast<uint32_t>(parameter);
    return node;
}

// Runs until the world stands on map (which the game itself asked for).
inline bool ArriveOn(worldtest::WorldRun& world, int32_t map, int32_t frames) {
    for (int frame = 0; frame < frames && map_current_id() != map; frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return map_current_id() == map && world.Step(2);
}

// A pound by the pad at the point: once no scene holds the player, he walks there across
// the floor he stands on (one on another level, a switch's top or a ledge, is stood there
// first) and pounds, played until the frame the pound strikes, the last one played; false
// when it never struck. The player has learned his moves by the bay and heard each one's
// first-use jingle, as a game file that reaches it has.
inline bool Pound(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([] {
        ability_learned_mask_set(0xFFFFFFFFu);
        ability_hint_shown_mask_set(0xFFFFFFFFu);
    });
    worldtest::PadPlay pad(world);
    for (int32_t frame = 0; frame < 900 && player_lock_top_kind() != 0; frame++) {
        if (!pad.Idle(1)) {
            return false;
        }
    }
    if (std::fabs(worldtest::PadPlay::Position().y - at.y) > 60.0f) {
        world.game.OnGameThread([at] { player_pos_set(&at); });
        if (!pad.Idle(10)) {
            return false;
        }
    }
    return pad.WalkTo(at, 15.0f) && pad.Idle(8) && pad.TryPound();
}

inline ActorRecord* Find(int32_t actorId) {
    return actor_find_by_id(actorId);
}

// A float the actor keeps in local word; NaN without the actor.
inline float LocalFloatOf(const ActorRecord* actor, int32_t word) {
    if (actor == nullptr) {
        return std::nanf("");
    }
    float value;
    std::memcpy(&value, &actor->local[word], sizeof(value));
    return value;
}

} // namespace baytest
