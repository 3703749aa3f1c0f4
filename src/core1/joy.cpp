/*
 * Turns the host's pad reads into the counters and stick values the game asks for. Once a frame
 * pad_update copies the reads into sPads, adjusts controller 0, saves it in sRaw, lets demo input
 * replace it, then rebuilds the counters that the getters return. Separately, pad_poll_start takes
 * the lock token and starts a host read, and joy_main's thread gives the token back when that read
 * completes. pad_lock_set uses the same token, so other users of the controller port and the poll
 * take turns.
 */
#include "core1/joy.h"

#include "core1/graphics_thread.h"
#include "core1/init.h"
#include "core1/vimgr.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Controller/ControlScheme.h"
#include "port/DevTools/ThreadWatchdog.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/OS/OSThread.h"
#include "port/Patches/FramePacingPatches.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr int32_t kWatchdogSlot = 5;
// One above JOY_THREAD_PRIORITY, so the game thread outranks the joy thread while pad_update works
// on the shared records.
constexpr int32_t kReadPriority = 41;
constexpr int32_t kGamePriority = 20;
constexpr int32_t kDeadZone = 7;
constexpr int32_t kStickMaxX = 59;
constexpr int32_t kStickMaxY = 61;
constexpr int32_t kStickSteps = 80;
// Equals 1 / kStickSteps, so 80 steps give 1.0; change the two together.
constexpr float kStickStep = 0.0125f;
constexpr int32_t kLockSlots = 5;
constexpr int32_t kFlagDemoSkipped = 100;
constexpr int32_t kFlagDemoOver = 99;
constexpr int32_t kEventLine = 368;

// The button bit of each held counter, in PadButtonIndex order.
constexpr uint16_t kButtonBits[PAD_BUTTON_COUNT] = {
    PAD_BIT_A, PAD_BIT_B, PAD_BIT_C_LEFT, PAD_BIT_C_DOWN, PAD_BIT_C_UP,   PAD_BIT_C_RIGHT, PAD_BIT_Z,
    PAD_BIT_L, PAD_BIT_R, PAD_BIT_D_UP,   PAD_BIT_D_DOWN, PAD_BIT_D_LEFT, PAD_BIT_D_RIGHT, PAD_BIT_START,
};
// The button bit of each combo counter, in PadComboIndex order.
constexpr uint16_t kComboBits[PAD_COMBO_COUNT] = { PAD_BIT_C_DOWN, PAD_BIT_Z, PAD_BIT_A, PAD_BIT_B };

OSThread sJoyThread;
MesgQueue sSiEventQueue; // the host's read-complete event; the port's main opens it
MesgQueue sSiReplyQueue; // never opened: a send never waits and a full queue drops
OSMesg sSiEventMessages[1];
OSMesg sSiReplyMessages[1];

// The controller lock: a token in the lock queue while it is free.
MesgQueue sLockQueue;
OSMesg sLockMessages[kLockSlots];
std::once_flag sLockQueueMade;
// Tells who holds the token. joy_handleReadDone relies on it to decide where a completed read
// belongs.
std::atomic<int32_t> sJoyBusy { PAD_LOCK_FREE };

OSContPad sPads[OS_MAX_CONTROLLERS];
PadRawState sRaw;
PadState sPadState[OS_MAX_CONTROLLERS];
PadHeldCounters sHeld[OS_MAX_CONTROLLERS];
int32_t sRawHeld[PAD_RAW_BUTTON_COUNT];
int32_t sCombo[OS_MAX_CONTROLLERS][PAD_COMBO_COUNT];
uint8_t sPresence;
OSContStatus sContStatus[OS_MAX_CONTROLLERS];
float sDemoTimer = 0.0f;

void make_lock_queue(void) {
    // The first poll and the first pad_lock_set may come from different threads. The token must be
    // sent exactly once, since a second one would admit two holders.
    std::call_once(sLockQueueMade, [] {
        OSCall_CreateQueue(&sLockQueue, sLockMessages, kLockSlots);
        OS_SetQueueOpen(&sLockQueue, true);
        osSendMesg(&sLockQueue, 0, OS_MESG_NOBLOCK);
    });
}

// Gives the token back; the lock is free once the queue holds exactly one token.
void release_lock(void) {
    osSendMesg(&sLockQueue, 0, OS_MESG_BLOCK);
    // When a waiter has already taken the token the count is 0, and the state is left for that new
    // holder to set.
    if (OS_QueueCount(&sLockQueue) == 1) {
        sJoyBusy.store(PAD_LOCK_FREE);
    }
}

