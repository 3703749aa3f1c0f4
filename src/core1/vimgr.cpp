/*
 * Paces the game's frames against display retraces. The retrace thread wakes on the host event,
 * raises the count and posts to the frame queue and the clients; the swap on the game thread
 * sleeps on that frame queue until enough retraces have been counted, then flips the buffer index
 * and hands the buffer to the host. The two threads share the count, the client slots and the
 * queues, so vimgr_init has to set these up before it starts the thread.
 */
#include "core1/vimgr.h"

#include "core1/defrag.h"
#include "core1/framebuffer.h"
#include "port/DevTools/ThreadWatchdog.h"
#include "port/OS/OSSignal.h"
#include "port/OS/OSThread.h"
#include "port/OS/OSVI.h"
#include "port/Patches/FramePacingPatches.h"

#include <atomic>

namespace {

constexpr int32_t kWatchdogSlot = 4;
constexpr int32_t kSwapPriority = 127;
constexpr int32_t kGamePriority = 20;
constexpr int32_t kDefragSwapPriority = 30;

struct ClientSlot {
    std::atomic<MesgQueue*> queue { nullptr };
    std::atomic<OSMesg> message { 0 };
};

OSThread sViMgrThread;
MesgQueue sMesgQueue1; // the host's retrace event
MesgQueue sMesgQueue2; // the swap token
MesgQueue sMesgQueue3; // one message per retrace
OSMesg sRetraceMessages[10];
OSMesg sSwapMessages[1];
OSMesg sFrameMessages[60];
ClientSlot sClients[VIMGR_CLIENT_SLOTS];

// Counted on the retrace thread, compared and reset by the swap on the game thread.
std::atomic<int32_t> sRetraceCount { 0 };
std::atomic<int32_t> sMinRetraces { VIMGR_MIN_RETRACES_DEFAULT };
int32_t sExtraRetraces = 0;
int32_t sLastFrameRetraces = 1;
std::atomic<int32_t> sFbIndex { 0 };

} // namespace

void vimgr_init(void) {
    OS_VI_StartRetraceThread();
    OSCall_SwapFramebuffer(framebuffer_pixels(0));
    OSCall_CreateQueue(&sMesgQueue1, sRetraceMessages, 10);
    OSCall_CreateQueue(&sMesgQueue2, sSwapMessages, 1);
    OSCall_CreateQueue(&sMesgQueue3, sFrameMessages, 60);
    OSCall_SetRetraceEvent(&sMesgQueue1, 0);
    OS_SetQueueOpen(&sMesgQueue1, true);
    OS_SetQueueOpen(&sMesgQueue2, true);
    OS_SetQueueOpen(&sMesgQueue3, true);
    sFbIndex.store(0);
    sLastFrameRetraces = 1;
    sExtraRetraces = 0;
    for (ClientSlot& slot : sClients) {
        slot.queue.store(nullptr);
    }
    sRetraceCount.store(0);
    sMinRetraces.store(VIMGR_MIN_RETRACES_DEFAULT);
    OSCall_CreateThread(&sViMgrThread, VIMGR_THREAD_ID, viMgr_entry, nullptr, nullptr, VIMGR_THREAD_PRIORITY);
    OSCall_StartThread(&sViMgrThread);
}

void viMgr_entry(void*) {
    // A failed receive means the host closed the queues at exit.
    while (osRecvMesg(&sMesgQueue1, nullptr, OS_MESG_BLOCK) == 0 && !OS_ShouldThreadsExit()) {
        viMgr_handleRetrace();
    }
}

void viMgr_handleRetrace(void) {
    ThreadWatchdog_Heartbeat(kWatchdogSlot);
    // Counted before the post, so a swap woken by the message already sees the new count.
    sRetraceCount.fetch_add(1);
    osSendMesg(&sMesgQueue3, 0, OS_MESG_NOBLOCK);
    for (ClientSlot& slot : sClients) {
        if (MesgQueue* queue = slot.queue.load()) {
            osSendMesg(queue, slot.message.load(), OS_MESG_NOBLOCK);
        }
    }
}

void vimgr_register_client(MesgQueue* queue, OSMesg message) {
    for (ClientSlot& slot : sClients) {
        if (slot.queue.load() == nullptr) {
            // The message goes in before the queue: the retrace thread treats a non-null queue as
            // a filled slot and would otherwise send a stale message.
            slot.message.store(message);
            slot.queue.store(queue);
            return;
        }
    }
}

