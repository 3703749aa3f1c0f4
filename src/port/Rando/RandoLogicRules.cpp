#include "port/Rando/RandoLogicRules.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

#include <array>
#include <initializer_list>

namespace {

// The fill's counters while a seed is made.
constexpr int32_t kNoteCounter = 12;
constexpr int32_t kPlinketCounter = 14;
// The pieces in hand in play: what the podiums spend.
constexpr int32_t kPlinketsHeld = 38;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kFirstPaidCostFlag = 142;
constexpr int32_t kNormalForm = 1;

bool sGeneratingSeed = false;

bool Known(int32_t ability) {
    return GameServices_Get()->abilityKnown(ability) != 0;
}

bool AnyKnown(std::initializer_list<int32_t> abilities) {
    for (const int32_t ability : abilities) {
        if (Known(ability)) {
            return true;
        }
    }
    return false;
}

bool Flag(int32_t flag) {
    return GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, flag) != 0;
}

int32_t Count(int32_t counter) {
    return GameServices_Get()->itemGet(counter);
}

struct NoteDoor {
    int32_t notes;
    int32_t event;
};

constexpr std::array<NoteDoor, 7> kNoteDoors {
    { { 50, 22 }, { 180, 23 }, { 260, 24 }, { 350, 25 }, { 450, 26 }, { 640, 27 }, { 765, 28 } }
};

bool sPaidInPlay = false;

constexpr std::array<RandoWorldEntry, 10> kWorldEntries { {
    { LEVEL_1_ZORBLES_MOUNTAIN, 49, 0, 42 },
    { LEVEL_2_JEZZEL_QUELMISH_COVE, 50, 1, 43 },
    { LEVEL_3_JORRUMS_CAVERN, 51, 2, 35 },
    { LEVEL_4_VORBLEQUIP_SWAMP, 52, 3, 34 },
    { LEVEL_5_ZILBERY_PEAK, 53, 4, 37 },
    { LEVEL_6_LAIR, 0, 9, 39 },
    { LEVEL_7_QUASBIS_VALLEY, 54, 5, 38 },
    { LEVEL_8_ZICKLE_ZOCKLE_WOOD, 57, 8, 36 },
    { LEVEL_9_XANDRY_QODDLE_BAY, 56, 7, 41 },
    { LEVEL_A_ZOBBLY_WEMPLE_MANSION, 55, 6, 40 },
} };

} // namespace

// In play a note door compares the levels' note scores added up; the note counter holds
// only this visit's notes. While a seed is made the fill counts into the note counter.
int32_t RandoLogic_Notes(void) {
    return sGeneratingSeed ? Count(kNoteCounter) : GameServices_Get()->noteTotal();
}

// In play the pieces in hand are what the podiums spend; counter 14 holds only those
// found in the current level.
int32_t RandoLogic_PlinketsHeld(void) {
    return Count(sGeneratingSeed ? kPlinketCounter : kPlinketsHeld);
}

bool RandoLogic_CanUseAbility(int32_t ability) {
    return Known(ability);
}

bool RandoLogic_CanUseTransformation(int32_t kind) {
    return Flag(RandoLogic_PaidCostFlag(kind)) ||
           (!sPaidInPlay && Count(kTokenCounter) >= GameServices_Get()->transformCost(kind));
}

int32_t RandoLogic_PaidCostFlag(int32_t kind) {
    return kFirstPaidCostFlag + kind;
}

bool RandoLogic_GetCurrentTransformation(int32_t kind) {
    const int32_t form = sGeneratingSeed ? kNormalForm : GameServices_Get()->playerTransform();
    return form == kind;
}

bool RandoLogic_CanAccess(int32_t event) {
    return event >= 0 && event < kRandoEventCount && Rando_LogicState().events[event].set;
}

