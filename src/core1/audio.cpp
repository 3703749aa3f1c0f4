// The audio manager: the audio heap, the synthesizer over the sample-window cache, and
// the audio thread that turns scheduler ticks into audio frames. The frame build holds
// the audio lock throughout, so no game-thread post interleaves with it.
#include "core1/audio.h"

#include "core1/audiodma_internal.h"
#include "core1/audiolib/audioheap.h"
#include "core1/audiolib/sndplayer.h"
#include "core1/audiolib/synthfx.h"
#include "core1/dacrate.h"
#include "core1/graphics_thread.h"
#include "core1/heap.h"
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "core1/sfxplayer.h"
#include "port/Audio/AudioLock.h"
#include "port/DevTools/ThreadWatchdog.h"
#include "port/OS/OSAudio.h"
#include "port/OS/OSThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <spdlog/spdlog.h>

namespace {

constexpr int32_t kThreadId = 4;
constexpr int32_t kThreadPriority = 50;
constexpr int32_t kWatchdogSlot = 6;
constexpr int32_t kOutputRate = 22000;
constexpr int32_t kVoices = 24;
constexpr int32_t kVoiceUpdates = 256;
constexpr int32_t kOutputFrames = 3;
constexpr int32_t kBytesPerFrame = 4;

const AudioOutputHooks kHostHooks { OSCall_AudioQueuedBytes, OSCall_SubmitAudioFrame, sched_submit_audio_task };

// The frame build and the tick reach the output and the scheduler only through this copy, which
// starts as the host's functions.
AudioOutputHooks sHooks = kHostHooks;

void* sHeapBlock = nullptr;
AudioHeap sHeap {};
Synthesizer sSynth {};
bool sHeapReady = false;

MesgQueue sTickQueue {};
MesgQueue sDoneQueue {};
MesgQueue sLoadQueue {};
OSMesg sTickMessages[8];
OSMesg sDoneMessages[8];
OSMesg sLoadMessages[50];

// The index flips only after a task was submitted, so the list that the newest task reads is not
// the one the next build writes.
uint8_t* sCommandLists[2] = {};
int32_t sCommandListIndex = 0;
// While each build submits a task, three buffers cover three stages: build n fills its frame, the
// task of build n - 1 may still be running, and the samples of build n - 2 go to the output.
int16_t* sSampleBuffers[kOutputFrames] = {};
AudioOutputFrame* sFrames = nullptr;

uint32_t sFrameCounter = 0;
int32_t sQueuedFrames = 0;
uint8_t sShortFrameCountdown = 0;

// The thread's rotation: the first build has no earlier task to wait for.
int32_t sReplyCountdown = 1;
AudioOutputFrame* sPreviousFrame = nullptr;

OSThread sThread {};
bool sThreadStarted = false;

// The audio thread's liveness for the game thread's waits: set while its loop runs,
// and the steady-clock time of its last turn.
using Clock = std::chrono::steady_clock;
constexpr Clock::duration kStallAfter = std::chrono::milliseconds(250);
std::atomic<bool> sThreadRunning { false };
std::atomic<Clock::rep> sLastTurn { 0 };

void MarkTurn() {
    sLastTurn.store(Clock::now().time_since_epoch().count());
}

// Counts sample frames of 4 bytes, the unit of sampleCount, not output frames: 4096 queued bytes
// answer 1024.
int32_t QueuedFrames() {
    return static_cast<int32_t>(sHooks.queuedBytes() / kBytesPerFrame);
}

// At most one build in three is short. With the queue above the threshold, a short build sets the
// countdown to 2; the next two builds are full and take it to 1 and 0, and only the fourth may be
// short again.
int32_t ChooseSampleCount() {
    int32_t samples = AUDIO_FRAME_SAMPLES;
    if (sQueuedFrames > AUDIO_SHORT_THRESHOLD && sShortFrameCountdown == 0) {
        samples = AUDIO_FRAME_SAMPLES_SHORT;
        sShortFrameCountdown = 2;
    } else if (sShortFrameCountdown != 0) {
        sShortFrameCountdown--;
    }
    return samples < AUDIO_FRAME_SAMPLES_SHORT ? AUDIO_FRAME_SAMPLES_SHORT : samples;
}

// Takes at most one message for each window the last build loaded and stops at an empty queue. It
// must run before audio_dma_frame_start, which sets that number back to 0.
void DrainLoadQueue() {
    for (uint32_t i = 0; i < audio_dma_windows_loaded(); i++) {
        if (osRecvMesg(&sLoadQueue, nullptr, OS_MESG_NOBLOCK) != 0) {
            break;
        }
    }
}

// Allocates only into an empty slot, so a repeated initialization reuses the block taken the first
// time instead of taking another.
template <typename T> T* TakeFromGameHeap(T*& slot, size_t bytes) {
    if (slot == nullptr) {
        slot = static_cast<T*>(heap_calloc(bytes));
    }
    return slot;
}

} // namespace

