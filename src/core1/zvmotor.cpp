/*
 * Turns rumble requests into on/off switching of the controller motor, split over two threads. On
 * the game thread a request stores its strengths and duration in atomics, and rumble_update moves
 * the elapsed time on. The thread started by rumble_init wakes for each retrace message,
 * interpolates the strength of the moment and calls the motor when the on/off decision changes.
 * Motor calls run between taking and freeing the pad lock. The result of the boot probe gates
 * requests, while a second flag follows the latest motor call, so a motor that fails can be tried
 * again later.
 */
#include "core1/zvmotor.h"

#include "core1/joy.h"
#include "core1/vimgr.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "port/DevTools/ThreadWatchdog.h"
#include "port/GameShims.h"
#include "port/OS/OSCont.h"
#include "port/OS/OSThread.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int32_t kWatchdogSlot = 7;
constexpr int32_t kMotorPort = 0;
constexpr int32_t kRetryRetraces = 60;
constexpr int32_t kStopAttempts = 3;
constexpr float kReplaceMargin = 0.1f;
constexpr float kFixedPointOne = 524288.0f; // 19 fraction bits

OSThread sMotorThread;
MesgQueue szvMotorThreadMesgQ;
OSMesg sMotorMessages[1];
MesgQueue* sControllerQueue = nullptr;
OSPfs sPfs;

// Written by the game thread and read by the rumble thread without a lock; a torn
// update only affects one retrace's decision.
std::atomic<bool> sPresent { false };
// Written once by rumble_init and then left alone, unlike sPresent, so requests are still accepted
// while a failed motor waits for its retry.
std::atomic<bool> sAvailable { false };
std::atomic<float> sStart { 0.0f };
std::atomic<float> sEnd { 0.0f };
std::atomic<float> sDuration { 0.0f };
std::atomic<float> sElapsed { 0.0f };

// Rumble-thread state.
int32_t sDecision = 0;
int32_t sRetraceCounter = 0;

// Motor calls hold the controller lock.
bool motor_init(void) {
    return OSCall_InitRumble(sControllerQueue, &sPfs, kMotorPort) == 0;
}

bool motor_set(int32_t on) {
    return OSCall_SetRumble(&sPfs, on) == 0;
}

// 1 to run the motor on this retrace, 0 to stop it: the strength at this moment sets
// the pulse period, from 1 (always on) at full strength to 9 at none.
int32_t pulse_decision(void) {
    const float elapsed = sElapsed.load();
    const float duration = sDuration.load();
    // Exact equality works because rumble_update clamps elapsed to duration. It also covers the
    // idle state 0 and 0, which keeps the division below from running with a zero duration.
    if (elapsed == duration) {
        return 0;
    }
    const float start = sStart.load();
    const float strength = start + (sEnd.load() - start) * elapsed / duration;
    // Strength 0.75 gives 0.25 * 8 + 1 = 3, so the motor runs on every third retrace; strength 0.5
    // gives 5.
    const int32_t period = static_cast<int32_t>((1.0 - strength) * 8.0 + 1.0);
    if (period >= 2) {
        return sRetraceCounter % period == 0 ? 1 : 0;
    }
    // A period of 1 doubles as the decision 1, so the motor stays on.
    return period;
}

uint64_t to_fixed(float value) {
    // 0.5 becomes 262144. The value passes through int32_t, so its magnitude must stay below 4096;
    // the widening keeps the sign, and from_fixed reads back the low 32 bits.
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(value * kFixedPointOne)));
}

float from_fixed(uint64_t value) {
    return static_cast<float>(static_cast<int32_t>(value)) / kFixedPointOne;
}

} // namespace

void rumble_init(void) {
    // The motor starts off, with no rumble under way.
    sDecision = 0;
    sRetraceCounter = 0;
    sStart.store(0.0f);
    sEnd.store(0.0f);
    sDuration.store(0.0f);
    sElapsed.store(0.0f);
    pad_lock_set(PAD_LOCK_RUMBLE);
    sControllerQueue = pad_read_done_queue_get();
    const int32_t probe = OSCall_PakUnsupported(sControllerQueue);
    // The motor is initialised only after one of these two probe answers; any other answer leaves
    // rumble off for good.
    const bool present = (probe == OS_PFS_ERR_ID_FATAL || probe == OS_PFS_ERR_DEVICE) && motor_init();
    pad_lock_set(PAD_LOCK_FREE);
    sPresent.store(present);
    sAvailable.store(present);
    if (!present) {
        return;
    }
    // The queue has to exist before the thread blocks on it and before the retrace client can post
    // to it, so registration comes last.
    OSCall_CreateQueue(&szvMotorThreadMesgQ, sMotorMessages, 1);
    OS_SetQueueOpen(&szvMotorThreadMesgQ, true);
    OS_RegisterThreadEntry(zvMotor_entry);
    OSCall_CreateThread(&sMotorThread, RUMBLE_THREAD_ID, zvMotor_entry, nullptr, nullptr, RUMBLE_THREAD_PRIORITY);
    OSCall_StartThread(&sMotorThread);
    vimgr_register_client(&szvMotorThreadMesgQ, 0);
}

