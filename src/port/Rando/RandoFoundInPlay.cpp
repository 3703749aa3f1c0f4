#include "port/Rando/RandoFoundInPlay.h"

#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"

namespace {

// Whether the game, spawning the check's object with its own number in its world (a
// teacher with his lesson), tells the in-play finders that it is this check.
bool FoundAsItself(const RandoCheck& check) {
    if (check.kind == RIK_MOLEHILL) {
        return Molehill_CheckOfLesson(Molehill_LessonOfCheck(check.id)) == check.id;
    }
    return ObjectBehavior_CheckOfObject(check.objectId, check.subId, check.level) == check.id;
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
    return FoundAsItself(check) || HasPlace(check);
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
