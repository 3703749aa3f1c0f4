/*
 * Passes the game's and the host's thread calls to the one registry behind HostOs::Threads(),
 * which holds all the state.
 */
#include "OSThread.h"

#include "ThreadRegistry.h"

void OSCall_CreateThread(OSThread* thread, int32_t id, OSThreadEntry entry, void* argument, void* stack,
                         int32_t priority) {
    OS_Threads_Create(thread, id, entry, argument, stack, priority);
}

void OSCall_StartThread(OSThread* thread) {
    OS_Threads_Start(thread);
}

void OSCall_SetThreadPriority(OSThread* thread, int32_t priority) {
    OS_Threads_SetPri(thread, priority);
}

void OSCall_StopThread(OSThread* thread) {
    OS_Threads_Stop(thread);
}

void OSCall_DestroyThread(OSThread* thread) {
    OS_Threads_Destroy(thread);
}

// The stack pointer goes no further than this call; the registry receives the other arguments.
void OS_Threads_Create(OSThread* thread, int32_t id, OSThreadEntry entry, void* argument, void* stack,
                       int32_t priority) {
    HostOs::Threads().Create(thread, id, entry, argument, priority);
}

void OS_Threads_Start(OSThread* thread) {
    HostOs::Threads().Start(thread);
}

void OS_Threads_SetPri(OSThread* thread, int32_t priority) {
    HostOs::Threads().SetPriority(thread, priority);
}

void OS_Threads_Stop(OSThread* thread) {
    HostOs::Threads().Stop(thread);
}

void OS_Threads_Destroy(OSThread* thread) {
    HostOs::Threads().Stop(thread);
}

void OS_RegisterThreadEntry(OSThreadEntry entry) {
    HostOs::Threads().RegisterEntry(entry);
}

// Comes before OS_JoinDecompThreads: loops that never see the flag would use up its wait and be
// detached. A thread blocked in a queue call cannot test the flag until OS_CloseAllQueues wakes
// it.
void OS_RequestThreadsExit(void) {
    HostOs::Threads().RequestExit();
}

bool OS_ShouldThreadsExit(void) {
    return HostOs::Threads().ShouldExit();
}

void OS_JoinDecompThreads(void) {
    HostOs::Threads().JoinAll();
}
