#pragma once
// Fixtures of the final battle's cases: the battlements served as map 144 with the
// witch and her nineteen arena points, the witch's record and fields, and the opening
// played through to phase 1.
#include "PlayerOverride.h"
#include "WorldRun.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/actor/actor_record.h"
#include "core2/fight/fight_internal.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fighttest {

constexpr int32_t kBattlements = 144;
constexpr int32_t kWitch = 907;
constexpr int32_t kSmallLob = 905;
constexpr int32_t kHomingShot = 906;
constexpr int32_t kBigLob = 938;
constexpr float kFrame = 1.0f / 30.0f;

// Arena point n (908 + n) of the kit: high points spread round the arena.
inline Vec3i ArenaPoint(int32_t n) {
    return { 3000 - 300 * n, 400 + 10 * n, -2500 + 250 * n };
}

// A floor over the arena at height 0, the witch at witchAt and the arena's node props
// (all nineteen unless missing names one to leave out; the perches, points 8 to 11, at
// perchHeight when it is given).
inline std::shared_ptr<qztest::WorldKitMap> Battlements(Vec3i witchAt = { 0, 300, 2000 }, int32_t missing = -1,
                                                        int32_t perchHeight = -1) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -5, -1, -5 }, Vec3i { 4, 2, 4 });
    kit->Floor(-5000.0f, -5000.0f, 5000.0f, 5000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    kit->Node(qztest::KitSpawn(kWitch, witchAt));
    // The small lob is drawn (and so has a radius to land with), and so are the statues
    // and the charge machine (a radius to reach the witch with); the witch is not.
    for (int32_t model : { 1345, 956, 962, 961, 955, 1361 }) {
        kit->Draw(model);
    }
    for (int32_t n = 0; n < fight::kArenaPoints; n++) {
        if (n != missing) {
            Vec3i at = ArenaPoint(n);
            if (perchHeight >= 0 && n >= 8 && n <= 11) {
                at.y = perchHeight;
            }
            NodeProp node = qztest::KitNode(6, fight::kFirstArenaNode + n, at);
            node.flags |= NODEPROP_FLAG_ACTIVE;
            kit->Node(node);
        }
    }
    return kit;
}

inline ActorRecord* Witch() {
    return actor_find_by_id(kWitch);
}

inline fight::Boss& Fields() {
    return fight::BossOf(Witch());
}

// Boots the battlements and lets the witch take her first update.
inline bool BootBattlements(worldtest::WorldRun& world) {
    return world.Boot() && world.Step(1) && Witch() != nullptr;
}

// Boots the battlements and runs through the opening until its dialog has closed and
// phase 1 has begun.
inline bool BootPastOpening(worldtest::WorldRun& world) {
    return BootBattlements(world) && worldtest::StepUntil(world, 600, [] { return fight::BossOf(Witch()).phase == 1; });
}

// Starts phase (on the game thread).
inline void StartPhase(worldtest::WorldRun& world, int32_t phase) {
    world.game.OnGameThread([phase] { finalbattle_set_state(Witch()->marker, phase); });
}

inline int32_t State() {
    return actor_state_get(Witch());
}

// The player put at the point.
inline void PutPlayer(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

// Starts phase and waits until the witch has taken state.
inline bool StartPhaseIn(worldtest::WorldRun& world, int32_t phase, int32_t state, int32_t frames = 600) {
    StartPhase(world, phase);
    return worldtest::StepUntil(world, frames, [state] { return actor_state_get(Witch()) == state; });
}

// Spawns actor id at the point, collidable (as the fight's statues and machine fly).
inline ActorRecord* SpawnCollidable(worldtest::WorldRun& world, int32_t id, Vec3f at) {
    ActorRecord* spawned = nullptr;
    world.game.OnGameThread([&] {
        spawned = actor_spawn_at(id, &at, 0);
        if (spawned != nullptr) {
            marker_collidable_set(spawned);
        }
    });
    return spawned;
}

// The number of trace lines equal to line.
inline int32_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
}

} // namespace fighttest
