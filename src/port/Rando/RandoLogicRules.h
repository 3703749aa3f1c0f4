#pragma once
// The predicates of the logic's rule language and the names its texts use. Each reads
// the live game through GameServices.h (abilities, progress flags, item counters, the
// shaman's and the pictures' costs, the player's form) and the fill's logic state
// (events, reachable checks) and run state; none has an effect or allocates.
#include <cstdint>
#include <span>

// Abilities named in rule texts; the number in a name is hexadecimal.
enum RandoAbility : int32_t {
    ABILITY_0_BARGE = 0,
    ABILITY_1_BEAK_BOMB = 1,
    ABILITY_2_BEAK_BUSTER = 2,
    ABILITY_5_CLIMB = 5,
    ABILITY_6_EGGS = 6,
    ABILITY_7_FEATHERY_FLAP = 7,
    ABILITY_8_FLAP_FLIP = 8,
    ABILITY_9_FLIGHT = 9,
    ABILITY_B_RATATAT_RAP = 11,
    ABILITY_D_SHOCK_JUMP = 13,
    ABILITY_E_WADING_BOOTS = 14,
    ABILITY_F_DIVE = 15,
    ABILITY_10_TALON_TROT = 16,
    ABILITY_11_TURBO_TALON = 17,
    ABILITY_12_SHIMMERGUARD = 18,
};

// Transformations; each one's cost counts as paid with progress flag 142 + its number.
enum RandoTransformation : int32_t {
    TRANSFORM_2_TERMITE = 2,
    TRANSFORM_3_PUMPKIN = 3,
    TRANSFORM_4_WALRUS = 4,
    TRANSFORM_5_CROC = 5,
    TRANSFORM_6_BEE = 6,
};

// World events with names; the others have numbers only.
enum RandoEvent : int32_t {
    RA_DRAIN_WATER_PYRAMID = 1,
    RA_DRAIN_WATER_SANDCASTLE = 2,
    RA_BRIXELS_BOULDER = 21,
    RA_TRIGGER_SWITCH_ZZW_AUTUMN = 44,
    RA_TRIGGER_SWITCH_ZZW_SPRING = 45,
    RA_TRIGGER_SWITCH_ZZW_SUMMER = 46,
    RA_TRIGGER_SWITCH_ZZW_WINTER = 47,
    RA_TRIGGER_SWITCH_JL_FLIGHT_PAD = 51,
    RA_TRIGGER_SWITCH_JL_SHOCK_PAD = 52,
    RA_TRIGGER_SWITCH_JL_UNDERWATER_PIPES = 53,
    RA_TRIGGER_SWITCH_JL_WATER_LEVEL_1 = 54,
    RA_TRIGGER_SWITCH_XQB_PROPELLOR_FIRST = 58,
    RA_TRIGGER_SWITCH_XQB_PROPELLOR_SECOND = 59,
    RA_WITCH_SWITCH_VORBLEQUIP_SWAMP = 60,
    RA_WITCH_SWITCH_JORRUMS_CAVERN = 61,
    RA_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD = 62,
    RA_WITCH_SWITCH_ZILBERY_PEAK = 63,
    RA_WITCH_SWITCH_QUASBIS_VALLEY = 64,
    RA_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION = 65,
    RA_WITCH_SWITCH_ZORBLES_MOUNTAIN = 66,
    RA_WITCH_SWITCH_XANDRY_QODDLE_BAY = 67,
    RA_WITCH_SWITCH_JEZZEL_QUELMISH_COVE = 68,
};

enum RandoBreakObject : int32_t {
    RA_BREAK_OBJECT_BOULDER,
    RA_BREAK_OBJECT_GRATE,
    RA_BREAK_OBJECT_IRON_GATE,
    RA_BREAK_OBJECT_WINDOWS,
    RA_BREAK_OBJECT_WOODEN_DOOR,
    RA_BREAK_OBJECT_CELLAR_CASK,
};

// Enemies by actor id.
enum RandoEnemy : int32_t {
    ACTOR_124_SIR_FROSK = 0x124,
    ACTOR_29B_DRONIEL = 0x29B,
};