void audio_report(AudioReportCode code, int32_t first, int32_t second) {
    SPDLOG_WARN("[Audio] manager fault {}: {} {}", static_cast<int32_t>(code), first, second);
}

void audio_manager_set_output_hooks(const AudioOutputHooks* hooks) {
    // The table is copied, so the caller's need not outlive the call; null brings the host's
    // functions back.
    sHooks = hooks != nullptr ? *hooks : kHostHooks;
}

// Must run before audio_manager_init. A repeated call keeps the same block but clears it and
// starts the heap from its beginning, so records taken earlier no longer hold. Without a block
// audio_heap_get answers null.
void audio_heap_create(void) {
    TakeFromGameHeap(sHeapBlock, AUDIO_HEAP_BYTES);
    sHeapReady = sHeapBlock != nullptr;
    if (!sHeapReady) {
        SPDLOG_ERROR("[Audio] no room for the audio heap; the game plays silently");
        return;
    }
    std::fill_n(static_cast<uint8_t*>(sHeapBlock), AUDIO_HEAP_BYTES, 0);
    audio_heap_init(&sHeap, sHeapBlock, AUDIO_HEAP_BYTES);
}

AudioHeap* audio_heap_get(void) {
    return sHeapReady ? &sHeap : nullptr;
}

MesgQueue* audio_tick_queue_get(void) {
    return &sTickQueue;
}

MesgQueue* audio_done_queue_get(void) {
    return &sDoneQueue;
}

void audio_manager_init(void) {
    OSCall_CreateQueue(&sTickQueue, sTickMessages, 8);
    OSCall_CreateQueue(&sDoneQueue, sDoneMessages, 8);
    OSCall_CreateQueue(&sLoadQueue, sLoadMessages, 50);
    // All state is reset before anything can fail: the early return below leaves sFrames null, and
    // audio_thread_tick then builds nothing.
    sFrameCounter = 0;
    sQueuedFrames = 0;
    sShortFrameCountdown = 0;
    sCommandListIndex = 0;
    sReplyCountdown = 1;
    sPreviousFrame = nullptr;
    sFrames = nullptr;
    synth_uninstall();
    if (!sHeapReady || !audio_dma_windows_create(&sHeap)) {
        SPDLOG_ERROR("[Audio] the audio heap cannot hold the sample windows; the game plays silently");
        return;
    }
    SynthConfig config {};
    config.virtualVoices = kVoices;
    config.physicalVoices = kVoices;
    config.updateEvents = kVoiceUpdates;
    config.fetchFactory = audio_dma_new;
    config.heap = &sHeap;
    config.outputRate = audio_dac_rate(kOutputRate);
    config.effectType = SYNTH_FX_CUSTOM;
    config.customEffect = gSynthGameReverb;
    synth_install(&sSynth, &config);
    for (uint8_t*& list : sCommandLists) {
        TakeFromGameHeap(list, AUDIO_COMMAND_LIST_BYTES);
    }
    auto* frames = static_cast<AudioOutputFrame*>(audio_heap_alloc(&sHeap, kOutputFrames, sizeof(AudioOutputFrame)));
    // A missing sample buffer or command list sets frames to null, which ends the loop and leaves
    // sFrames null. For the three frames i % 2 is 0, 1, 0, so both lists are checked.
    for (int32_t i = 0; i < kOutputFrames && frames != nullptr; i++) {
        frames[i] = {};
        // The done message leads from a finished task back to its frame: its address travels with
        // the task, and audio_thread_tick reads the frame from the reply.
        frames[i].done = { 0, &frames[i] };
        frames[i].samples = TakeFromGameHeap(sSampleBuffers[i], AUDIO_FRAME_SAMPLES * kBytesPerFrame);
        if (frames[i].samples == nullptr || sCommandLists[i % 2] == nullptr) {
            frames = nullptr;
        }
    }
    sFrames = frames;
    OSCall_CreateThread(&sThread, kThreadId, audioManagerThread_entry, nullptr, nullptr, kThreadPriority);
}