void zvMotor_entry(void*) {
    // A failed receive means the host closed the queues at exit.
    while (osRecvMesg(&szvMotorThreadMesgQ, nullptr, OS_MESG_BLOCK) == 0 && !OS_ShouldThreadsExit()) {
        ThreadWatchdog_Heartbeat(kWatchdogSlot);
        zvMotor_handleRetrace();
    }
}

void zvMotor_handleRetrace(void) {
    // The one counter serves both as the retry clock and as the phase of the pulse pattern.
    sRetraceCounter++;
    if (!sPresent.load() && sRetraceCounter % kRetryRetraces == 0) {
        pad_lock_set(PAD_LOCK_RUMBLE);
        sPresent.store(motor_init());
        pad_lock_set(PAD_LOCK_FREE);
    }
    const int32_t decision = pulse_decision();
    if (decision != sDecision && sPresent.load()) {
        pad_lock_set(PAD_LOCK_RUMBLE);
        // A failed call clears sPresent, which hands the motor over to the retry above.
        sPresent.store(motor_set(decision));
        pad_lock_set(PAD_LOCK_FREE);
    }
    sDecision = decision;
}

void rumble_start(float startStrength, float endStrength, float duration) {
    if (duration == 0.0f || !sAvailable.load() || gameloop_mode_is_special()) {
        return;
    }
    const float left = sDuration.load() - sElapsed.load();
    // A running rumble of 1.0 to 1.0 with 0.5 s left drops a request of 0.4 to 0.4. Once it has
    // run out, nothing is left and any request gets through.
    if (left > kReplaceMargin && sStart.load() + sEnd.load() > startStrength + endStrength) {
        return;
    }
    const float factor = port_getRumbleStrength();
    // The cap at 1.0 keeps the pulse period from falling below 1 when the factor raises the
    // strength.
    sStart.store(std::min(factor * startStrength, 1.0f));
    sEnd.store(std::min(factor * endStrength, 1.0f));
    sDuration.store(duration);
    sElapsed.store(0.0f);
}

void rumble_start_const(float strength, float duration) {
    rumble_start(strength, strength, duration);
}

void rumble_start_envelope(float a, float b, float t1, float t2, float t3, float t4) {
    if (!sAvailable.load()) {
        return;
    }
    // The arguments travel as 64-bit integers, hence the fixed point. With t1 = 0.5, t2 = 1 and t3
    // = 2 the four parts are due after 0, 0.5, 1.5 and 3.5 s. Each goes through rumble_start and
    // its checks, so a part of length 0 is skipped.
    delay_call_3(0.0f, rumble_delayed_pulse_cb, to_fixed(0.0f), to_fixed(a), to_fixed(t1));
    delay_call_3(t1, rumble_delayed_pulse_cb, to_fixed(a), to_fixed(b), to_fixed(t2));
    delay_call_3(t1 + t2, rumble_delayed_pulse_cb, to_fixed(b), to_fixed(b), to_fixed(t3));
    delay_call_3(t1 + t2 + t3, rumble_delayed_pulse_cb, to_fixed(b), to_fixed(0.0f), to_fixed(t4));
}

void rumble_delayed_pulse_cb(uint64_t startStrength, uint64_t endStrength, uint64_t duration) {
    rumble_start(from_fixed(startStrength), from_fixed(endStrength), from_fixed(duration));
}

void rumble_update(void) {
    if (sAvailable.load()) {
        sElapsed.store(std::min(sElapsed.load() + frametime_delta(), sDuration.load()));
    }
}

void rumble_stop(void) {
    if (!sPresent.load()) {
        return;
    }
    pad_lock_set(PAD_LOCK_RUMBLE);
    // The motor is initialised first, and only if that works is the off command sent, up to three
    // times; the first failed command ends the loop and leaves the motor marked absent.
    sPresent.store(motor_init());
    for (int32_t attempt = 0; sPresent.load() && attempt < kStopAttempts; attempt++) {
        sPresent.store(motor_set(0));
    }
    pad_lock_set(PAD_LOCK_FREE);
}

MesgQueue* rumble_queue_get(void) {
    return &szvMotorThreadMesgQ;
}
