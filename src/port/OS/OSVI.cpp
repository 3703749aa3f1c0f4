/*
 * Forwards the game's video calls and the host's retrace calls to the one service behind
 * HostOs::Retrace().
 */
#include "OSVI.h"

#include "RetraceService.h"

void OS_VI_StartRetraceThread(void) {
    HostOs::Retrace().Start();
}

void OS_VI_StopRetraceThread(void) {
    HostOs::Retrace().Stop();
}

// Files the pair in the message queues' event table, not in the retrace service, so it needs no
// running pulse thread.
void OSCall_SetRetraceEvent(MesgQueue* queue, OSMesg message) {
    OSCall_SetEventQueue(OS_EVENT_VI, queue, message);
}

void OSCall_SwapFramebuffer(void* framebuffer) {
    HostOs::Retrace().SwapFramebuffer(framebuffer);
}

void* OSCall_GetShownFramebuffer(void) {
    return HostOs::Retrace().ShownFramebuffer();
}

void* OSCall_GetQueuedFramebuffer(void) {
    return HostOs::Retrace().QueuedFramebuffer();
}

int64_t OS_VI_GetLastSwapTime(void) {
    return HostOs::Retrace().LastSwapTime();
}

int64_t OS_VI_GetSwapTime(void) {
    return HostOs::Retrace().SwapTime();
}

// A time exactly on a pulse yields the following one, 16,666,667 ns later.
int64_t OS_VI_NextRetraceTime(int64_t time) {
    return HostOs::Retrace().NextRetraceAfter(time);
}

void OSCall_SetBlackScreen(bool black) {
    HostOs::Retrace().SetBlackScreen(black);
}

bool OS_VI_IsBlack(void) {
    return HostOs::Retrace().IsBlack();
}
