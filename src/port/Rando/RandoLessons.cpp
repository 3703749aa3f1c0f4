/*
 * Answers which abilities a molehill lesson teaches, whether they have been learned, and whether
 * the start area's way out may open. The way out depends on the molehill checks when molehills are
 * shuffled, and on nine learned moves otherwise. Both questions are answered differently while a
 * seed is being made: the settings and the logic's reachability then stand in for the slot's
 * record and its collected checks.
 */
#include "port/Rando/RandoLessons.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <array>

namespace {

constexpr int32_t kClawSwipe = 4;
constexpr int32_t kFlapFlip = 8;
constexpr std::array<int32_t, 3> kClawSwipeLesson { kClawSwipe, 12, 11 };
constexpr std::array<int32_t, 3> kFlapFlipLesson { kFlapFlip, 10, 7 };
constexpr std::array<int32_t, 6> kStartAreaMolehills { 1077, 1074, 1072, 1076, 1075, 1073 };
// The lessons of 4 and 8 cover six of these moves (4, 12, 11 and 8, 10, 7); 15, 0 and 5 are each
// taught alone.
constexpr std::array<int32_t, 9> kStartAreaMoves { 15, 4, 12, 11, 0, 10, 7, 8, 5 };

// While a seed is made the settings say; in play the slot's own options.
bool MolehillsShuffled() {
    if (RandoLogic_GeneratingSeed()) {
        return CVarGetInteger(Rando_GetOption(RO_SHUFFLE_MOLEHILLS).cvar, 0) == 1;
    }
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    // Reading the option from the slot's record keeps a later change of the settings from altering
    // a game already under way.
    return Rando_IsRandomizedSlot() && record != nullptr &&
           RandoRecord_GetOption(*record, RO_SHUFFLE_MOLEHILLS).value != 0;
}

// One-ability lessons, each teaching its own index.
constexpr std::array<int32_t, 20> kSingle { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };

} // namespace

std::span<const int32_t> Rando_LessonAbilities(int32_t ability) {
    switch (ability) {
        case kClawSwipe:
            return kClawSwipeLesson;
        case kFlapFlip:
            return kFlapFlipLesson;
        default:
            // Only 0 to 19 are abilities; -1 or 20 gets an empty span instead of an index outside
            // kSingle.
            if (ability < 0 || ability >= static_cast<int32_t>(kSingle.size())) {
                return {};
            }
            // The span points into a static array, so callers may keep it.
            return std::span<const int32_t>(&kSingle[ability], 1);
    }
}

bool Rando_LessonHad(int32_t ability) {
    const GameServices* game = GameServices_Get();
    const std::span<const int32_t> taught = Rando_LessonAbilities(ability);
    // Without this test the loop below would have nothing to check and an unknown ability would
    // count as learned.
    if (taught.empty()) {
        return false;
    }
    for (const int32_t learned : taught) {
        if (game->abilityKnown(learned) == 0) {
            return false;
        }
    }
    return true;
}

std::span<const int32_t> Rando_StartAreaMolehillChecks(void) {
    return kStartAreaMolehills;
}

bool Rando_StartAreaMolehillHad(int32_t check) {
    if (RandoLogic_GeneratingSeed()) {
        return Rando_LogicState().checks[check].reachable;
    }
    const RandoCheckState* entry = CustomObject_Entry(check, true);
    // Without an entry there is nothing to collect, so the check's sub id, the ability its
    // molehill teaches, decides through the whole lesson: for ability 4 that means 4, 12 and 11.
    return entry != nullptr ? entry->obtained : Rando_LessonHad(Rando_GetCheck(check).subId);
}

bool Rando_StartAreaLessonsHad(void) {
    if (!MolehillsShuffled()) {
        for (const int32_t move : kStartAreaMoves) {
            if (GameServices_Get()->abilityKnown(move) == 0) {
                return false;
            }
        }
        return true;
    }
    for (const int32_t check : kStartAreaMolehills) {
        if (!Rando_StartAreaMolehillHad(check)) {
            return false;
        }
    }
    return true;
}
