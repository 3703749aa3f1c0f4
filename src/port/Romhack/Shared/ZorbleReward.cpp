// The shaman's reward scene: the scheduled piece, the held camera and the dialogs.
#include "port/Romhack/Shared/ZorbleReward.h"

#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "port/Enhancements/GameServices.h"
#include "port/Romhack/Shared/HackListen.h"

namespace {

constexpr int32_t kHutMap = 72;
constexpr int32_t kHookTransform = 79;
constexpr int32_t kHookDialog = 52;
constexpr int32_t kClosingDialogs[] = { 3498, 3499 };
constexpr int32_t kRewardPiece = 3;
constexpr Vec3f kPieceAt = { 0.0f, 500.0f, -95.0f };
// The delays count from the same talk: the camera is held from 3.85 seconds to about 4.95, the
// piece appears at 4.15 and the shake stops at 4.65, so both fall within the hold.
constexpr float kRewardDelay = 4.15f;
constexpr float kHoldDelay = 3.85f;
constexpr float kHoldSeconds = 1.1f;
constexpr int32_t kShakeAxis = 1;
constexpr float kShakeStop = 0.5f;
constexpr int32_t kRewardDialog = 2686;
constexpr int32_t kHeldDialog = 2689;
constexpr int32_t kDialogFlags = DIALOG_SPEED_UP;
constexpr int32_t kHeldFlags[] = { 146, 220 };
// Movement states in which the pending dialog waits.
constexpr int32_t kBusyStates[] = { 32, 68, 116 };
constexpr Vec3f kHoldPosition = { -250.0f, 194.0f, 147.0f };
constexpr Vec3f kHoldRotation = { 35.0f, 315.0f, 0.0f };

struct Reward {
    bool active = false;
    bool dialogPending = false;
    // Seconds the camera is still held; 0 idle, negative: put the camera back.
    float holdTimer = 0.0f;
    // Tells whether the saved position and rotation are to be put back, apart from the timer.
    bool saved = false;
    Vec3f savedPosition {};
    Vec3f savedRotation {};
};

Reward sReward;
ListenerID sFrameListener = LISTENER_ID_NONE;
ListenerID sBehaviourListener = LISTENER_ID_NONE;
ListenerID sDialogListener = LISTENER_ID_NONE;

void StopShake() {
    camera_shake_stop(kShakeAxis);
}

void RewardStep() {
    fx_piece_spawn(kRewardPiece, &kPieceAt);
    camera_shake_start(kShakeAxis, 3.0f, 1.0f);
    delay_call(kShakeStop, StopShake);
}

// Only starts the timer; ZorbleReward_OnFrame moves the camera and later puts it back.
void HoldCamera() {
    sReward.holdTimer = kHoldSeconds;
}

bool Busy(int32_t state) {
    for (const int32_t busy : kBusyStates) {
        if (state == busy) {
            return true;
        }
    }
    return false;
}

void OnDialog(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookDialog);
    // Until the piece is collected the hut's dialogs pass unchanged. This does not depend on
    // sReward.active, so it also works without the reward scene.
    if (args == nullptr || GameServices_Get()->currentMap() != kHutMap || !puzzlepiece_is_collected(kRewardPiece)) {
        return;
    }
    const int32_t text = PortEnhancements_ExtraInt(args, 0);
    if (text == kClosingDialogs[0] || text == kClosingDialogs[1]) {
        delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
        *args->result = true;
    }
}

} // namespace

void ZorbleReward_DropHutDialogs(void) {
    // Has a slot of its own: in the slot of the transform listener, which hears the same event,
    // HackListen_On would remove one when adding the other.
    HackListen_On(&sDialogListener, PortEventIds::VanillaBehavior, OnDialog, EVENT_PRIORITY_LOW);
}

void ZorbleReward_Register(void) {
    sReward.active = true;
    HackListen_On(&sFrameListener, PortEventIds::GameFrameUpdate, ZorbleReward_OnFrame, HACK_LISTENER_PRIORITY);
    HackListen_On(&sBehaviourListener, PortEventIds::VanillaBehavior, ZorbleReward_OnTransformRequest,
                  HACK_LISTENER_PRIORITY);
}

bool ZorbleReward_IsInactive(void) {
    return !sReward.active;
}

int32_t ZorbleReward_GetDialogVariant(void) {
    return sReward.active ? 9 : 7;
}

bool ZorbleReward_HandleTalk(int32_t form) {
    // Outside the scene the request goes on to the usual transformation and its result is passed
    // back. In the hut the form is not used, and true is returned with the scene merely scheduled.
    if (!sReward.active || GameServices_Get()->currentMap() != kHutMap) {
        return player_interrupt_transform(form);
    }
    delay_call(kRewardDelay, RewardStep);
    delay_call(kHoldDelay, HoldCamera);
    sReward.dialogPending = true;
    return true;
}

void ZorbleReward_OnFrame(void*) {
    if (!sReward.active) {
        return;
    }
    // Does not wait for the two delays: the dialog opens on the first frame whose movement state
    // is not busy, and clearing the flag keeps it to one.
    if (sReward.dialogPending && !Busy(movestate_current())) {
        dialog_start(kRewardDialog, kDialogFlags, nullptr, nullptr, nullptr, nullptr);
        sReward.dialogPending = false;
    }
    if (sReward.holdTimer > 0.0f) {
        // Saved once, before the first hold moves the camera; a later frame would save the held
        // view and lose the player's own. A hold started again meanwhile keeps the first save.
        if (!sReward.saved) {
            camera_position_get(&sReward.savedPosition);
            camera_rotation_get(&sReward.savedRotation);
            sReward.saved = true;
        }
        camera_hold_at(&kHoldPosition, &kHoldRotation);
        sReward.holdTimer -= frametime_delta();
        // A timer ending at exactly 0 would read as idle and leave the camera held. Usually it
        // passes below by itself: 0.02 left minus a frame of 0.03 gives -0.01.
        if (sReward.holdTimer == 0.0f) {
            sReward.holdTimer = -1.0f;
        }
    } else if (sReward.holdTimer < 0.0f && sReward.saved) {
        camera_position_set(&sReward.savedPosition);
        camera_rotation_set(&sReward.savedRotation);
        sReward.saved = false;
        sReward.holdTimer = 0.0f;
    }
}

void ZorbleReward_OnTransformRequest(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookTransform);
    // With the piece not yet collected the event's result is left alone; afterwards a dialog
    // answers the request, both progress flags are set and the result becomes false.
    if (args == nullptr || GameServices_Get()->currentMap() != kHutMap || !puzzlepiece_is_collected(kRewardPiece)) {
        return;
    }
    dialog_start(kHeldDialog, kDialogFlags, nullptr, nullptr, nullptr, nullptr);
    for (const int32_t flag : kHeldFlags) {
        GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, flag, 1);
    }
    *args->result = false;
}

// Delayed calls are not cancelled. A late HoldCamera can still set the timer, but
// ZorbleReward_OnFrame ignores it while the scene is inactive.
void ZorbleReward_Forget(void) {
    sReward = Reward {};
}
