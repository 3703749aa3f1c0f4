#pragma once
// What the starting area's modules share: its map flags, its actor ids and the
// starting abilities.
#include "core2/actor/abilityprogress.h"
#include "core2/map/mapspecificflags.h"

#include <cstdint>
#include <initializer_list>

namespace startarea {

// Map flags of the starting area's maps.
enum MapFlag : int32_t {
    kMetTeacher = 1,
    kFarewellTalked = 2,
    kAllMovesLearned = 3,
    kAttackLessonAsked = 4,
    kLessonFinished = 5,
    kVegetableDied = 7,
    kHighJumpHint = 8,
    kFeatheryHint = 9,
    kFlipHint = 10,
    kVegetablesFree = 12,
    kJumpLessonAsked = 14,
    kFarewellRewarded = 15,
    kWalkingBack = 16,
};

constexpr int32_t kSkippedTutorial = 219;
constexpr int32_t kGameBeaten = 252;
constexpr int32_t kFinalParade = 193;

constexpr int32_t kTeacherId = 299;
constexpr int32_t kAttackLessonId = 359;

// The nine starting abilities, in the order they are tested and granted.
constexpr int32_t kStartAbilities[] = { 15, 4, 12, 11, 0, 10, 7, 8, 5 };

inline bool Known(int32_t ability) {
    return ability_test_bit(ability) != 0;
}

inline bool AllKnown(std::initializer_list<int32_t> abilities) {
    for (int32_t ability : abilities) {
        if (!Known(ability)) {
            return false;
        }
    }
    return true;
}

inline void Learn(int32_t ability) {
    ability_set(ability, 1);
}

inline bool MapFlag(int32_t n) {
    return flags_map_get(n);
}

inline void MapFlagSet(int32_t n, int32_t value = 1) {
    flags_map_set(n, value);
}

// The 9-bit number of the actor's spawn point.
inline int32_t SpawnNumber(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

} // namespace startarea