int32_t count_held(int32_t count, bool held) {
    return held ? count + 1 : 0;
}

// Steps of 1/80 outside the dead zone, -80..80.
int32_t scale_steps(int32_t raw, int32_t deadZone, int32_t maximum) {
    // Also protects the code below: equal limits would divide by zero, and a maximum under the
    // dead zone would hand std::clamp reversed bounds.
    if (maximum <= deadZone) {
        // No range to scale over: past the dead zone is full deflection.
        return raw > deadZone ? kStickSteps : raw < -deadZone ? -kStickSteps : 0;
    }
    if (raw > 0) {
        // Multiplying before dividing keeps the precision. With dead zone 7 and maximum 59, raw 33
        // gives 26 * 80 / 52 = 40 steps, or 0.5; raw 5 is clamped up to 7 and gives 0.
        return (std::clamp(raw, deadZone, maximum) - deadZone) * kStickSteps / (maximum - deadZone);
    }
    if (raw < 0) {
        // Mirrors the positive side: raw -33 gives -26 * 80 / 52 = -40. Integer division truncates
        // toward zero, so both directions round alike.
        return (std::clamp(raw, -maximum, -deadZone) + deadZone) * kStickSteps / (maximum - deadZone);
    }
    return 0;
}

float scale_axis(int32_t raw, int32_t maximum) {
    return static_cast<float>(scale_steps(raw, kDeadZone, maximum)) * kStickStep;
}

// Demo input and the frame's retrace divisor for the port's frame pacing.
void pad_update_pacing(void) {
    const int32_t mode = gameloop_mode_get();
    int32_t divisor;
    if (mode >= 6 && mode <= GAME_MODE_INTRO) {
        // Time spent in a screen transition does not count toward the delay before START may skip.
        if (transition_is_idle()) {
            sDemoTimer += frametime_delta();
        }
        int32_t retraces = 0;
        const bool more = demo_next_input(&sPads[0], &retraces);
        // START is tested in sRaw because sPads[0] may now hold demo input. A skip takes
        // precedence over the end of the input, so one frame sets at most one of the two flags.
        if ((sRaw.buttons & PAD_BIT_START) != 0 && sDemoTimer >= 1.0f && mode != GAME_MODE_PARADE) {
            flags_global_set(kFlagDemoSkipped, 1);
        } else if (!more) {
            flags_global_set(kFlagDemoOver, 1);
        }
        frametime_set_retraces(retraces);
        divisor = FramePacingPatches_AdjustDivisor(retraces);
    } else {
        const int32_t minimum = vimgr_min_retraces_get();
        // A minimum of 3 passes 3 on, while 2 or less passes 0.
        divisor = minimum > 2 ? minimum : 0;
    }
    FramePacing_SetGameDivisor(divisor);
}

void pad_update_counters(int32_t controller) {
    const uint16_t buttons = sPads[controller].button;
    int32_t* held = sHeld[controller].frames;
    int32_t* combo = sCombo[controller];
    // L and R together switch the controller to combo counting. Holding L, R and A for three
    // frames leaves PAD_COMBO_A at 3 and PAD_A at 0; letting go of L then zeroes the combo and
    // starts PAD_A at 1.
    if ((buttons & PAD_BIT_L) != 0 && (buttons & PAD_BIT_R) != 0) {
        for (int32_t i = 0; i < PAD_COMBO_COUNT; i++) {
            combo[i] = count_held(combo[i], (buttons & kComboBits[i]) != 0);
        }
        std::fill(held, held + PAD_BUTTON_COUNT, 0);
        // This zeroes the stick for the special game modes; in other modes pad_stick_get reads
        // sPads and still sees it.
        sPadState[controller] = PadState {};
        if (controller == 0) {
            std::fill(sRawHeld, sRawHeld + PAD_RAW_BUTTON_COUNT, 0);
        }
        return;
    }
    std::fill(combo, combo + PAD_COMBO_COUNT, 0);
    for (int32_t i = 0; i < PAD_BUTTON_COUNT; i++) {
        held[i] = count_held(held[i], (buttons & kButtonBits[i]) != 0);
    }
    if (controller == 0) {
        // The raw counters can share kButtonBits because they are the first nine entries of the
        // same order.
        for (int32_t i = 0; i < PAD_RAW_BUTTON_COUNT; i++) {
            sRawHeld[i] = count_held(sRawHeld[i], (sRaw.buttons & kButtonBits[i]) != 0);
        }
    }
    sPadState[controller].buttons = buttons;
    sPadState[controller].stickX = scale_axis(sPads[controller].stick_x, kStickMaxX);
    sPadState[controller].stickY = scale_axis(sPads[controller].stick_y, kStickMaxY);
}

} // namespace

