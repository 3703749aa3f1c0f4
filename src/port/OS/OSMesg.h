#pragma once
/* Console message queues and OS events on host threads.
 *
 * A queue record belongs to the game and keeps the console's layout; the game reads
 * its count through OS_QueueCount. The host keeps its own state for each queue (a not-empty and a
 * not-full condition variable and an open flag) beside it, keyed by the record's
 * address; that state is made on first use, starts closed and is never forgotten.
 *
 * A flag of OS_MESG_BLOCK (1) lets a call wait; any other value does not. Queue calls
 * answer 0 on success and -1 when they cannot complete without waiting, or would have
 * to wait on a closed queue; a call that answers -1 changes nothing. One process-wide
 * mutex guards every queue record and state, so every call is thread-safe. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One message: a pointer or an integer in 8 bytes. */
typedef uint64_t OSMesg;

typedef struct MesgQueue {
    void* recvWaitList; /* unused by the host; null once created */
    void* sendWaitList; /* unused by the host; null once created */
    int32_t validCount; /* messages in the queue */
    int32_t first;      /* index of the oldest message */
    int32_t capacity;   /* number of slots in messages */
    OSMesg* messages;   /* the game's ring of capacity slots */
} MesgQueue;

enum {
    OS_MESG_NOBLOCK = 0,
    OS_MESG_BLOCK = 1,
};

/* Event slots that the game registers and the host posts. */
enum {
    OS_EVENT_SP = 4,     /* signal-processor task done */
    OS_EVENT_SI = 5,     /* controller read done */
    OS_EVENT_VI = 7,     /* vertical retrace */
    OS_EVENT_DP = 9,     /* display processor done */
    OS_EVENT_COUNT = 15, /* events 0 to 14 */
};

/* One thread waiting in a queue call, for the thread watchdog's reports. */
typedef struct BlockedWait {
    int32_t threadId; /* OS_CurrentThreadId of the waiter; 0 = free slot */
    MesgQueue* queue;
    int32_t kind; /* OS_WAIT_FULL or OS_WAIT_EMPTY */
} BlockedWait;

enum {
    OS_WAIT_EMPTY = 0, /* a receive waits for a message */
    OS_WAIT_FULL = 1,  /* a send or front insertion waits for room */
    OS_BLOCKED_WAIT_SLOTS = 16,
};

/* Empties the record and points it at the game's message array. A queue the host
 * already knows keeps its open flag. */
void OSCall_CreateQueue(MesgQueue* queue, OSMesg* messages, int32_t capacity);
/* Lets blocking calls wait on the queue (open) or refuses them (closed). */
void OS_SetQueueOpen(MesgQueue* queue, bool open);

/* Appends a message after the newest one. */
int32_t osSendMesg(MesgQueue* queue, OSMesg message, int32_t flag);
/* Inserts a message before the oldest one. */
int32_t OSCall_PushMessageFront(MesgQueue* queue, OSMesg message, int32_t flag);
/* Removes the oldest message into *message; a null message discards it. */
int32_t osRecvMesg(MesgQueue* queue, OSMesg* message, int32_t flag);

/* The number of messages in the queue, read under the queues' lock: the game's threads
 * read counts through this, never validCount itself, while other threads send. */
int32_t OS_QueueCount(const MesgQueue* queue);

/* Files {queue, message} under event; events outside 0..14 are ignored. A null queue
 * unregisters the event. */
void OSCall_SetEventQueue(int32_t event, MesgQueue* queue, OSMesg message);
/* Posts the event's message after the newest one, never waiting. An event posted to no
 * queue is dropped, and so is a retrace (OS_EVENT_VI) that finds its queue full. Any
 * other event that finds its queue full is owed (up to 64 at once): each receive from
 * that queue puts the next owed event in the room it made, so no completion is lost.
 * Creating the queue again forgets what it was owed. */
void OS_SendEventMesg(int32_t event);
/* Posts the event's message before the oldest one, with the same rules; a jammed event
 * owed takes the room before the sent ones. */
void OS_JamEventMesg(int32_t event);

/* Marks every known queue closed and wakes all its waiters, whose calls answer -1.
 * Calls that need not wait still succeed afterwards. */
void OS_CloseAllQueues(void);

/* Copies the busy slots (threadId != 0 and queue != null) in slot order, at most
 * maximum of them, and answers how many it copied. Takes no lock: an entry may be one
 * wait old. */
int32_t OS_ListBlockedWaits(BlockedWait* records, int32_t maximum);

/* Sets the function called each time a thread begins to wait in a queue call, once its
 * wait is listed (null: none). It runs on the waiting thread under the queues' lock, so
 * it must not call the queue functions; it lets a host that drives the threads sleep
 * until they may have settled instead of polling the list. */
void OS_SetWaitObserver(void (*observer)(void));

#ifdef __cplusplus
}
#endif
