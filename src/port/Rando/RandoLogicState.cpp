/*
 * Keeps one logic state for the whole program and hands it out by reference, so a reset shows
 * through every reference already taken.
 */
#include "port/Rando/RandoLogicState.h"

namespace {

RandoLogicState sLogic {};

} // namespace

RandoLogicState& Rando_LogicState(void) {
    return sLogic;
}

void Rando_ResetLogicState(void) {
    for (RandoRegionState& region : sLogic.regions) {
        region.reached = false;
    }
    for (RandoEventState& event : sLogic.events) {
        event.set = false;
    }
    // Each entry is replaced whole, so filled and inPool are lost along with reachable.
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        sLogic.checks[id] = { Rando_GetCheck(id).name, false, false, false };
    }
}
