// The places of checks the check table leaves open, learned from the map's own spawn
// records when the map is entered.
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"

#include "core2/gc/section.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/world/cubezone.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoCheck.h"

#include <spdlog/spdlog.h>

#include <array>
#include <map>

namespace {

constexpr int32_t kSpawnKind = 6;
constexpr int32_t kPlinketActor = 70;

std::map<int32_t, std::array<int32_t, 3>> sLearned;

bool HasFixedPlace(const RandoCheck& check) {
    return check.x != 0 || check.y != 0 || check.z != 0;
}

// The check a spawn record stands for by its object and number; 0 when none.
int32_t CheckOfNode(int32_t actorId, const Vec3i& at, int32_t level) {
    if (actorId != kPlinketActor) {
        return RC_UNKNOWN;
    }
    const int32_t zone = cubezone_c_find(&at);
    const int32_t check = zone < 0 ? RC_UNKNOWN : Rando_GetCheckForPiece(cubezone_c_id(zone) + 1);
    return check != RC_UNKNOWN && Rando_GetCheck(check).level == level ? check : RC_UNKNOWN;
}

void LearnFromCube(const Cube* cube, int32_t level) {
    for (int32_t i = 0; cube != nullptr && i < cube->nodePropCount; i++) {
        const NodeProp* node = &cube->nodeProps[i];
        if (nodeprop_kind_get(node) != kSpawnKind) {
            continue;
        }
        Vec3i at;
        nodeprop_position_to_vec3i(node, &at);
        const int32_t check = CheckOfNode(node->actorId, at, level);
        if (check != RC_UNKNOWN && !HasFixedPlace(Rando_GetCheck(check))) {
            ObjectBehavior_LearnCheckPosition(check, at.x, at.y, at.z);
        }
    }
}

} // namespace

void ObjectBehavior_LearnCheckPositions(void) {
    sLearned.clear();
    const int32_t map = GameServices_Get()->currentMap();
    const int32_t level = map_level_of(map);
    if (!cubegrid_exists() || level == 0) {
        return;
    }
    for (int32_t i = 0; i < cubegrid_cube_count(); i++) {
        LearnFromCube(cubegrid_cube_at_index(i), level);
    }
    LearnFromCube(cubegrid_global_get(), level);
    LearnFromCube(cubegrid_outside_get(), level);
    int32_t unplaced = 0;
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.id != RC_UNKNOWN && check.level == level && !HasFixedPlace(check) && !sLearned.contains(check.id)) {
            unplaced++;
        }
    }
    SPDLOG_INFO("[Rando] Map {}: {} checks placed from its spawn records, {} of level {} matched by number only", map,
                sLearned.size(), unplaced, level);
}

void ObjectBehavior_LearnCheckPosition(int32_t checkId, int32_t x, int32_t y, int32_t z) {
    sLearned[checkId] = { x, y, z };
}

void ObjectBehavior_ForgetCheckPositions(void) {
    sLearned.clear();
}

bool ObjectBehavior_LearnedPosition(int32_t checkId, int32_t out[3]) {
    const auto found = sLearned.find(checkId);
    if (found == sLearned.end()) {
        return false;
    }
    for (int32_t axis = 0; axis < 3; axis++) {
        out[axis] = found->second[axis];
    }
    return true;
}

int32_t ObjectBehavior_CheckAtPosition(int32_t x, int32_t y, int32_t z) {
    const int32_t fixed = Rando_GetCheckForPosition(x, y, z);
    if (fixed != RC_UNKNOWN) {
        return fixed;
    }
    for (const auto& [check, at] : sLearned) {
        if (at[0] == x && at[1] == y && at[2] == z) {
            return check;
        }
    }
    return RC_UNKNOWN;
}
