#pragma once
/* The scheduler (console thread 5): takes audio and graphics tasks from the game and
 * the audio manager, starts them one at a time on the host's emulated signal
 * processor, lets queued audio work interrupt a running graphics task, tells the
 * retrace manager when a finished frame is to be shown, answers waits for an idle
 * graphics pipeline, ticks the audio manager every second retrace and starts the
 * periodic controller poll.
 *
 * Submitters take task records from a ring of 20, reused without a check: at most 19
 * tasks may wait at once. The state changes only on the scheduler thread; the
 * submitters touch only the ring index, under the task lock. */
#include "port/OS/OSMesg.h"
#include "port/OS/OSSignal.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SCHED_THREAD_ID 5
#define SCHED_THREAD_PRIORITY 60
#define SCHED_TASK_RING_SIZE 20

/* SchedTask types. */
enum {
    SCHED_TASK_AUDIO = 0,
    SCHED_TASK_GFX = 1,
    SCHED_TASK_GFX_OTHER = 2, /* handled as SCHED_TASK_GFX */
    SCHED_TASK_HOLD_GFX = 7,  /* no graphics task starts until the next retrace */
};

/* Graphics task flag: swap the frame buffers once the task's display work is done. */
#define SCHED_FLAG_SWAP 0x40000000u

/* Messages below SCHED_MSG_TASK_MIN are message numbers; the others are task records. */
enum {
    SCHED_MSG_SYNC = 3,
    SCHED_MSG_DP_DONE = 4,
    SCHED_MSG_RETRACE = 5,
    SCHED_MSG_SP_DONE = 6,
    SCHED_MSG_AUDIO_TIMER = 8,
    SCHED_MSG_PAD_POLL = 13,
    SCHED_MSG_TASK_MIN = 100,
};

/* Processor states (sUnkFlag1); a running graphics task is its flags OR SCHED_GFX_TASK. */
enum {
    SCHED_AUDIO_TASK = 4,
    SCHED_GFX_TASK = 8,
    SCHED_NO_TASK = 16,
    SCHED_TASK_YIELDED = 32,
};
/* The display state while no display work is outstanding. */
#define SCHED_DISPLAY_IDLE 2

typedef struct SchedTask {
    int32_t type;
    uint32_t flags; /* graphics only: SCHED_FLAG_SWAP or 0 */
    const void* dataStart;
    const void* dataEnd;   /* one past the last command */
    MesgQueue* replyQueue; /* audio only: gets replyMessage when the task is done */
    OSMesg replyMessage;
} SchedTask;

/* The task record handed to the host: kind (OS_TASK_TYPE_AUDIO or 1 for graphics) and
 * the command list; the host reads nothing else. */
struct OSTask {
    uint32_t type;
    uint32_t flags;
    const void* dataPtr;
    uint32_t dataSize; /* bytes, a multiple of 8 */
};

/* Boot: the task lock with its token, the scheduler thread, the full-screen drawing
 * rectangle and the first viewport record. */
void sched_init(void);
/* The scheduler's queues, event registrations, retrace client slot, state and thread. */
void sched_create_thread(void);
/* Thread 5's loop, until the host asks the game threads to exit. */
void thread5_entry(void* argument);
/* One message of thread 5: a task record or a message number. */
void thread5_handleMessage(OSMesg message);

/* Audio manager: an audio command list; replyMessage goes to replyQueue when done. */
void sched_submit_audio_task(const void* dataStart, const void* dataEnd, MesgQueue* replyQueue, OSMesg replyMessage);
void sched_submit_gfx_task_flags(const void* dataStart, const void* dataEnd, uint32_t flags);
void sched_submit_gfx_task(const void* dataStart, const void* dataEnd);
/* A game frame: the display list, with the swap after its display work. */
void sched_submit_gfx_task_swap(const void* dataStart, const void* dataEnd);
/* Hands message to the port's frame recorder and sends it to the scheduler, waiting
 * for room; for SCHED_MSG_SYNC then waits for the answer. */
void thread5_sendTaskToQueue(OSMesg message);
/* Returns once no graphics work is queued, running or waiting for its display work and
 * no frame flip is pending. */
void sched_wait_gfx_idle(void);
/* The controller module is ready: retraces start the periodic controller poll. */
void sched_enable_pad_timer(void);

MesgQueue* sched_queue_get(void);
MesgQueue* sched_frame_done_queue_get(void);
MesgQueue* sched_task_lock_queue_get(void);
/* 13 values: processor state, saved display state, display state, unanswered syncs,
 * hold-graphics flag, graphics ring read and write index, audio ring read and write
 * index, message count and capacity of the scheduler queue and of the sync queue. */
void sched_debug_state_get(int32_t* record);

#ifdef __cplusplus
}
#endif