bool RandoLogic_CanBreakObject(int32_t object) {
    switch (object) {
        case RA_BREAK_OBJECT_BOULDER:
            return AnyKnown({ ABILITY_0_BARGE, ABILITY_6_EGGS, ABILITY_2_BEAK_BUSTER, ABILITY_12_SHIMMERGUARD });
        case RA_BREAK_OBJECT_GRATE:
            return AnyKnown({ ABILITY_6_EGGS, ABILITY_B_RATATAT_RAP });
        case RA_BREAK_OBJECT_IRON_GATE:
            return AnyKnown({ ABILITY_0_BARGE, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP });
        case RA_BREAK_OBJECT_WINDOWS:
            return AnyKnown({ ABILITY_6_EGGS, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP });
        case RA_BREAK_OBJECT_WOODEN_DOOR:
        case RA_BREAK_OBJECT_CELLAR_CASK:
            return AnyKnown({ ABILITY_0_BARGE, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP, ABILITY_6_EGGS });
    }
    return false;
}

bool RandoLogic_CanKillEnemy(int32_t actor) {
    switch (actor) {
        case ACTOR_29B_DRONIEL:
            return AnyKnown({ ABILITY_0_BARGE, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP });
        case ACTOR_124_SIR_FROSK:
            return Known(ABILITY_1_BEAK_BOMB) && Known(ABILITY_9_FLIGHT);
    }
    return false;
}

bool RandoLogic_CanUnlockNoteDoor(int32_t notes) {
    for (const NoteDoor& door : kNoteDoors) {
        if (door.notes == notes) {
            return RandoLogic_Notes() > notes - 1 && RandoLogic_CanAccess(door.event);
        }
    }
    return false;
}

namespace {

// A podium completes its picture once the pieces placed on it and those in hand reach
// its cost. While a seed is made no piece is placed: the fill pays whole pictures.
int32_t PlinketsTowards(int32_t picture) {
    const int32_t placed = sGeneratingSeed ? 0 : GameServices_Get()->picturePlaced(picture);
    return RandoLogic_PlinketsHeld() + placed;
}

} // namespace

bool RandoLogic_CanUnlockWorld(int32_t level) {
    for (const RandoWorldEntry& entry : kWorldEntries) {
        if (entry.level != level) {
            continue;
        }
        if (entry.openFlag != 0 && (Flag(entry.openFlag) || sPaidInPlay)) {
            return Flag(entry.openFlag);
        }
        return PlinketsTowards(entry.picture) >= GameServices_Get()->pictureCost(entry.picture) &&
               RandoLogic_CanAccess(entry.event);
    }
    return false;
}

// Play hands a level's reward out once five of its wimbits are in hand, wherever the
// seed put them: a wimbit counts for the level it comes from once it is collected or
// the check it lies at is reachable.
bool RandoLogic_CanCollectWimbits(int32_t level) {
    const RandoLogicState& logic = Rando_LogicState();
    int32_t count = 0;
    for (const RandoCheckState& state : Rando_RunState()) {
        const int32_t source = state.sourceCheckId;
        const int32_t at = state.checkId;
        const bool wimbit = state.itemId >= RI_WIMBIT_BLUE && state.itemId <= RI_WIMBIT_YELLOW;
        const bool inHand = state.obtained || (at > 0 && at < kRandoCheckCount && logic.checks[at].reachable);
        if (wimbit && inHand && source > 0 && source < kRandoCheckCount && Rando_GetCheck(source).level == level) {
            count++;
        }
    }
    return count == 5;
}

bool RandoLogic_CanExtendJumpDistance(void) {
    return AnyKnown({ ABILITY_7_FEATHERY_FLAP, ABILITY_B_RATATAT_RAP, ABILITY_10_TALON_TROT });
}

bool RandoLogic_CanAttack(void) {
    return AnyKnown({ ABILITY_B_RATATAT_RAP, 4, ABILITY_6_EGGS, ABILITY_2_BEAK_BUSTER, 12, ABILITY_12_SHIMMERGUARD,
                      ABILITY_0_BARGE });
}

std::span<const RandoWorldEntry> RandoLogic_WorldEntries(void) {
    return kWorldEntries;
}

void RandoLogic_SetPaidInPlay(bool paid) {
    sPaidInPlay = paid;
}

void RandoLogic_SetGeneratingSeed(bool generating) {
    sGeneratingSeed = generating;
}

bool RandoLogic_GeneratingSeed(void) {
    return sGeneratingSeed;
}
