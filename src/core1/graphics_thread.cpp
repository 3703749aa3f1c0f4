/*
 * Runs the scheduler as a single message loop. Submitters fill a task record and send its address
 * to the thread's queue, where retraces, timers and processor events arrive too. Tasks wait in an
 * audio or a graphics ring until a handler finds the processor idle, and each handler moves the
 * state on and may start the next task or answer a waiting sync. Because the handlers run one
 * after another on one thread, their state needs no lock; only the record index and the boot flags
 * are shared with other threads.
 */
#include "core1/graphics_thread.h"

#include "core1/audio.h"
#include "core1/joy.h"
#include "core1/screen.h"
#include "core1/vimgr.h"
#include "port/Audio/AudioClock.h"
#include "port/DevTools/ThreadWatchdog.h"
#include "port/EngineHelpers.h"
#include "port/Game.h"
#include "port/OS/OSCont.h"
#include "port/OS/OSThread.h"
#include "port/OS/OSTimer.h"
#include "port/OS/OSVI.h"

#include <atomic>

namespace {

constexpr int32_t kWatchdogSlot = 3;
// The audio manager ticks 280,000 console ticks (5.97 ms) after every second retrace.
constexpr OSTime kAudioTimerTicks = 280000;
// The controller poll follows each retrace by two thirds of a frame (14.8 ms) of the
// console's clock rate.
constexpr int64_t kConsoleClockRate = 62500000;
// Integer steps from left to right: 62500000 / 60 = 1041666, then * 2 / 3 = 694444 ticks.
constexpr OSTime kPadPollTicks = kConsoleClockRate / 60 * 2 / 3;

// Circular queue of task pointers. Equal indices mean empty, so one slot stays unused and 20 slots
// hold 19 tasks.
struct TaskRing {
    SchedTask* tasks[SCHED_TASK_RING_SIZE];
    int32_t read;
    int32_t write;
};

OSThread sThread5;
MesgQueue sThread5MesgQueue;
MesgQueue sThread5SyncMesgQueue;
MesgQueue sTaskDataListLockMesgQueue;
OSMesg sThread5Messages[20];
OSMesg sThread5SyncMessages[10];
OSMesg sTaskLockMessages[1];

// Task records handed out by the submitters, under the task lock.
SchedTask sTaskRecords[SCHED_TASK_RING_SIZE];
// Next record to hand out; changed under the task lock once the scheduler runs.
int32_t sTaskRecordIndex = 0;

// Scheduler-thread state.
int32_t sUnkFlag1 = SCHED_NO_TASK;       // processor state
uint32_t sUnkFlag2 = SCHED_DISPLAY_IDLE; // display state
// Display state of the graphics task started last. It reaches sUnkFlag2 at once, or, while the
// signal hold is set, at the retrace that clears the hold.
uint32_t sSavedDisplayState = SCHED_DISPLAY_IDLE;
// Processor state of an interrupted graphics task, put back when that task resumes.
int32_t sSavedProcessorState = SCHED_NO_TASK;
// Syncs received but not yet answered.
int32_t sSyncCounter = 0;
bool sHoldGfx = false;
// True while an interrupted graphics task waits for the audio task to finish.
bool sYielded = false;
int32_t sRetraceCount = 0;
// The buffer on show when the last swap was signalled; a different one at a retrace means the flip
// has happened.
void* sRememberedFramebuffer = nullptr;
TaskRing sGfxRing;
TaskRing sAudioRing;
SchedTask* sCurrentAudioTask = nullptr;
OSTask sAudioConsoleTask;
// Keeps describing an interrupted graphics task until it resumes, since no other graphics task
// starts before the processor is idle.
OSTask sGfxConsoleTask;
OSTimer sAudioTimer;
OSTimer sPadPollTimer;

// Set by the game thread at boot.
std::atomic<bool> sPadPollEnabled { false };
// The first sync of the process clears the hold bit.
std::atomic<bool> sSyncUsed { false };

bool ring_empty(const TaskRing& ring) {
    return ring.read == ring.write;
}

// A full ring drops the new record.
void ring_push(TaskRing& ring, SchedTask* task) {
    const int32_t next = (ring.write + 1) % SCHED_TASK_RING_SIZE;
    if (next == ring.read) {
        return;
    }
    ring.tasks[ring.write] = task;
    ring.write = next;
}

// Does not test for an empty ring; callers must know that it holds a task.
SchedTask* ring_pop(TaskRing& ring) {
    SchedTask* task = ring.tasks[ring.read];
    ring.read = (ring.read + 1) % SCHED_TASK_RING_SIZE;
    return task;
}

void fill_console_task(OSTask& console, uint32_t type, const SchedTask* task) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(task->dataStart);
    const uintptr_t end = reinterpret_cast<uintptr_t>(task->dataEnd);
    console.type = type;
    console.flags = 0;
    console.dataPtr = task->dataStart;
    // Rounds down to whole 8-byte commands: 100 bytes become 96. An end at or before the start
    // gives 0.
    console.dataSize = end > start ? static_cast<uint32_t>((end - start) & ~uintptr_t { 7 }) : 0;
}