// The thread is started last, once its queue, the event registration and the cleared records are
// in place. The lock queue is not made here; its first user makes it.
void pad_init(void) {
    OSCall_CreateQueue(&sSiEventQueue, sSiEventMessages, 1);
    OSCall_CreateQueue(&sSiReplyQueue, sSiReplyMessages, 1);
    OSCall_CreateThread(&sJoyThread, JOY_THREAD_ID, joy_main, nullptr, nullptr, JOY_THREAD_PRIORITY);
    OSCall_SetEventQueue(OS_EVENT_SI, &sSiEventQueue, 0);
    OSCall_ProbePads(&sSiReplyQueue, &sPresence, sContStatus);
    std::memset(sPads, 0, sizeof(sPads));
    sRaw = PadRawState {};
    std::fill(sRawHeld, sRawHeld + PAD_RAW_BUTTON_COUNT, 0);
    pad_state_clear();
    sched_enable_pad_timer();
    OSCall_StartThread(&sJoyThread);
}

void joy_main(void*) {
    OSMesg message;
    // A failed receive means the host closed the queues at exit.
    while (osRecvMesg(&sSiEventQueue, &message, OS_MESG_BLOCK) == 0 && !OS_ShouldThreadsExit()) {
        // One beat per completed read, so the slot stays silent while no reads finish.
        ThreadWatchdog_Heartbeat(kWatchdogSlot);
        joy_handleReadDone(message);
    }
}

void joy_handleReadDone(OSMesg message) {
    // In the poll state the completion is the poll's own and ends here with the token's return. In
    // other states it is forwarded, without waiting, so this thread can't stall on the reply
    // queue.
    if (sJoyBusy.load() == PAD_LOCK_POLL) {
        release_lock();
        return;
    }
    osSendMesg(&sSiReplyQueue, message, OS_MESG_NOBLOCK);
}

void pad_update(void) {
    if (game_state_get() == CORE_STATE_GAME) {
        gameloop_timing_update();
    }
    OSCall_SetThreadPriority(nullptr, kReadPriority);
    OSCall_CopyPadReads(sPads);
    port_shapeControllerInput(&sPads[0]);
    if (MirroredWorld_GetState() != 0) {
        // Mirroring comes before the sRaw copy and before demo input, so sRaw is mirrored too
        // while demo input is not flipped here.
        sPads[0].stick_x = static_cast<int8_t>(-sPads[0].stick_x);
    }
    // Must stay between the shaping above and pad_update_pacing, which may overwrite sPads[0] with
    // demo input.
    sRaw = PadRawState { sPads[0].button, sPads[0].stick_x, sPads[0].stick_y };
    pad_update_pacing();
    // The result is unused, but dropping the call would shift the later draws of that random
    // stream.
    rand_unit();
    for (int32_t controller = 0; controller < OS_MAX_CONTROLLERS; controller++) {
        pad_update_counters(controller);
    }
    ControllerUpdateArgs args = {};
    // Raised after the counters are rebuilt, so listeners see this frame's values, and before the
    // priority drops back.
    EventSystemCallEvent(PortEventIds::OnControllerUpdate, &args, "joy.c", kEventLine, "joy.c:368");
    OSCall_SetThreadPriority(nullptr, kGamePriority);
}

void pad_poll_start(void) {
    // A held lock skips this poll instead of queuing it. If another thread takes the token after
    // this test, the receive below waits.
    if (sJoyBusy.load() != PAD_LOCK_FREE) {
        return;
    }
    make_lock_queue();
    osRecvMesg(&sLockQueue, nullptr, OS_MESG_BLOCK);
    OSCall_SetEventQueue(OS_EVENT_SI, &sSiEventQueue, 0);
    // The state must be stored before the read starts: a completion that arrived earlier would be
    // forwarded as someone else's and the token would not come back.
    sJoyBusy.store(PAD_LOCK_POLL);
    osContStartReadData(&sSiEventQueue);
}

void pad_lock_set(int32_t state) {
    make_lock_queue();
    // Each take needs exactly one give-back. An extra one would put a second token in the queue
    // and let two holders in.
    if (state == PAD_LOCK_FREE) {
        release_lock();
        return;
    }
    osRecvMesg(&sLockQueue, nullptr, OS_MESG_BLOCK);
    OSCall_SetEventQueue(OS_EVENT_SI, &sSiEventQueue, 0);
    // Recorded after the token has arrived, so while this call waits the state still describes the
    // previous holder.
    sJoyBusy.store(state);
}