void vimgr_signal_swap(void) {
    osSendMesg(&sMesgQueue2, 0, OS_MESG_NOBLOCK);
}

void vimgr_request_swap_cb(void) {
    vimgr_signal_swap();
}

// The game thread runs at 127 and the defrag thread at 30 for the length of the swap, so
// defragmenting can use the time spent blocked here. Without waitForToken a posted token stays
// queued and satisfies a later waiting swap.
void vimgr_swap_buffers(int32_t waitForToken) {
    const int32_t divisor = FramePacingPatches_GetGameDivisor();
    const int32_t target = divisor > VIMGR_MIN_RETRACES_DEFAULT ? divisor : VIMGR_MIN_RETRACES_DEFAULT;
    OSCall_SetThreadPriority(nullptr, kSwapPriority);
    defrag_thread_priority_set(kDefragSwapPriority);
    defrag_signal_start();

    // Every wait gives up when the host has closed the queues at exit.
    bool open = waitForToken == 0 || osRecvMesg(&sMesgQueue2, nullptr, OS_MESG_BLOCK) == 0;
    // Retraces already spent at the end of the previous swap are credited: with a target of 3 and
    // 1 extra, a count of 2 is enough. The count is checked again after each message because old
    // messages may still be queued.
    while (open && sRetraceCount.load() < target - sExtraRetraces) {
        open = osRecvMesg(&sMesgQueue3, nullptr, OS_MESG_BLOCK) == 0;
    }
    // Empties leftover messages so that the wait below sleeps until a new retrace.
    while (osRecvMesg(&sMesgQueue3, nullptr, OS_MESG_NOBLOCK) == 0) {
    }

    sFbIndex.store(1 - sFbIndex.load());
    OSCall_SwapFramebuffer(framebuffer_pixels(sFbIndex.load()));

    sExtraRetraces = 0;
    // Waits until the host shows the queued buffer, unless the signal hold is set. These retraces
    // are about to be cleared from the count, so they are kept in sExtraRetraces for the next
    // swap.
    while (open && !OS_SignalHoldIsSet() && OSCall_GetShownFramebuffer() != OSCall_GetQueuedFramebuffer()) {
        open = osRecvMesg(&sMesgQueue3, nullptr, OS_MESG_BLOCK) == 0;
        sExtraRetraces += open ? 1 : 0;
    }
    // Has to read the count before the reset below; a positive divisor is reported in place of the
    // measured number.
    sLastFrameRetraces = divisor > 0 ? divisor : sRetraceCount.load();
    sRetraceCount.store(0);

    defrag_signal_stop();
    OSCall_SetThreadPriority(nullptr, kGamePriority);
    defrag_thread_priority_set(DEFRAG_THREAD_PRIORITY);
}

void vimgr_swap_buffers_wait(void) {
    vimgr_swap_buffers(1);
}

void vimgr_swap_buffers_nowait(void) {
    vimgr_swap_buffers(0);
}

int32_t vimgr_fb_index(void) {
    return sFbIndex.load();
}

int32_t vimgr_fb_index_other(void) {
    return 1 - sFbIndex.load();
}

void vimgr_min_retraces_set(int32_t n) {
    sMinRetraces.store(n);
}

// The divisor is added on the way out, so the result is not the stored value: 2 stored with a
// divisor of 1 returns 3, and passing that back to the setter would raise the minimum.
int32_t vimgr_min_retraces_get(void) {
    return sMinRetraces.load() + FramePacingPatches_GetCutsceneDivisor();
}

int32_t vimgr_last_frame_retraces(void) {
    return sLastFrameRetraces;
}

MesgQueue* vimgr_swap_queue_get(void) {
    return &sMesgQueue2;
}

MesgQueue* vimgr_retrace_queue_get(void) {
    return &sMesgQueue1;
}

MesgQueue* vimgr_frame_queue_get(void) {
    return &sMesgQueue3;
}

// The record needs room for four values. They are read one after another while the retrace thread
// runs, so they may belong to different moments.
void vimgr_debug_state_get(int32_t* record) {
    record[0] = sRetraceCount.load();
    record[1] = OS_QueueCount(&sMesgQueue1);
    record[2] = OS_QueueCount(&sMesgQueue2);
    record[3] = OS_QueueCount(&sMesgQueue3);
}
