// Look-ups and searches over the check table. The rows are constant data in id order,
// so a walk in ascending id is a walk over the array and nothing is ever inserted.
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoCheckRows.h"

namespace {

static_assert(sizeof(kRandoCheckRows) / sizeof(kRandoCheckRows[0]) == kRandoCheckCount);

// The first row of kind whose sub id is number.
RandoCheckId FindByNumber(RandoItemKind kind, int32_t number) {
    for (const RandoCheck& check : kRandoCheckRows) {
        // Both tests are needed because sub ids are numbered separately within each kind: a
        // honeycomb and a molehill may carry the same number. Where several rows of a kind share a
        // number, the lowest check id wins.
        if (check.kind == kind && check.subId == number) {
            return check.id;
        }
    }
    return RC_UNKNOWN;
}

} // namespace

std::span<const RandoCheck> Rando_CheckTable(void) {
    return kRandoCheckRows;
}

const RandoCheck& Rando_GetCheck(int32_t id) {
    // The id doubles as the array index, so row n has to carry id n; a gap or a reordered row
    // would hand back another check. With 1208 rows, 1207 is the last id served, while -1 and 1208
    // both get the RC_UNKNOWN row.
    return id >= 0 && id < kRandoCheckCount ? kRandoCheckRows[id] : kRandoCheckRows[RC_UNKNOWN];
}

std::span<const RandoCheckAltPosition> Rando_CheckAltPositions(void) {
    return kRandoCheckAltPositions;
}

const RandoCheckAltPosition* Rando_GetCheckAltPosition(int32_t id) {
    for (const RandoCheckAltPosition& alt : kRandoCheckAltPositions) {
        if (alt.id == id) {
            return &alt;
        }
    }
    return nullptr;
}

RandoCheckId Rando_GetCheckForHoneycomb(int32_t honeycomb) {
    return FindByNumber(RIK_EMPTY_HONEYCOMB, honeycomb);
}

RandoCheckId Rando_GetCheckForPiece(int32_t piece) {
    return FindByNumber(RIK_PLINKET, piece);
}

RandoCheckId Rando_GetCheckForMolehill(int32_t ability) {
    return FindByNumber(RIK_MOLEHILL, ability);
}

RandoCheckId Rando_GetCheckForToken(int32_t token) {
    return FindByNumber(RIK_ZORBLE_TOKEN, token);
}

RandoCheckId Rando_GetCheckForSecretItem(int32_t number) {
    // The key is searched as RIK_SNJ_ITEM too, since check rows give eggs and key that one kind;
    // RIK_SNJ_KEY occurs only on items.
    return FindByNumber(RIK_SNJ_ITEM, number);
}

RandoCheckId Rando_GetCheckForWimbit(int32_t level, int32_t objectId) {
    for (const RandoCheck& check : kRandoCheckRows) {
        // Wimbit rows have sub id 0, so level and colour together have to pick the row out.
        if (check.kind == RIK_WIMBIT && check.level == level && check.objectId == objectId) {
            return check.id;
        }
    }
    return RC_UNKNOWN;
}

RandoCheckId Rando_GetCheckForPosition(int32_t x, int32_t y, int32_t z) {
    for (const RandoCheck& check : kRandoCheckRows) {
        if (check.x == x && check.y == y && check.z == z) {
            return check.id;
        }
    }
    // Reached only when no row has this position, so a main spawn point wins over another check's
    // second one.
    for (const RandoCheckAltPosition& alt : kRandoCheckAltPositions) {
        if (alt.x == x && alt.y == y && alt.z == z) {
            return alt.id;
        }
    }
    return RC_UNKNOWN;
}

RandoCheckId Rando_GetWimbitPieceCheck(int16_t level) {
    // Level 1 gives piece 1, level 2 piece 11 and level 3 piece 21.
    return FindByNumber(RIK_PLINKET, 10 * static_cast<int32_t>(level) - 9);
}
