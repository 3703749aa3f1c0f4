// The places of the checks whose objects the game tells apart (by the number it gives
// them, or by world and colour), learned from the entered map's own spawn records.
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"

#include "core2/ch/pickup.h"
#include "core2/ch/plinket.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/zorbletoken.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/section.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "port/Enhancements/Fixes/TokenRenumbering.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoCheck.h"

#include <spdlog/spdlog.h>

#include <array>
#include <map>
#include <set>

namespace {

constexpr int32_t kSpawnKind = 6;
constexpr int32_t kTokenActor = 45;
constexpr int32_t kPlinketActor = 70;
constexpr int32_t kHoneycombActor = 71;
constexpr int32_t kFirstWimbitActor = 94;
constexpr int32_t kLastWimbitActor = 98;
constexpr int32_t kKeyActor = 605;
constexpr int32_t kEggActor = 606;
// The key is the seventh secret item; an egg's number is its spawn record's parameter.
constexpr int32_t kKeyNumber = 7;

// The map whose records the places were learned from; -1 until learned.
int32_t sLearnedMap = -1;
std::map<int32_t, std::array<int32_t, 3>> sLearned;
// The places of the map's spawn records by actor: an object made anywhere else is made
// at run time.
std::set<std::array<int32_t, 4>> sRecordPlaces;

// The number the game gives the object of a spawn record there: the zone's for a
// plinket, an empty honeycomb or a token, the record's parameter for a secret egg.
int32_t NumberOfNode(const NodeProp* node, const Vec3i& at) {
    switch (node->actorId) {
        case kPlinketActor:
            return plinket_piece_at(&at);
        case kHoneycombActor:
            return bonuspiece_number_at(&at);
        case kTokenActor:
            return zorbletoken_number_at(&at);
        case kEggActor:
            return nodeprop_radius_get(node);
        default:
            return 0;
    }
}

void LearnFromCube(const Cube* cube, int32_t level) {
    for (int32_t i = 0; cube != nullptr && i < cube->nodePropCount; i++) {
        const NodeProp* node = &cube->nodeProps[i];
        if (nodeprop_kind_get(node) != kSpawnKind) {
            continue;
        }
        Vec3i at;
        nodeprop_position_to_vec3i(node, &at);
        sRecordPlaces.insert({ node->actorId, at.x, at.y, at.z });
        const int32_t check = ObjectBehavior_CheckOfObject(node->actorId, NumberOfNode(node, at), level);
        if (check != RC_UNKNOWN) {
            ObjectBehavior_LearnCheckPosition(check, at.x, at.y, at.z);
        }
    }
}

bool HasFixedPlace(const RandoCheck& check) {
    return check.x != 0 || check.y != 0 || check.z != 0;
}

} // namespace

int32_t ObjectBehavior_CheckOfObject(int32_t actorId, int32_t number, int32_t level) {
    int32_t check = RC_UNKNOWN;
    if (actorId == kPlinketActor) {
        check = Rando_GetCheckForPiece(number);
    } else if (actorId == kHoneycombActor) {
        check = Rando_GetCheckForHoneycomb(number);
    } else if (actorId == kTokenActor) {
        check = Rando_GetCheckForToken(number);
    } else if (actorId == kEggActor) {
        check = Rando_GetCheckForSecretItem(number);
    } else if (actorId == kKeyActor) {
        check = Rando_GetCheckForSecretItem(kKeyNumber);
    } else if (actorId >= kFirstWimbitActor && actorId <= kLastWimbitActor) {
        check = Rando_GetCheckForWimbit(level, actorId);
    }
    // An object the game numbers the same in another world is not this world's check.
    return Rando_GetCheck(check).level == level ? check : RC_UNKNOWN;
}

int32_t ObjectBehavior_CheckOfRunTimeObject(int32_t actorId, int32_t number, int32_t level) {
    return actorId == kHoneycombActor || actorId == kPlinketActor ? ObjectBehavior_CheckOfObject(actorId, number, level)
                                                                  : RC_UNKNOWN;
}

int32_t ObjectBehavior_TokenNumberInFile(int32_t map, const int32_t position[3], int32_t number) {
    const TokenRenumbering* renumbering = TokenRenumbering_Of(map, position, number);
    return renumbering != nullptr ? renumbering->to : number;
}

int32_t ObjectBehavior_CheckOfSpawn(int32_t actorId, int32_t x, int32_t y, int32_t z) {
    const int32_t check = ObjectBehavior_CheckAtPosition(x, y, z);
    if (check != RC_UNKNOWN || sRecordPlaces.contains({ actorId, x, y, z })) {
        return check;
    }
    const int32_t number = actorId == kHoneycombActor ? item_pending_id_get() : fx_piece_making();
    return ObjectBehavior_CheckOfRunTimeObject(actorId, number, map_level_of(GameServices_Get()->currentMap()));
}

void ObjectBehavior_LearnCheckPositions(void) {
    sLearned.clear();
    sRecordPlaces.clear();
    const int32_t map = GameServices_Get()->currentMap();
    sLearnedMap = map;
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
    SPDLOG_INFO("[Rando] Map {}: {} checks placed from its spawn records, {} of level {} without a place", map,
                sLearned.size(), unplaced, level);
}

void ObjectBehavior_LearnMapOnce(void) {
    if (sLearnedMap != GameServices_Get()->currentMap()) {
        ObjectBehavior_LearnCheckPositions();
    }
}

void ObjectBehavior_LearnCheckPosition(int32_t checkId, int32_t x, int32_t y, int32_t z) {
    sLearnedMap = GameServices_Get()->currentMap();
    sLearned[checkId] = { x, y, z };
}

void ObjectBehavior_ForgetCheckPositions(void) {
    sLearned.clear();
    sRecordPlaces.clear();
    sLearnedMap = -1;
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
    for (const auto& [check, at] : sLearned) {
        if (at[0] == x && at[1] == y && at[2] == z) {
            return check;
        }
    }
    return Rando_GetCheckForPosition(x, y, z);
}
