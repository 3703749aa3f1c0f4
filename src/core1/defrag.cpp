/*
 * Pairs each start message with one stop message: the loop waits for a start, runs compaction
 * steps, then takes the stop before it waits again. The signal functions post only while the game
 * state is active.
 */
#include "core1/defrag.h"

#include "core1/init.h"
#include "core2/state/gameloop.h"
#include "port/OS/OSMesg.h"
#include "port/OS/OSThread.h"

namespace {

OSThread sDefragThread;
MesgQueue sStartQueue;
MesgQueue sStopQueue;
OSMesg sStartMessages[1];
OSMesg sStopMessages[1];

bool game_running(void) {
    return game_state_get() == CORE_STATE_GAME;
}

} // namespace

void defrag_thread_start(void) {
    // Both queues must exist before the thread starts, because its loop begins by receiving from
    // one of them.
    OSCall_CreateQueue(&sStartQueue, sStartMessages, 1);
    OSCall_CreateQueue(&sStopQueue, sStopMessages, 1);
    OSCall_CreateThread(&sDefragThread, DEFRAG_THREAD_ID, defrag_thread_main, nullptr, nullptr, DEFRAG_THREAD_PRIORITY);
    OSCall_StartThread(&sDefragThread);
}

void defrag_thread_stop(void) {
    OSCall_StopThread(&sDefragThread);
    OSCall_DestroyThread(&sDefragThread);
}

void defrag_signal_start(void) {
    if (game_running()) {
        osSendMesg(&sStartQueue, 0, OS_MESG_BLOCK);
    }
}

void defrag_signal_stop(void) {
    if (game_running()) {
        osSendMesg(&sStopQueue, 0, OS_MESG_BLOCK);
    }
}

void defrag_thread_priority_set(int32_t priority) {
    if (game_running()) {
        OSCall_SetThreadPriority(&sDefragThread, priority);
    }
}

void defrag_thread_main(void*) {
    while (osRecvMesg(&sStartQueue, nullptr, OS_MESG_BLOCK) == 0 && !OS_ShouldThreadsExit()) {
        // The count only looks at the queue and leaves the stop message for the receive below. If
        // the steps run out first, that receive waits for the stop, so it cannot cut short the
        // next round.
        while (OS_QueueCount(&sStopQueue) == 0 && gameloop_defrag_step()) {
        }
        if (osRecvMesg(&sStopQueue, nullptr, OS_MESG_BLOCK) != 0) {
            return;
        }
    }
}
