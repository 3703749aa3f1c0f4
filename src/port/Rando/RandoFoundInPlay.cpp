#include "port/Rando/RandoFoundInPlay.h"

namespace {

// The kinds whose objects the game numbers, so that play finds each check wherever it
// stands.
bool FoundByNumber(RandoItemKind kind) {
    switch (kind) {
        case RIK_EMPTY_HONEYCOMB:
        case RIK_PLINKET:
        case RIK_WIMBIT:
        case RIK_MOLEHILL:
        case RIK_ZORBLE_TOKEN:
        case RIK_SNJ_ITEM:
            return true;
        default:
            return false;
    }
}

bool HasPlace(const RandoCheck& check) {
    return check.x != 0 || check.y != 0 || check.z != 0 || Rando_GetCheckAltPosition(check.id) != nullptr;
}

} // namespace

bool Rando_CheckIsFoundInPlay(int32_t checkId) {
    if (checkId <= RC_UNKNOWN || checkId >= kRandoCheckCount) {
        return false;
    }
    const RandoCheck& check = Rando_GetCheck(checkId);
    return FoundByNumber(check.kind) || HasPlace(check);
}

RandoFoundCount Rando_CountFoundInPlay(RandoItemKind kind) {
    RandoFoundCount count {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.id != RC_UNKNOWN && check.kind == kind) {
            count.total++;
            count.found += Rando_CheckIsFoundInPlay(check.id) ? 1 : 0;
        }
    }
    return count;
}