void start_audio_task(SchedTask* task) {
    fill_console_task(sAudioConsoleTask, OS_TASK_TYPE_AUDIO, task);
    sCurrentAudioTask = task;
    OSCall_StartSignalTask(&sAudioConsoleTask);
    // Writing the state after the start is fine: completion arrives as a message, which this
    // thread handles only after the current handler returns.
    sUnkFlag1 = SCHED_AUDIO_TASK;
}

// Takes the head of the graphics ring; a record whose type is no longer a graphics
// type (records are reused) is dropped there.
void start_next_gfx_task(void) {
    SchedTask* task = ring_pop(sGfxRing);
    if (task->type != SCHED_TASK_GFX && task->type != SCHED_TASK_GFX_OTHER) {
        return;
    }
    fill_console_task(sGfxConsoleTask, SCHED_TASK_GFX, task);
    OSCall_StartSignalTask(&sGfxConsoleTask);
    // For a swap task this is 0x40000008, so a graphics task is recognised by testing the
    // SCHED_GFX_TASK bit, not by equality.
    sUnkFlag1 = static_cast<int32_t>(task->flags | SCHED_GFX_TASK);
    sSavedDisplayState = task->flags | 1;
    if (!OS_SignalHoldIsSet()) {
        sUnkFlag2 = sSavedDisplayState;
    }
}

// Releases one waiter. Further waiters need further events, one answer each.
void answer_sync(void) {
    osSendMesg(&sThread5SyncMesgQueue, 0, OS_MESG_NOBLOCK);
    sSyncCounter--;
}

void thread5_handleTask(SchedTask* task) {
    switch (task->type) {
        case SCHED_TASK_AUDIO:
            ring_push(sAudioRing, task);
            break;
        case SCHED_TASK_GFX:
        case SCHED_TASK_GFX_OTHER:
            ring_push(sGfxRing, task);
            break;
        case SCHED_TASK_HOLD_GFX:
            sHoldGfx = true;
            return;
        default:
            return;
    }
    // A busy processor leaves the task in its ring, to be picked up by a later event.
    if (sUnkFlag1 != SCHED_NO_TASK) {
        return;
    }
    if (task->type == SCHED_TASK_AUDIO) {
        // The ring cannot be empty here: either the push succeeded or it was refused because the
        // ring was full. The task popped is the oldest one, not necessarily the one just received.
        start_audio_task(ring_pop(sAudioRing));
    } else if (!sHoldGfx) {
        start_next_gfx_task();
    }
}

void thread5_handleSyncEvent(void) {
    // With nothing running, queued or held, the answer goes out at once; otherwise the sync is
    // counted and a later event answers it.
    if (sUnkFlag1 == SCHED_NO_TASK && sUnkFlag2 == SCHED_DISPLAY_IDLE && ring_empty(sGfxRing) && !OS_SignalHoldIsSet()) {
        osSendMesg(&sThread5SyncMesgQueue, 0, OS_MESG_NOBLOCK);
        return;
    }
    sSyncCounter++;
}

