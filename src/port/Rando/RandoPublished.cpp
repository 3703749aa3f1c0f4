/*
 * A publication copies the game thread's live state into a new constant object and swaps a shared
 * pointer to it under one mutex. Readers take the pointer under the same mutex, and their copy
 * lives as long as they hold it, even after a newer one replaces it. A skip request travels the
 * other way, as a task posted to the game thread.
 */
#include "port/Rando/RandoPublished.h"

#include "port/GameThreadTasks.h"
#include "port/Rando/RandoState.h"

#include <mutex>

namespace {

std::mutex sMutex;
// Both pointers start at empty objects, so a reader never gets null.
std::shared_ptr<const std::vector<RandoCheckState>> sRunState = std::make_shared<std::vector<RandoCheckState>>();
std::shared_ptr<const RandoLogicState> sLogicState = std::make_shared<RandoLogicState>();

} // namespace

void Rando_PublishRunState(void) {
    // Copied before the lock is taken, so readers wait only for the pointer swap.
    auto copy = std::make_shared<const std::vector<RandoCheckState>>(Rando_RunState());
    std::lock_guard lock(sMutex);
    sRunState = std::move(copy);
}

void Rando_PublishLogicState(void) {
    auto copy = std::make_shared<const RandoLogicState>(Rando_LogicState());
    std::lock_guard lock(sMutex);
    sLogicState = std::move(copy);
}

std::shared_ptr<const std::vector<RandoCheckState>> Rando_PublishedRunState(void) {
    std::lock_guard lock(sMutex);
    return sRunState;
}

std::shared_ptr<const RandoLogicState> Rando_PublishedLogicState(void) {
    std::lock_guard lock(sMutex);
    return sLogicState;
}

void Rando_PostSkipped(int32_t checkId, bool skipped) {
    GameThreadTaskList::Process().Post([checkId, skipped] {
        // Searched when the task runs, not when it is posted; the first matching entry is changed.
        for (RandoCheckState& state : Rando_RunState()) {
            if (state.checkId == checkId) {
                state.skipped = skipped;
                Rando_PublishRunState();
                return;
            }
        }
    });
}
