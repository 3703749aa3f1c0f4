// Molehills: a teacher's lesson, told by his spawn number, is his molehill's check and
// teaches the ability placed there, and the start area's moves count as learned once
// its six molehill checks are collected; one the starting loadout left out of the run
// counts once its own lesson is had.
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/MiscBehavior/MiscBehaviorInternal.h"

#include "core2/actor/actor_record.h"
#include "core2/state/gamestate.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/RandoLessons.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoState.h"

namespace {

constexpr int32_t kHookAllLearned = 35;
constexpr int32_t kHookLesson = 36;
constexpr int32_t kSkippedSpawnParameter = 8;
constexpr int32_t kPlainLessonDialog = 3592;
constexpr uint32_t kHoldsGameLock = 0x80u;
constexpr int32_t kStartArea = 11;
constexpr int32_t kMovesLearnedFlag = 3;
constexpr int32_t kBridgeFlag = 1;

// The lessons: the teacher's spawn number (2 to 7 the start area's teacher, 9 to 18 the
// worlds' moles), the ability taught (the attack lesson's as the claw swipe), the
// teaching dialog.
struct Lesson {
    int32_t lesson;
    int32_t ability;
    int32_t dialog;
};
// Lesson 8 has no row, so looking it up gives no check. Each ability appears once, which lets the
// same table be searched by lesson, by check or by ability with a single answer.
constexpr Lesson kLessons[] = {
    { 2, 3, 3573 },   { 3, 15, 3582 },  { 4, 4, 3584 },   { 5, 0, 3590 },   { 6, 8, 3578 },   { 7, 5, 3587 },
    { 9, 1, 3108 },   { 10, 6, 2891 },  { 11, 2, 2892 },  { 12, 16, 2890 }, { 13, 13, 2595 }, { 14, 9, 2594 },
    { 15, 18, 3382 }, { 16, 14, 3209 }, { 17, 17, 2693 }, { 18, 19, 3941 },
};

void AddToCounter(int32_t item, int32_t amount) {
    const GameServices* game = GameServices_Get();
    game->itemSet(item, game->itemGet(item) + amount);
}

// Marks the abilities a lesson of ability teaches, with their counters.
void Teach(int32_t ability) {
    const GameServices* game = GameServices_Get();
    switch (ability) {
        case 6:
            game->abilitySet(6, 1);
            AddToCounter(13, 50);
            break;
        case 9:
            game->abilitySet(9, 1);
            AddToCounter(15, 25);
            break;
        case 18:
            game->abilitySet(18, 1);
            AddToCounter(16, 5);
            break;
        default:
            for (const int32_t taught : Rando_LessonAbilities(ability)) {
                game->abilitySet(taught, 1);
            }
            break;
    }
}

bool OnLesson(VanillaBehaviorArgs* args) {
    auto* mole = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
    auto* dialog = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1));
    // The spawn number sits in the bits from 23 up, so lesson 9 is stored as 9 << 23. A missing
    // mole is treated like the skipped number, which keeps the later use of mole valid.
    const int32_t lesson = mole != nullptr ? static_cast<int32_t>(mole->optionWord >> 23) : kSkippedSpawnParameter;
    if (lesson == kSkippedSpawnParameter) {
        return false;
    }
    const int32_t check = Molehill_CheckOfLesson(lesson);
    if (check == RC_UNKNOWN) {
        return false;
    }
    const RandoCheckState* entry = CustomObject_Entry(check, true);
    if (entry == nullptr) {
        return false;
    }
    // This is the ability placed at the molehill, not the one its teacher had. For example, lesson
    // 9 finds the check of ability 1; if ability 6 was placed there, the dialog is 2891 and
    // Teach(6) runs.
    const int32_t source = entry->sourceSubId;
    gamestate_lock_adjust(0);
    mole->flagWord |= kHoldsGameLock;
    const int32_t teaching = Molehill_TeachingDialog(source);
    if (dialog != nullptr) {
        *dialog = teaching != 0 ? teaching : kPlainLessonDialog;
    }
    // No teaching dialog means that no lesson teaches what was placed here, so the item's own
    // effect is given, under the plain dialog. The two branches must stay exclusive, or one item
    // could be granted twice.
    if (teaching == 0) {
        CustomObject_GiveItemEffect(check);
    } else {
        Teach(source);
    }
    CustomObject_Collect(check, false);
    // The test comes after the collecting, so the lesson that completes the start area can raise
    // the bridge flag itself.
    if (MiscBehavior_CurrentLevel() == kStartArea && Molehill_AllQuendleCollected()) {
        GameServices_Get()->flagSet(GAME_FLAG_MAP, kBridgeFlag, 1);
    }
    return true;
}

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if ((args->behaviourId != kHookLesson && args->behaviourId != kHookAllLearned) ||
        !MiscBehavior_OptionOn(RO_SHUFFLE_MOLEHILLS)) {
        return;
    }
    // The hook is answered only between collecting the last check and OnAbilitiesQuery raising the
    // dialog flag; after that the result is left alone.
    if (args->behaviourId == kHookAllLearned) {
        if (Molehill_AllQuendleCollected() && Rando_GetInfFlag(RANDO_INF_BRIDGE_REPAIRED_DIALOG_COMPLETE) == 0) {
            *args->result = true;
        }
        return;
    }
    if (OnLesson(args)) {
        *args->result = true;
    }
}