void thread5_handleDPEvent(void) {
    if ((sUnkFlag2 & SCHED_FLAG_SWAP) != 0) {
        OSCall_SetSignalStatus(OS_SIGNAL_SET_HOLD);
        // Recorded before the swap is signalled; taken afterwards, it could already be the new
        // buffer, and the retrace would miss the change.
        sRememberedFramebuffer = OSCall_GetShownFramebuffer();
        vimgr_signal_swap();
    }
    // Both states are reset before the next start, which sets them again for its own task.
    sUnkFlag2 = SCHED_DISPLAY_IDLE;
    sSavedDisplayState = SCHED_DISPLAY_IDLE;
    if (sUnkFlag1 == SCHED_NO_TASK && !ring_empty(sGfxRing) && !sHoldGfx) {
        start_next_gfx_task();
    } else if (sSyncCounter != 0 && ring_empty(sGfxRing) && !OS_SignalHoldIsSet()) {
        answer_sync();
    }
}

void thread5_handleVIRetraceEvent(void) {
    // A sync is waiting and no graphics work is left. The signal hold is not part of the test: in
    // this case it is cleared below even if the shown buffer has not changed.
    const bool ready = sSyncCounter != 0 && ring_empty(sGfxRing) && sSavedDisplayState == SCHED_DISPLAY_IDLE &&
                       sUnkFlag1 == SCHED_NO_TASK;
    if (OSCall_GetShownFramebuffer() != sRememberedFramebuffer || ready) {
        if (OS_SignalHoldIsSet()) {
            OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
            // Publishes the state of a graphics task that was started during the hold.
            sUnkFlag2 = sSavedDisplayState;
        }
        if (ready) {
            answer_sync();
        }
    }
    sRetraceCount++;
    // Nothing is started here. Waiting graphics tasks get their turn at the next processor or
    // display event, or when another graphics task arrives.
    sHoldGfx = false;
    if (sRetraceCount % 2 == 0) {
        // Stopping first keeps a timer that is still pending from being armed twice. The zero
        // interval makes it fire once.
        OSCall_StopTimer(&sAudioTimer);
        osSetTimer(&sAudioTimer, kAudioTimerTicks, 0, &sThread5MesgQueue, SCHED_MSG_AUDIO_TIMER);
    }
    if (sPadPollEnabled.load() && OS_IsSiServiceActive()) {
        OSCall_StopTimer(&sPadPollTimer);
        osSetTimer(&sPadPollTimer, kPadPollTicks, 0, &sThread5MesgQueue, SCHED_MSG_PAD_POLL);
    }
}

void thread5_handleSPEvent(void) {
    // This event ends the graphics task's run after a yield request, whether it was interrupted or
    // had already finished. Audio is still queued, because nothing pops the audio ring in this
    // state.
    if (sUnkFlag1 == SCHED_TASK_YIELDED) {
        if (!ring_empty(sAudioRing)) {
            SchedTask* task = ring_pop(sAudioRing);
            // Asked before the audio task takes the processor. Any result but 1 means there is
            // nothing to resume, so the processor goes idle after the audio.
            sYielded = OSCall_TakeTaskYield() == 1;
            start_audio_task(task);
        }
        return;
    }
    if (sUnkFlag1 == SCHED_AUDIO_TASK) {
        // The submitter is told first, whether or not a graphics task resumes.
        if (sCurrentAudioTask->replyQueue != nullptr) {
            osSendMesg(sCurrentAudioTask->replyQueue, sCurrentAudioTask->replyMessage, OS_MESG_NOBLOCK);
        }
        if (sYielded) {
            OSCall_StartSignalTask(&sGfxConsoleTask);
            // Returning with the graphics state restored leaves the processor busy; the resumed
            // task brings its own completion event.
            sUnkFlag1 = sSavedProcessorState;
            sYielded = false;
            return;
        }
    }
    // Queued audio is not started from here; it waits for the audio timer.
    sUnkFlag1 = SCHED_NO_TASK;
    if (!ring_empty(sGfxRing) && !sHoldGfx) {
        start_next_gfx_task();
    } else if (sSyncCounter != 0 && sUnkFlag2 == SCHED_DISPLAY_IDLE && !OS_SignalHoldIsSet()) {
        answer_sync();
    }
}

