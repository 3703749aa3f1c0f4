#pragma once
// The randomizer's check table: every place in the game that holds a collectible or
// hands one out, by a stable id (the ids are written into save files and co-op state),
// with what the unshuffled game puts there. Fixed before main runs and never changed:
// any thread may read it without a lock.
#include "port/Rando/RandoCheckId.h"

#include <cstdint>
#include <span>

constexpr int32_t kRandoCheckCount = 1208;

// Kinds of objects at checks and of placeable items. A check of a secret item holds
// the key or an egg, told apart by its object id; the key is a kind of its own only
// as an item.
enum RandoItemKind : int32_t {
    RIK_NONE = 0,
    RIK_EMPTY_HONEYCOMB = 1,
    RIK_PLINKET = 2,
    RIK_WIMBIT = 3,
    RIK_MOLEHILL = 4,
    RIK_ZORBLE_TOKEN = 5,
    RIK_NOTE = 6,
    RIK_SNJ_ITEM = 7,
    RIK_SNJ_KEY = 8,
};

// One check. The sub id is the object's own number within its kind (honeycomb, piece
// and token numbers, the ability a molehill teaches, the secret-item number), 0 for
// notes and wimbits. The position is the object's spawn point in the world's integer
// coordinates, (0, 0, 0) where the place has no fixed one.
struct RandoCheck {
    RandoCheckId id;
    const char* name;
    RandoItemKind kind;
    int32_t level;
    int32_t objectId;
    int32_t subId;
    int32_t x;
    int32_t y;
    int32_t z;
};

// A second spawn point of a check.
struct RandoCheckAltPosition {
    RandoCheckId id;
    int32_t x;
    int32_t y;
    int32_t z;
};

// All 1208 rows in ascending id order, RC_UNKNOWN first.
std::span<const RandoCheck> Rando_CheckTable(void);
// The row of id; the RC_UNKNOWN row for an id the table lacks.
const RandoCheck& Rando_GetCheck(int32_t id);
// The second spawn points in ascending id order; the one of a check, or null.
std::span<const RandoCheckAltPosition> Rando_CheckAltPositions(void);
const RandoCheckAltPosition* Rando_GetCheckAltPosition(int32_t id);

// Searches in ascending id order; each answers RC_UNKNOWN when no row matches.
RandoCheckId Rando_GetCheckForHoneycomb(int32_t honeycomb);
RandoCheckId Rando_GetCheckForPiece(int32_t piece);
RandoCheckId Rando_GetCheckForMolehill(int32_t ability);
RandoCheckId Rando_GetCheckForToken(int32_t token);
// The secret-item place holding item number 1 to 7 (the six eggs, then the key).
RandoCheckId Rando_GetCheckForSecretItem(int32_t number);
// The wimbit of a level by its colour's object id (94 to 98): one of each per world.
RandoCheckId Rando_GetCheckForWimbit(int32_t level, int32_t objectId);
// The row at exactly (x, y, z), else the check with that second spawn point; (0, 0, 0)
// always answers RC_UNKNOWN, whose row comes first.
RandoCheckId Rando_GetCheckForPosition(int32_t x, int32_t y, int32_t z);
// The piece given for a level's five wimbits: piece 10 * level - 9.
RandoCheckId Rando_GetWimbitPieceCheck(int16_t level);