void OnAbilitiesQuery(void* event) {
    auto* query = static_cast<AbilitiesQueryArgs*>(event);
    if (!MiscBehavior_OptionOn(RO_SHUFFLE_MOLEHILLS)) {
        return;
    }
    const GameServices* game = GameServices_Get();
    // The flag has to be cleared first, because Molehill_AllQuendleCollected answers false while
    // it is set. Without this step, a flag left from an earlier query would hide that the moves
    // are all learned.
    if (game->flagGet(GAME_FLAG_MAP, kMovesLearnedFlag) != 0) {
        game->flagSet(GAME_FLAG_MAP, kMovesLearnedFlag, 0);
    }
    if (!Molehill_AllQuendleCollected()) {
        return;
    }
    // From here on Molehill_AllQuendleCollected answers false until the next query clears the flag
    // again, so nothing after this line may rely on it.
    game->flagSet(GAME_FLAG_MAP, kMovesLearnedFlag, 1);
    if (Rando_GetInfFlag(RANDO_INF_BRIDGE_REPAIRED_DIALOG_COMPLETE) == 0) {
        MiscBehavior_RaiseInfFlag(RANDO_INF_BRIDGE_REPAIRED_DIALOG_COMPLETE);
    }
    query->handled = true;
    query->result = 1;
}

RandoListener sAlways[] = {
    { &PortEventIds::VanillaBehavior, OnBehaviour, LISTENER_ID_NONE },
};
RandoListener sRandomized[] = {
    { &PortEventIds::OnCheckQuendleMountainAbilities, OnAbilitiesQuery, LISTENER_ID_NONE },
};

} // namespace

bool Molehill_AllQuendleCollected(void) {
    if (GameServices_Get()->flagGet(GAME_FLAG_MAP, kMovesLearnedFlag) != 0) {
        return false;
    }
    // One check not yet had is enough for false. Rando_StartAreaMolehillHad also decides how a
    // move left out by the starting loadout counts.
    for (const int32_t check : Rando_StartAreaMolehillChecks()) {
        if (!Rando_StartAreaMolehillHad(check)) {
            return false;
        }
    }
    return true;
}

int32_t Molehill_CheckOfLesson(int32_t lesson) {
    for (const Lesson& row : kLessons) {
        if (row.lesson == lesson) {
            return Rando_GetCheckForMolehill(row.ability);
        }
    }
    return RC_UNKNOWN;
}

int32_t Molehill_LessonOfCheck(int32_t check) {
    for (const Lesson& row : kLessons) {
        // The second test matters for an unknown check: without it, the first row whose ability
        // has no molehill check would match and return its lesson.
        if (Rando_GetCheckForMolehill(row.ability) == check && check != RC_UNKNOWN) {
            return row.lesson;
        }
    }
    return 0;
}

int32_t Molehill_TeachingDialog(int32_t ability) {
    for (const Lesson& lesson : kLessons) {
        if (lesson.ability == ability) {
            return lesson.dialog;
        }
    }
    return 0;
}

// The lesson hooks can stay registered in any slot because OnBehaviour tests the option on each
// call. The abilities query is registered only for a randomized slot.
void MolehillBehavior_Register(void) {
    RandoListeners_Register(sAlways);
    if (MiscBehavior_RandomizedSlot()) {
        RandoListeners_Register(sRandomized);
    } else {
        RandoListeners_Unregister(sRandomized);
    }
}

void MolehillBehavior_Unregister(void) {
    RandoListeners_Unregister(sAlways);
    RandoListeners_Unregister(sRandomized);
}