float pad_stick_axis_scale(int32_t raw, int32_t deadZone, int32_t maximum) {
    // With dead zone 20 and maximum 40, raw 30 gives 10 * 80 / 20 = 40 steps, or 0.5.
    return static_cast<float>(scale_steps(raw, deadZone, maximum)) * kStickStep;
}

void pad_stick_get(int32_t controller, float* out) {
    if (gameloop_mode_is_special()) {
        out[0] = sPadState[controller].stickX;
        out[1] = sPadState[controller].stickY;
        return;
    }
    out[0] = scale_axis(sPads[controller].stick_x, kStickMaxX);
    out[1] = scale_axis(sPads[controller].stick_y, kStickMaxY);
}

void pad_right_stick_get(int32_t controller, float* out) {
    // Dividing by 127 would take a raw -128 to about -1.008, hence the clamp.
    out[0] = std::clamp(static_cast<float>(sPads[controller].stick2_x) / 127.0f, -1.0f, 1.0f);
    out[1] = std::clamp(static_cast<float>(sPads[controller].stick2_y) / 127.0f, -1.0f, 1.0f);
}

void pad_face_buttons_get(int32_t controller, int32_t* out) {
    // out needs room for six counters. The + 1 is there because std::copy excludes its end, and
    // the ranges rely on PadButtonIndex keeping these buttons adjacent.
    std::copy(sHeld[controller].frames + PAD_A, sHeld[controller].frames + PAD_C_RIGHT + 1, out);
}

void pad_dpad_get(int32_t controller, int32_t* out) {
    std::copy(sHeld[controller].frames + PAD_D_UP, sHeld[controller].frames + PAD_D_RIGHT + 1, out);
}

int32_t pad_shoulder_buttons_get(int32_t controller, int32_t* out) {
    std::copy(sHeld[controller].frames + PAD_Z, sHeld[controller].frames + PAD_R + 1, out);
    return 0;
}

int32_t pad_start_frames(int32_t controller) {
    return sHeld[controller].frames[PAD_START];
}

int32_t pad_start_frames_after_boot(int32_t controller) {
    return game_frame_count() <= 1 ? 0 : sHeld[controller].frames[PAD_START];
}

void pad_face_buttons_get_raw(int32_t, int32_t* out) {
    std::copy(sRawHeld + PAD_A, sRawHeld + PAD_C_RIGHT + 1, out);
}

void pad_shoulder_buttons_get_raw(int32_t, int32_t* out) {
    std::copy(sRawHeld + PAD_Z, sRawHeld + PAD_R + 1, out);
}

int32_t pad_combo_counter_get(int32_t controller, int32_t index) {
    // Both arguments index the array directly: controller must be 0 to 3 and index below
    // PAD_COMBO_COUNT.
    return sCombo[controller][index];
}

// Leaves sPads, sRaw and sRawHeld alone, which is why pad_init clears those itself.
void pad_state_clear(void) {
    std::memset(sCombo, 0, sizeof(sCombo));
    std::fill(sPadState, sPadState + OS_MAX_CONTROLLERS, PadState {});
    std::fill(sHeld, sHeld + OS_MAX_CONTROLLERS, PadHeldCounters {});
}

void pad_controller_clear(int32_t controller) {
    if (controller < 0 || controller >= OS_MAX_CONTROLLERS) {
        return;
    }
    // Clearing sPads as well makes pad_stick_get answer 0 in each mode. It lasts until the next
    // pad_update copies a new read, when a button still held counts from 1 again. The second stick
    // and the raw counters stay.
    sPads[controller].button = 0;
    sPads[controller].stick_x = 0;
    sPads[controller].stick_y = 0;
    std::fill(std::begin(sCombo[controller]), std::end(sCombo[controller]), 0);
    sPadState[controller] = PadState {};
    sHeld[controller] = PadHeldCounters {};
}

bool pad_lock_state_get(void) {
    return sJoyBusy.load() != PAD_LOCK_FREE;
}

const PadRawState* pad_raw_state_get(void) {
    // Points at the live record, which the next pad_update overwrites; copy it to keep a frame's
    // values.
    return &sRaw;
}

MesgQueue* pad_lock_queue_get(void) {
    return &sLockQueue;
}

MesgQueue* pad_si_queue_get(void) {
    return &sSiEventQueue;
}

MesgQueue* pad_read_done_queue_get(void) {
    return &sSiReplyQueue;
}
