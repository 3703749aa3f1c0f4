// The thread watchdog's report text and its table of known message queues.
#include "ThreadWatchdogReport.h"

#include "EngineHelpers.h"
#include "EngineVersion.h"
#include "Game.h"
#include "ThreadWatchdogSlots.h"
#include "core1/audio.h"
#include "core1/graphics_thread.h"
#include "core1/joy.h"
#include "core1/vimgr.h"
#include "core1/zvmotor.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "port/OS/OSSignal.h"
#include "port/OS/OSVI.h"

#include <fmt/format.h>

#include <array>

namespace {

constexpr int64_t kNsPerMs = 1000000;
// Must stay the index of "game-tick" in the watchdog's slot table; the note about the render
// service is given for this slot only.
constexpr int32_t kGameTickSlot = 2;

// A queue is reached through a getter and recognised by its address; the two strings are only text
// for the report.
struct KnownQueue {
    MesgQueue* (*get)(void);
    const char* name;
    const char* producers;
};

// The array size has to match the number of rows. A spare row would hold a null getter, which
// ThreadWatchdog_DescribeQueue would call on its way to the end of the table.
const std::array<KnownQueue, 12> kKnownQueues = { {
    { sched_queue_get, "sThread5MesgQueue (graphics_thread.c)",
      "thread5_sendTaskToQueue, osSetTimer cbs, viMgr_entry retrace, OS_SendEventMesg(SP/DP) from ServiceQcp" },
    { sched_frame_done_queue_get, "sThread5SyncMesgQueue (graphics_thread.c)",
      "thread5_handleSyncEvent/handleDPEvent/handleSPEvent/handleVIRetraceEvent; all need sUnkFlag1==NO_TASK + gfx "
      "ring drained" },
    { vimgr_retrace_queue_get, "sMesgQueue1 (vimgr.c)", "OS_VI ticker via OS_EVENT_VI" },
    { vimgr_swap_queue_get, "sMesgQueue2 (vimgr.c)",
      "viMgr_func_8024BFAC <- thread5_handleDPEvent (needs sUnkFlag2 bit30), func_80253FE8" },
    { vimgr_frame_queue_get, "sMesgQueue3 (vimgr.c)", "viMgr_entry" },
    { pad_si_queue_get, "sSiEventQueue (joy.c)", "OS_EVENT_SI <- OS_SiService (window thread) after osContStartReadData" },
    { pad_read_done_queue_get, "sSiReplyQueue (joy.c)", "joy_main when !sJoyBusy" },
    { pad_lock_queue_get, "D_802816E8 (joy.c)", "func_8024F4AC via controller_func_8024F35C(0)" },
    { rumble_queue_get, "szvMotorThreadMesgQ (zvmotor.c)", "viMgr_entry retrace signal (NOBLOCK, so extras drop)" },
    { audio_tick_queue_get, "audioFrameMsgQ (audio_manager.c)",
      "thread5_handleAudioTimerEvent (skipped while port_audioHeld)" },
    { audio_done_queue_get, "audioReplyMsgQ (audio_manager.c)",
      "thread5_handleSPEvent when sUnkFlag1==UNKFLAG1_AUDIO_TASK" },
    { sched_task_lock_queue_get, "sTaskDataListLockMesgQueue (display_list.c)",
      "next_task_record releases it, for the game tick adding a display-list task and the audio manager adding "
      "audio task data under gAudioLock" },
} };

// A queue's count as it stands, without the queues' lock: a stalled thread may hold it.
int32_t CountOf(const MesgQueue* queue) {
    return __atomic_load_n(&queue->validCount, __ATOMIC_RELAXED);
}

// The result points into the caller's array and lasts only as long as that. Thread id 0 stands for
// a slot without a thread and matches no entry.
const BlockedWait* FindWait(const BlockedWait* waits, int32_t count, int32_t threadId) {
    for (int32_t i = 0; i < count; i++) {
        if (threadId != 0 && waits[i].threadId == threadId) {
            return &waits[i];
        }
    }
    return nullptr;
}

// The three exact values are tested before the flag bit. Otherwise 8 gives "GFX_TASK|0x0", 9 gives
// "GFX_TASK|0x1", and 3, which lacks the bit, gives "0x3?".
std::string TaskStateText(int32_t state) {
    switch (state) {
        case 4:
            return "AUDIO_TASK";
        case 16:
            return "NO_TASK";
        case 32:
            return "TASK_YIELDED";
        default:
            break;
    }
    if ((state & 8) != 0) {
        return fmt::format("GFX_TASK|{:#x}", state & ~8);
    }
    return fmt::format("{:#x}?", state);
}

void AppendHeader(std::string& text, const bool* stalled, int64_t now, const std::string& stack,
                  const BlockedWait* waits, int32_t waitCount) {
    const int32_t first = ThreadWatchdog_FirstStalled(stalled);
    // This return also covers a null array, for which ThreadWatchdog_FirstStalled answers -1, so
    // the loop below can index stalled without a test of its own.
    if (first < 0) {
        text += "===== Thread Watchdog: snapshot, no stall =====\n";
        return;
    }
    int32_t count = 0;
    for (int32_t slot = 0; slot < kWatchdogSlotCount; slot++) {
        count += stalled[slot] ? 1 : 0;
    }
    const WatchdogSlot& slot = ThreadWatchdog_Slot(first);
    const WatchdogSlotInfo& info = ThreadWatchdog_SlotInfo(first);
    // The suffix appears only when other slots are flagged too: with three it reads ", 3 stalled
    // total, this one first".
    const std::string suffix = count >= 2 ? fmt::format(", {} stalled total, this one first", count) : "";
    text += fmt::format("===== Thread Watchdog: STALL DETECTED =====\n{} has not reported for {} (tid {}){}\nIn loop: {}\n",
                        info.name, FormatDuration((now - slot.lastChange.load()) / kNsPerMs), slot.threadId.load(),
                        suffix, info.loop);
    // A recorded queue wait is the most exact answer and wins over the stack. With neither, the
    // header falls back on the slot's list of candidate waits.
    if (const BlockedWait* wait = FindWait(waits, waitCount, slot.threadId.load())) {
        const WatchdogQueueInfo queue = ThreadWatchdog_DescribeQueue(wait->queue);
        // A nonzero kind is a send, which waits while the queue is full; zero is a receive, which
        // waits while it is empty. The count is read now, not when the wait began, so it can
        // already have moved on.
        text += fmt::format("Parked at: {} on {} {}/{}\nProducers: {}\n",
                            wait->kind != 0 ? "osSendMesg (full)" : "osRecvMesg (empty)", queue.name,
                            CountOf(wait->queue), wait->queue->capacity, queue.producers);
    } else if (!stack.empty()) {
        text += "Parked at: no queue wait; see Stack below\n";
    } else {
        text += fmt::format("Parked at: no queue wait, so loop/mutex/condvar. Candidates: {}\n", info.candidates);
        // The game tick hands work to the render thread, so a pending call narrows the candidates
        // for this slot alone.
        if (first == kGameTickSlot && port_isRenderServicePending()) {
            text += "Note: port_runOnRenderThread call is pending, so sSvcCv is the prime suspect\n";
        }
    }
}

void AppendSlotLines(std::string& text, const bool* stalled, int64_t now, const BlockedWait* waits,
                     int32_t waitCount) {
    for (int32_t index = 0; index < kWatchdogSlotCount; index++) {
        const WatchdogSlot& slot = ThreadWatchdog_Slot(index);
        const char* name = ThreadWatchdog_SlotInfo(index).name;
        const uint64_t beats = slot.beats.load();
        // Without a beat there is no thread id to look up and no age to show, so the rest of the
        // line is left out.
        if (beats == 0) {
            text += fmt::format("  {:<11} never started\n", name);
            continue;
        }
        const int64_t changed = slot.lastChange.load();
        // A slot can have beaten before the watcher's first pass over it. Its change time is still
        // 0, and "?" is shown rather than an age counted from the clock's zero.
        const std::string age = changed != 0 ? FormatDuration((now - changed) / kNsPerMs) : "?";
        std::string queueText;
        if (const BlockedWait* wait = FindWait(waits, waitCount, slot.threadId.load())) {
            queueText = fmt::format("  {} {} {}/{}", wait->kind != 0 ? "send" : "recv",
                                    ThreadWatchdog_DescribeQueue(wait->queue).name, CountOf(wait->queue),
                                    wait->queue->capacity);
        }
        // A snapshot passes null, so its started slots all read "ok", however old their last
        // change is.
        const bool flagged = stalled != nullptr && stalled[index];
        text += fmt::format("  {:<11} {:<7} {:>6} tid {:<6} {} beats{}\n", name, flagged ? "STALLED" : "ok", age,
                            slot.threadId.load(), beats, queueText);
    }
}

void AppendPipelineLines(std::string& text) {
    // The text below uses indexes 0 to 12, so the array can't be shorter. They are not printed in
    // order: index 2 comes before index 1, its saved value.
    int32_t sched[13] = {};
    sched_debug_state_get(sched);
    text += fmt::format("Pipeline: sUnkFlag1={} sUnkFlag2={:#x}/saved={:#x} sSyncCounter={} task7={} gfxRing={}->{} "
                        "audioRing={}->{} taskQ={}/{} syncQ={}/{} FREEZE={} pendingSpTask={} fb cur{}next{}\n",
                        TaskStateText(sched[0]), sched[2], sched[1], sched[3], sched[4], sched[5], sched[6], sched[7],
                        sched[8], sched[9], sched[10], sched[11], sched[12], (OSCall_GetSignalStatus() >> 1) & 1,
                        OS_PeekPendingTask() != nullptr ? "yes" : "no",
                        OSCall_GetShownFramebuffer() == OSCall_GetQueuedFramebuffer() ? "==" : "!=",
                        OS_VI_IsBlack() ? " viBlack" : "");
    // Printed in the order 0, 2, 3, 1. The "(accumulating)" remark starts at 11; a value of 10
    // goes without it.
    int32_t vi[4] = {};
    vimgr_debug_state_get(vi);
    text += fmt::format("Frame pacing: D_802808D8={}{} frameTokenQ={} tickRetraceQ={} retraceQ={}\n", vi[0],
                        vi[0] > 10 ? " (accumulating)" : "", vi[2], vi[3], vi[1]);
    // The queue counts come from CountOf and so take no lock. They are read one after another and
    // need not belong to the same instant.
    text += fmt::format("SI/audio: joyBusy={} pollingQ={} audioFrameQ={} audioReplyQ={} audioHeld={} svcPending={}\n",
                        pad_lock_state_get() ? 1 : 0, CountOf(pad_si_queue_get()), CountOf(audio_tick_queue_get()),
                        CountOf(audio_done_queue_get()), port_audioHeld() ? 1 : 0,
                        port_isRenderServicePending() ? 1 : 0);
    // This last line has no newline; ThreadWatchdog_ReportStall adds one only when a stack
    // follows.
    text += fmt::format("Context: map={:#x} exit={:#x} gameMode={} build={} {}@{}", map_current_id(),
                        map_current_entrance(), gameloop_mode_get(), EngineVersion_Text(), "", EngineVersion_Commit());
}

} // namespace