void thread5_handleAudioTimerEvent(void) {
    // On such a pass the audio manager gets no tick and queued audio stays queued.
    if (port_audioHeld() || AudioClock_DeadlinePassed() != 0) {
        return;
    }
    if (MesgQueue* tick = audio_tick_queue_get()) {
        osSendMesg(tick, 0, OS_MESG_NOBLOCK);
    }
    if (ring_empty(sAudioRing)) {
        return;
    }
    // An idle processor takes the audio task now, and a graphics task is asked to yield. With
    // audio running or a yield already requested, neither branch applies and the queue waits.
    if (sUnkFlag1 == SCHED_NO_TASK) {
        start_audio_task(ring_pop(sAudioRing));
    } else if ((sUnkFlag1 & SCHED_GFX_TASK) != 0) {
        OSCall_YieldSignalTask();
        // Must be saved before the next line overwrites it, or the flags of the interrupted task
        // would be lost.
        sSavedProcessorState = sUnkFlag1;
        sUnkFlag1 = SCHED_TASK_YIELDED;
    }
}

// The next task record, taken under the task lock.
SchedTask* next_task_record(void) {
    // The lock is a queue holding one token: receiving takes it, sending returns it. If the
    // receive fails, no token was taken and none is put back.
    const bool locked = osRecvMesg(&sTaskDataListLockMesgQueue, nullptr, OS_MESG_BLOCK) == 0;
    SchedTask* task = &sTaskRecords[sTaskRecordIndex];
    // Wraps from 19 to 0. The lock covers only this index; the submitter fills in the record after
    // releasing it.
    sTaskRecordIndex = (sTaskRecordIndex + 1) % SCHED_TASK_RING_SIZE;
    if (locked) {
        osSendMesg(&sTaskDataListLockMesgQueue, 0, OS_MESG_BLOCK);
    }
    return task;
}

} // namespace

void sched_init(void) {
    sTaskRecordIndex = 0;
    OSCall_CreateQueue(&sTaskDataListLockMesgQueue, sTaskLockMessages, 1);
    // Puts the token in place before any submitter runs; without it the first request for a record
    // would block.
    osSendMesg(&sTaskDataListLockMesgQueue, 0, OS_MESG_NOBLOCK);
    sched_create_thread();
    screen_reset_rect();
}

void sched_create_thread(void) {
    OSCall_CreateQueue(&sThread5MesgQueue, sThread5Messages, 20);
    OSCall_CreateQueue(&sThread5SyncMesgQueue, sThread5SyncMessages, 10);
    OSCall_SetEventQueue(OS_EVENT_DP, &sThread5MesgQueue, SCHED_MSG_DP_DONE);
    OSCall_SetEventQueue(OS_EVENT_SP, &sThread5MesgQueue, SCHED_MSG_SP_DONE);
    vimgr_register_client(&sThread5MesgQueue, SCHED_MSG_RETRACE);
    sUnkFlag2 = SCHED_DISPLAY_IDLE;
    sSavedDisplayState = SCHED_DISPLAY_IDLE;
    sUnkFlag1 = SCHED_NO_TASK;
    sSavedProcessorState = SCHED_NO_TASK;
    sSyncCounter = 0;
    sHoldGfx = false;
    sYielded = false;
    sGfxRing.read = sGfxRing.write = 0;
    sAudioRing.read = sAudioRing.write = 0;
    // Comes last, so the thread starts with its queues, registrations and state complete.
    OSCall_CreateThread(&sThread5, SCHED_THREAD_ID, thread5_entry, nullptr, nullptr, SCHED_THREAD_PRIORITY);
    OSCall_StartThread(&sThread5);
}

void thread5_entry(void*) {
    OSMesg message;
    // A failed receive means the host closed the queues at exit.
    while (osRecvMesg(&sThread5MesgQueue, &message, OS_MESG_BLOCK) == 0 && !OS_ShouldThreadsExit()) {
        // Beats once per message, so retraces keep it going when no tasks arrive.
        ThreadWatchdog_Heartbeat(kWatchdogSlot);
        thread5_handleMessage(message);
    }
}