void audio_init(void) {
    audio_heap_create();
    gVideoClock = VIDEO_CLOCK_AUDIO;
    audio_manager_init();
    sfx_bank_init();
    music_init_players();
    // The thread starts last, once queues, banks and players are set up, and a second audio_init
    // does not start it again.
    if (!sThreadStarted) {
        sThreadStarted = true;
        OSCall_StartThread(&sThread);
    }
}

void audio_stop_all(void) {
    sfx_keyslots_free();
    sfx_slots_stop_all_wait();
    music_players_stop_all_wait();
    music_tracks_unload_all();
}

AudioOutputFrame* audio_output_frame_get(int32_t index) {
    return sFrames != nullptr && index >= 0 && index < kOutputFrames ? &sFrames[index] : nullptr;
}

uint32_t audio_frame_counter_get(void) {
    return sFrameCounter;
}

bool audio_frame_create(AudioOutputFrame* frame, AudioOutputFrame* previous) {
    const int32_t mask = AudioLock_Mask(1);
    DrainLoadQueue();
    // Ageing uses the counter as the last build left it, so it comes before the increment; windows
    // read in this build are stamped with the new value.
    audio_dma_age(sFrameCounter);
    sFrameCounter++;
    audio_dma_frame_start();
    sQueuedFrames = QueuedFrames();
    if (previous != nullptr && sHooks.submitFrame(previous->samples, static_cast<uint32_t>(previous->sampleCount) *
                                                                         kBytesPerFrame) == -1) {
        audio_report(AUDIO_REPORT_SUBMIT_FAILED, previous->sampleCount, frame->sampleCount);
    }
    frame->sampleCount = static_cast<int16_t>(ChooseSampleCount());
    uint8_t* list = sCommandLists[sCommandListIndex];
    int32_t commands = 0;
    const SynthCommandCursor end =
        synth_frame_build(reinterpret_cast<SynthCommandCursor>(list), &commands, frame->samples, frame->sampleCount);
    if (commands > AUDIO_COMMAND_LIMIT) {
        audio_report(AUDIO_REPORT_TOO_MANY_COMMANDS, commands, AUDIO_COMMAND_LIMIT);
    }
    // Without commands no task is submitted and no done message will come, so false keeps the tick
    // from waiting for one. The command list index stays, and the next build writes the same list.
    if (commands == 0) {
        AudioLock_Mask(mask);
        return false;
    }
    sHooks.submitTask(list, reinterpret_cast<const void*>(end), &sDoneQueue,
                      static_cast<OSMesg>(reinterpret_cast<uintptr_t>(&frame->done)));
    music_channel_fades_update();
    AudioLock_Mask(mask);
    sCommandListIndex ^= 1;
    return true;
}

bool audio_thread_tick(void) {
    ThreadWatchdog_Heartbeat(kWatchdogSlot);
    // With enough sound queued the tick passes without a build, and the frame counter and rotation
    // stay where they are.
    if (sFrames == nullptr || QueuedFrames() >= AUDIO_SKIP_THRESHOLD) {
        return true;
    }
    if (!audio_frame_create(&sFrames[sFrameCounter % kOutputFrames], sPreviousFrame)) {
        return true;
    }
    // The first build only takes the countdown from 1 to 0. The second waits for the first task's
    // reply, which makes frame 0 the previous frame, and the third build submits its samples.
    if (sReplyCountdown != 0) {
        sReplyCountdown--;
        return true;
    }
    OSMesg reply = 0;
    // A failed blocking receive is the one case that answers false, which ends the thread's loop.
    if (osRecvMesg(&sDoneQueue, &reply, OS_MESG_BLOCK) != 0) {
        return false;
    }
    sPreviousFrame = reinterpret_cast<AudioDoneMessage*>(static_cast<uintptr_t>(reply))->frame;
    return true;
}

void audioManagerThread_entry(void*) {
    MarkTurn();
    sThreadRunning.store(true);
    while (true) {
        if (port_audioShouldWaitForTick() != 0 && osRecvMesg(&sTickQueue, nullptr, OS_MESG_BLOCK) != 0) {
            break;
        }
        // Marked after the wait, so a thread that gets no tick for 250 ms counts as unresponsive
        // even though it still runs. The exit check follows the wait too, so a thread woken for
        // shutdown builds no further frame.
        MarkTurn();
        if (OS_ShouldThreadsExit() || !audio_thread_tick()) {
            break;
        }
    }
    sThreadRunning.store(false);
}

bool audio_thread_responsive(void) {
    const Clock::time_point last { Clock::duration { sLastTurn.load() } };
    return sThreadRunning.load() && Clock::now() - last < kStallAfter;
}