// Queues are compared by address, row by row. One that is not in the table still gets printable
// strings, so callers can format the answer without testing known.
WatchdogQueueInfo ThreadWatchdog_DescribeQueue(const MesgQueue* queue) {
    for (const KnownQueue& known : kKnownQueues) {
        if (known.get() == queue) {
            return { true, known.name, known.producers };
        }
    }
    return { false, "unmapped queue", "unknown" };
}

std::string FormatDuration(int64_t ms) {
    // The value is compared in whole milliseconds before any rounding; 12340 becomes "12.3s".
    if (ms < 1000) {
        return fmt::format("{}ms", ms);
    }
    return fmt::format("{:.1f}s", static_cast<double>(ms) / 1000.0);
}

std::string ThreadWatchdog_ReportStall(const bool* stalled, int64_t now, const std::string& stack) {
    // The waits are listed once and shared by the header and the slot lines, so both name the same
    // queue for a thread even if it moves on meanwhile.
    BlockedWait waits[OS_BLOCKED_WAIT_SLOTS] = {};
    const int32_t waitCount = OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS);
    std::string text;
    AppendHeader(text, stalled, now, stack, waits, waitCount);
    AppendSlotLines(text, stalled, now, waits, waitCount);
    AppendPipelineLines(text);
    if (!stack.empty()) {
        // Ends the context line, then adds the stack, which brings its own "Stack:" heading.
        text += "\n" + stack;
    }
    return text;
}
