#include "port/Rando/RandoObjectPaths.h"

#include "port/Enhancements/Fixes/TokenRenumbering.h"
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"

namespace {

constexpr int32_t kTokenActor = 45;

struct RunTimeObject {
    RandoCheckId check;
    // The number the game gives the object as it makes it.
    int32_t number;
};
// The objects made at run time: the honeycombs with the number the game sets pending,
// released by a switch (src/core2/zv/marker.cpp, bonus_piece_spawn_at_node) or dropped
// in a bundle (src/core2/qv/quasbi3.cpp, src/core2/qm/vegetables.cpp,
// src/core2/qm/dolmo.cpp); the plinkets a witch switch's warp makes the piece list
// spawn at a node (src/core2/gc/pendingwarp.cpp), with the list's number.
constexpr RunTimeObject kRunTimeObjects[] = {
    { RC_QV_EMPTY_HONEYCOMB_CACTUS, 11 },
    { RC_XQB_EMPTY_HONEYCOMB_BOAT_HOUSE, 15 },
    { RC_QV_EMPTY_HONEYCOMB_QUASBI, 12 },
    { RC_QM_EMPTY_HONEYCOMB_BRASSOW, 23 },
    { RC_QM_EMPTY_HONEYCOMB_DOLMOS, 24 },
    { RC_JL_PLINKET_WITCH_SWITCH_ZORBLES_MOUNTAIN, 52 },
    { RC_JL_PLINKET_WITCH_SWITCH_JEZZEL_QUELMISH_COVE, 54 },
    { RC_JL_PLINKET_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION, 57 },
    { RC_JL_PLINKET_WITCH_SWITCH_XANDRY_QODDLE_BAY, 59 },
    { RC_JL_PLINKET_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD, 60 },
};

bool HasPlace(const RandoObjectPath& path) {
    return path.x != 0 || path.y != 0 || path.z != 0;
}

RandoObjectPath RecordAt(int32_t number, int32_t x, int32_t y, int32_t z) {
    return { RandoObjectPathKind::MapRecord, number, 0, x, y, z };
}

int32_t RecordAnswer(const RandoCheck& check, const RandoObjectPath& path) {
    int32_t number = path.number;
    if (check.objectId == kTokenActor) {
        const int32_t at[3] = { path.x, path.y, path.z };
        number = ObjectBehavior_TokenNumberInFile(path.map, at, number);
    }
    // The place learned from the record is the numbered object's check; a record whose
    // object the game does not tell apart is found by the table's place only.
    const int32_t numbered = ObjectBehavior_CheckOfObject(check.objectId, number, check.level);
    if (numbered != RC_UNKNOWN || !HasPlace(path)) {
        return numbered;
    }
    return Rando_GetCheckForPosition(path.x, path.y, path.z);
}

} // namespace

std::vector<RandoObjectPath> Rando_ObjectPathsOf(const RandoCheck& check) {
    if (check.id == RC_UNKNOWN) {
        return {};
    }
    if (check.kind == RIK_MOLEHILL) {
        return { { RandoObjectPathKind::Lesson, Molehill_LessonOfCheck(check.id), 0, 0, 0, 0 } };
    }
    for (const RunTimeObject& row : kRunTimeObjects) {
        if (row.check == check.id) {
            return { { RandoObjectPathKind::RunTime, row.number, 0, check.x, check.y, check.z } };
        }
    }
    if (check.objectId == kTokenActor) {
        for (const TokenRenumbering& row : TokenRenumberings()) {
            if (Rando_GetCheckForToken(row.to) == check.id) {
                const int32_t* at = row.position;
                return { { RandoObjectPathKind::MapRecord, row.from, row.map, at[0], at[1], at[2] } };
            }
        }
    }
    std::vector<RandoObjectPath> paths = { RecordAt(check.subId, check.x, check.y, check.z) };
    if (const RandoCheckAltPosition* alt = Rando_GetCheckAltPosition(check.id)) {
        paths.push_back(RecordAt(check.subId, alt->x, alt->y, alt->z));
    }
    return paths;
}

int32_t Rando_FinderAnswerOf(const RandoCheck& check, const RandoObjectPath& path) {
    switch (path.kind) {
        case RandoObjectPathKind::MapRecord:
            return RecordAnswer(check, path);
        case RandoObjectPathKind::RunTime: {
            const int32_t placed = HasPlace(path) ? Rando_GetCheckForPosition(path.x, path.y, path.z) : RC_UNKNOWN;
            return placed != RC_UNKNOWN ? placed
                                        : ObjectBehavior_CheckOfRunTimeObject(check.objectId, path.number, check.level);
        }
        case RandoObjectPathKind::Lesson:
            return Molehill_CheckOfLesson(path.number);
    }
    return RC_UNKNOWN;
}
