/*
 * Models the signal processor with independent atomics instead of a lock. A graphics task goes
 * from OSCall_StartSignalTask through sPendingTask to whichever taker exchanges it out. A yield
 * moves from sYieldRequested to sYielded in OSCall_TakeTaskYield, and the next graphics start uses
 * it up.
 */
#include "OSSignal.h"

#include "OSMesg.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<uint32_t> sStatus { 0 };
std::atomic<OSTask*> sPendingTask { nullptr };
std::atomic<bool> sYieldRequested { false };
std::atomic<bool> sYielded { false };

uint32_t TaskType(const OSTask* task) {
    uint32_t type;
    std::memcpy(&type, task, sizeof(type));
    return type;
}

} // namespace

uint32_t OSCall_GetSignalStatus(void) {
    return sStatus.load();
}

bool OS_SignalHoldIsSet(void) {
    return (OSCall_GetSignalStatus() & OS_SIGNAL_HOLD) != 0;
}

void OSCall_SetSignalStatus(uint32_t request) {
    // Request 0x18 gives set 2 and clear 4, so status 4 becomes 6, then 2. A bit both set and
    // cleared ends clear.
    const uint32_t set =
        ((request & OS_SIGNAL_SET_HOLD) ? OS_SIGNAL_HOLD : 0) | ((request & OS_SIGNAL_SET_AUX) ? OS_SIGNAL_AUX : 0);
    const uint32_t clear =
        ((request & OS_SIGNAL_CLEAR_HOLD) ? OS_SIGNAL_HOLD : 0) | ((request & OS_SIGNAL_CLEAR_AUX) ? OS_SIGNAL_AUX : 0);
    if (set != 0) {
        sStatus.fetch_or(set);
    }
    if (clear != 0) {
        sStatus.fetch_and(~clear);
    }
}

void OSCall_StartSignalTask(OSTask* task) {
    // Tested before sYielded, so an audio start between yield and restart leaves that flag for the
    // graphics task.
    if (TaskType(task) == OS_TASK_TYPE_AUDIO) {
        OS_JamEventMesg(OS_EVENT_SP);
        return;
    }
    if (sYielded.exchange(false)) {
        return;
    }
    sPendingTask.store(task);
}

void OSCall_YieldSignalTask(void) {
    sYieldRequested.store(true);
    OS_JamEventMesg(OS_EVENT_SP);
}

int32_t OSCall_TakeTaskYield(void) {
    if (!sYieldRequested.exchange(false)) {
        return 0;
    }
    sYielded.store(true);
    return 1;
}

OSTask* OS_PeekPendingTask(void) {
    return sPendingTask.load();
}

OSTask* OS_TakePendingTask(void) {
    return sPendingTask.exchange(nullptr);
}