void thread5_handleMessage(OSMesg message) {
    if (message >= SCHED_MSG_TASK_MIN) {
        // Values from 100 up are record addresses, which lets one queue carry both tasks and
        // events.
        thread5_handleTask(reinterpret_cast<SchedTask*>(static_cast<uintptr_t>(message)));
        return;
    }
    switch (message) {
        case SCHED_MSG_SYNC:
            thread5_handleSyncEvent();
            break;
        case SCHED_MSG_DP_DONE:
            thread5_handleDPEvent();
            break;
        case SCHED_MSG_RETRACE:
            thread5_handleVIRetraceEvent();
            break;
        case SCHED_MSG_SP_DONE:
            thread5_handleSPEvent();
            break;
        case SCHED_MSG_AUDIO_TIMER:
            thread5_handleAudioTimerEvent();
            break;
        case SCHED_MSG_PAD_POLL:
            pad_poll_start();
            break;
        default:
            break;
    }
}

void sched_submit_audio_task(const void* dataStart, const void* dataEnd, MesgQueue* replyQueue, OSMesg replyMessage) {
    SchedTask* task = next_task_record();
    task->type = SCHED_TASK_AUDIO;
    task->flags = 0;
    // Only the pointers are stored, so the command list must stay intact until its task has
    // finished.
    task->dataStart = dataStart;
    task->dataEnd = dataEnd;
    task->replyQueue = replyQueue;
    task->replyMessage = replyMessage;
    thread5_sendTaskToQueue(reinterpret_cast<uintptr_t>(task));
}

void sched_submit_gfx_task_flags(const void* dataStart, const void* dataEnd, uint32_t flags) {
    SchedTask* task = next_task_record();
    task->type = SCHED_TASK_GFX;
    task->flags = flags;
    task->dataStart = dataStart;
    task->dataEnd = dataEnd;
    task->replyQueue = nullptr;
    // Nothing is sent when a graphics task completes; callers that need to know wait with
    // sched_wait_gfx_idle.
    task->replyMessage = 0;
    thread5_sendTaskToQueue(reinterpret_cast<uintptr_t>(task));
}

void sched_submit_gfx_task(const void* dataStart, const void* dataEnd) {
    sched_submit_gfx_task_flags(dataStart, dataEnd, 0);
}

void sched_submit_gfx_task_swap(const void* dataStart, const void* dataEnd) {
    sched_submit_gfx_task_flags(dataStart, dataEnd, SCHED_FLAG_SWAP);
}

// Must not be called with SCHED_MSG_SYNC on the scheduler thread: it would block waiting for an
// answer that only that thread sends.
void thread5_sendTaskToQueue(OSMesg message) {
    Game_RecordGfxTaskFrame(message);
    osSendMesg(&sThread5MesgQueue, message, OS_MESG_BLOCK);
    if (message != SCHED_MSG_SYNC) {
        return;
    }
    // exchange returns the old value, so exactly one caller sees false and clears the hold bit.
    if (!sSyncUsed.exchange(true)) {
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
    }
    osRecvMesg(&sThread5SyncMesgQueue, nullptr, OS_MESG_BLOCK);
}

void sched_wait_gfx_idle(void) {
    thread5_sendTaskToQueue(SCHED_MSG_SYNC);
}

void sched_enable_pad_timer(void) {
    sPadPollEnabled.store(true);
}

MesgQueue* sched_queue_get(void) {
    return &sThread5MesgQueue;
}

MesgQueue* sched_frame_done_queue_get(void) {
    return &sThread5SyncMesgQueue;
}

MesgQueue* sched_task_lock_queue_get(void) {
    return &sTaskDataListLockMesgQueue;
}

// The caller provides room for 13 values. They are read one by one without a lock, so from another
// thread they may belong to different moments.
void sched_debug_state_get(int32_t* record) {
    record[0] = sUnkFlag1;
    record[1] = static_cast<int32_t>(sSavedDisplayState);
    record[2] = static_cast<int32_t>(sUnkFlag2);
    record[3] = sSyncCounter;
    record[4] = sHoldGfx ? 1 : 0;
    record[5] = sGfxRing.read;
    record[6] = sGfxRing.write;
    record[7] = sAudioRing.read;
    record[8] = sAudioRing.write;
    record[9] = OS_QueueCount(&sThread5MesgQueue);
    record[10] = sThread5MesgQueue.capacity;
    record[11] = OS_QueueCount(&sThread5SyncMesgQueue);
    record[12] = sThread5SyncMesgQueue.capacity;
}