// Levels; the number in a name is hexadecimal.
enum RandoLevel : int32_t {
    LEVEL_1_ZORBLES_MOUNTAIN = 1,
    LEVEL_2_JEZZEL_QUELMISH_COVE = 2,
    LEVEL_3_JORRUMS_CAVERN = 3,
    LEVEL_4_VORBLEQUIP_SWAMP = 4,
    LEVEL_5_ZILBERY_PEAK = 5,
    LEVEL_6_LAIR = 6,
    LEVEL_7_QUASBIS_VALLEY = 7,
    LEVEL_8_ZICKLE_ZOCKLE_WOOD = 8,
    LEVEL_9_XANDRY_QODDLE_BAY = 9,
    LEVEL_A_ZOBBLY_WEMPLE_MANSION = 10,
};

bool RandoLogic_CanUseAbility(int32_t ability);
// Its cost paid (flag 142 + kind), or else as many shaman tokens (counter 28) as it
// costs. While costs are paid in play (RandoLogic_SetPaidInPlay), by the paid flag alone.
bool RandoLogic_CanUseTransformation(int32_t kind);
// The progress flag that marks the transformation's cost paid: 142 + kind.
int32_t RandoLogic_PaidCostFlag(int32_t kind);
// The player's form is kind; while a seed is generated the form counts as normal (1),
// so that no seed depends on the form the player happens to be in.
bool RandoLogic_GetCurrentTransformation(int32_t kind);
// The event is set in the logic state; false for an id outside 0 to 68.
bool RandoLogic_CanAccess(int32_t event);
// Any ability that breaks the object is learned.
bool RandoLogic_CanBreakObject(int32_t object);
bool RandoLogic_CanKillEnemy(int32_t actor);
// The notes the player has for the note doors: the game's note total in play, the note
// counter (12) while a seed is made.
int32_t RandoLogic_Notes(void);
// The plinkets in hand: counter 38 (what the podiums spend) in play, counter 14 while a
// seed is made.
int32_t RandoLogic_PlinketsHeld(void);
// At least notes notes and the door's event; false for a door the game does not have.
// The notes are the game's note total in play, the note counter (12) while a seed is
// made.
bool RandoLogic_CanUnlockNoteDoor(int32_t notes);
// The world's open flag, or else enough plinkets for its entry picture and the
// picture's event: those in hand (counter 38) and those placed on the picture in play,
// counter 14 while a seed is made.
// The final door (LEVEL_6_LAIR) has no open flag. While costs are paid in play
// (RandoLogic_SetPaidInPlay), a world with an open flag opens by the flag alone.
bool RandoLogic_CanUnlockWorld(int32_t level);
// Exactly five run-state entries hold a wimbit item whose source check lies in level
// and are collected or lie at a reachable check: the level's five wimbits in hand,
// which give its reward.
bool RandoLogic_CanCollectWimbits(int32_t level);
bool RandoLogic_CanExtendJumpDistance(void);
bool RandoLogic_CanAttack(void);

// A world's entry: its open flag (0 for none), its picture and the picture's event.
struct RandoWorldEntry {
    int32_t level;
    int32_t openFlag;
    int32_t picture;
    int32_t event;
};
// The entries CAN_UNLOCK_WORLD reads, by level.
std::span<const RandoWorldEntry> RandoLogic_WorldEntries(void);

// Play spends a picture's pieces when they are placed on its podium and a
// transformation's tokens when the shaman is paid, so what is in hand buys one world or
// form, not every one it would cover alone. Whoever plays a seed forward with this set
// pays for what it opens (RandoPayments.h), which sets the world's open flag or the
// form's paid flag; off, the rules answer as for a player who may still go and pay.
void RandoLogic_SetPaidInPlay(bool paid);

// Set by the fill while it makes a seed: the rules then read the fill's counters and take
// the player as in normal form.
void RandoLogic_SetGeneratingSeed(bool generating);
bool RandoLogic_GeneratingSeed(void);
