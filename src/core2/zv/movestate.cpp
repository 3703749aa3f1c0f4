/*
 * Dispatches the player's movement through a table of handlers indexed by state id. The table is
 * loaded first; then one current id picks which update or interrupt handler runs, and a switch
 * runs the old state's exit before the new one's enter. Handlers take no arguments, so they read
 * the ids, the interrupt kind and the answer from the statics here.
 */
#include "core2/zv/movestate.h"

namespace {

struct MoveStateSlot {
    MoveStateHandler enter;
    MoveStateHandler update;
    MoveStateHandler exit;
    MoveStateHandler interrupt;
};

MoveStateSlot sSlots[MOVESTATE_SLOT_COUNT];
MoveStateId sCurrent;
MoveStateId sPrevious;
MoveStateId sNext;
PlayerInterruptId sInterruptId;
int32_t sInterruptResult;

bool SlotExists(MoveStateId state) {
    return state >= 0 && state < MOVESTATE_SLOT_COUNT;
}

// An id out of range, such as 166, gets an empty slot, so callers find null handlers and Run skips
// them.
const MoveStateSlot& SlotOf(MoveStateId state) {
    static const MoveStateSlot kEmpty = {};
    return SlotExists(state) ? sSlots[state] : kEmpty;
}

void SetHandler(MoveStateId state, MoveStateHandler MoveStateSlot::*handler, MoveStateHandler fn) {
    if (SlotExists(state)) {
        sSlots[state].*handler = fn;
    }
}

void Run(MoveStateHandler fn) {
    if (fn != nullptr) {
        fn();
    }
}

} // namespace

// Setting the state that is already current is still a full switch: its exit and then its enter
// run again.
void movestate_set(MoveStateId state) {
    if (state == 0) {
        return;
    }
    // Set before exit runs, so an exit handler can see where it is going: croc_form_exit_common
    // keeps the form's settings on 94 to 95 but drops them on 94 to 1.
    sNext = state;
    Run(SlotOf(sCurrent).exit);
    sPrevious = sCurrent;
    sCurrent = state;
    sNext = 0;
    Run(SlotOf(state).enter);
}

void movestate_update(void) {
    Run(SlotOf(sCurrent).update);
}

int32_t movestate_interrupt(PlayerInterruptId kind) {
    sInterruptId = kind;
    // Cleared first so that an earlier interrupt's answer cannot be returned when this handler
    // sets none.
    sInterruptResult = MOVESTATE_NO_HANDLER;
    Run(SlotOf(sCurrent).interrupt);
    return sInterruptResult;
}

MoveStateId movestate_current(void) {
    return sCurrent;
}

MoveStateId movestate_previous(void) {
    return sPrevious;
}

MoveStateId movestate_next(void) {
    return sNext;
}

PlayerInterruptId movestate_interrupt_id(void) {
    return sInterruptId;
}

void movestate_interrupt_result_set(int32_t result) {
    sInterruptResult = result;
}

void movestate_table_clear(void) {
    for (MoveStateSlot& slot : sSlots) {
        slot = {};
    }
}

void movestate_table_load(void) {
    for (const MoveStateDescriptor* d = kMoveStateDescriptors; d->id != 0; d++) {
        if (SlotExists(d->id)) {
            sSlots[d->id] = { d->enter, d->update, d->exit, d->interrupt };
        }
    }
}

// Runs no exit handler, unlike movestate_set, which ignores 0.
void movestate_reset(void) {
    sCurrent = 0;
    sPrevious = 0;
    sNext = 0;
}

MoveStateHandler movestate_enter_fn(MoveStateId state) {
    return SlotOf(state).enter;
}

MoveStateHandler movestate_update_fn(MoveStateId state) {
    return SlotOf(state).update;
}

MoveStateHandler movestate_exit_fn(MoveStateId state) {
    return SlotOf(state).exit;
}

MoveStateHandler movestate_interrupt_fn(MoveStateId state) {
    return SlotOf(state).interrupt;
}

void movestate_enter_fn_set(MoveStateId state, MoveStateHandler fn) {
    SetHandler(state, &MoveStateSlot::enter, fn);
}

void movestate_update_fn_set(MoveStateId state, MoveStateHandler fn) {
    SetHandler(state, &MoveStateSlot::update, fn);
}

void movestate_exit_fn_set(MoveStateId state, MoveStateHandler fn) {
    SetHandler(state, &MoveStateSlot::exit, fn);
}

void movestate_interrupt_fn_set(MoveStateId state, MoveStateHandler fn) {
    SetHandler(state, &MoveStateSlot::interrupt, fn);
}
