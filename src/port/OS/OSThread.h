#pragma once
/* Console threads on host threads.
 *
 * The game creates its console threads as usual; only a thread whose entry function
 * was registered with OS_RegisterThreadEntry gets a host thread when started. The
 * host keys its bookkeeping by the address of the game's thread record, keeps the
 * console priority as bookkeeping only, and owns every host thread it starts until it
 * is joined (stop, destroy, OS_JoinDecompThreads) or, past the exit bound, detached.
 * Every call is thread-safe. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game's thread record; the host uses only its address. */
typedef struct OSThread {
    int64_t reserved;
} OSThread;

typedef void (*OSThreadEntry)(void* argument);

/* Files the record, or overwrites the entry, argument, id and priority of a filed one,
 * and marks it not started. The stack is ignored. */
void OSCall_CreateThread(OSThread* thread, int32_t id, OSThreadEntry entry, void* argument, void* stack,
                         int32_t priority);
/* Starts a host thread running entry(argument) when the record is filed, not started,
 * and its entry is registered; otherwise does nothing. */
void OSCall_StartThread(OSThread* thread);
/* Stores the priority of a filed record; any other record (null among them) is ignored. */
void OSCall_SetThreadPriority(OSThread* thread, int32_t priority);
/* Forgets the record and waits until its host thread has returned. A thread that
 * stops its own record is detached instead, since it cannot wait for itself. */
void OSCall_StopThread(OSThread* thread);
/* The same as OSCall_StopThread. */
void OSCall_DestroyThread(OSThread* thread);

/* The host side of the calls above, which forward to these. */
void OS_Threads_Create(OSThread* thread, int32_t id, OSThreadEntry entry, void* argument, void* stack,
                       int32_t priority);
void OS_Threads_Start(OSThread* thread);
void OS_Threads_SetPri(OSThread* thread, int32_t priority);
void OS_Threads_Stop(OSThread* thread);
void OS_Threads_Destroy(OSThread* thread);

/* Allows entry to run on a host thread. */
void OS_RegisterThreadEntry(OSThreadEntry entry);
/* Sets the exit flag that the game's thread loops test each turn. */
void OS_RequestThreadsExit(void);
bool OS_ShouldThreadsExit(void);
/* At exit: waits up to 2 seconds for every started thread to return from its entry,
 * then joins them all; when some have not returned, detaches them all and logs a
 * warning. Thread records stay filed. */
void OS_JoinDecompThreads(void);

#ifdef __cplusplus
}
#endif
