// Port 0's controller record reshaped every game frame by the control scheme.
#include "Controller/ControlScheme.h"
#include "Controller/ControlSchemesGame.h"
#include "Controller/ControlSchemesState.h"
#include "Controller/PadScript.h"

#include "Enhancements/Events/PortEvents.h"
#include "InitRegistry.h"
#include "core1/joy.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <cstdlib>

namespace {

// Rewrites the buttons and stick of one controller record in a fixed order of steps, each working
// on what the step before left. C buttons come first, by the Modern rules or by the latched stick
// rules of the other schemes, then the trot toggle, then Pocket's tap-or-hold C-down and its
// tiptoe. Stick sources of a button are told apart from its other sources, so that a push can be
// withheld while a real button still works. Timers, previous-frame buttons and toggles live in one
// state object, which the camera hooks also use, so each frame should be shaped once.
constexpr int32_t kSchemeModern = 1;
constexpr int32_t kSchemePocket = 2;
constexpr int32_t kMoveCrouch = 7;
constexpr int32_t kMoveEggsBackward = 10;
constexpr int32_t kModeBonusDemo = 8;
constexpr int32_t kModeIntro = 10;
constexpr int32_t kPodiumFrames = 4;
constexpr int32_t kLatchFrames = 6;
constexpr int32_t kLongPressFrames = 12;
// The second stick gives a C button only beyond this radius (squared).
constexpr int32_t kStickRadiusSquared = 576;
constexpr float kTipToeScale = 0.25f;

ControlSchemesState sState;

// Declared after sState, so the state is already constructed if the registration runs during
// static initialisation.
RegisterInitFunc sPodiumHook(ControlSchemes_RegisterPodiumListener, {});

// True when at least one of the bits is set, not only when all are.
bool Has(const OSContPad* pad, uint16_t bits) {
    return (pad->button & bits) != 0;
}

// How many of the Z button's sources are active now.
int32_t ActiveZSources(Corran::Controller& controller) {
    const auto button = controller.GetButton(PAD_BIT_Z);
    if (!button) {
        return 0;
    }
    int32_t count = 0;
    for (const auto& [id, mapping] : button->GetAllButtonMappings()) {
        // A fresh word for each source: with a shared one, two held triggers would set the same
        // bit and count as one.
        uint16_t word = 0;
        mapping->UpdatePad(word);
        count += word != 0 ? 1 : 0;
    }
    return count;
}

// With a mapped right stick, takes the C buttons the stick would press out of the record, then
// gives back the few that a crouching move needs. C-down is dropped whatever its source, except
// while crouching, in the backward egg move or in the podium window.
void ShapeModern(OSContPad* pad, Corran::Controller& controller, int32_t ms, bool podium, bool rightMapped) {
    if (ms != kMoveCrouch && ms != kMoveEggsBackward && !podium && rightMapped) {
        pad->button &= ~PAD_BIT_C_DOWN;
    }
    const int32_t mode = ControlSchemes_Game().GameMode();
    if (mode != kModeBonusDemo && mode != kModeIntro && rightMapped) {
        uint16_t stickBits = 0;
        uint16_t otherBits = 0;
        ControlSchemes_CollectButtonSources(PAD_BIT_C_LEFT, stickBits, otherBits);
        ControlSchemes_CollectButtonSources(PAD_BIT_C_RIGHT, stickBits, otherBits);
        // Sources other than the stick keep their C-left and C-right.
        uint16_t keep = otherBits & (PAD_BIT_C_LEFT | PAD_BIT_C_RIGHT);
        // One push gives one C-right. While crouching, the first frame of a push to the right
        // passes and disarms; later frames are stripped until a frame has neither C-left nor
        // C-right.
        if (!Has(pad, PAD_BIT_C_LEFT | PAD_BIT_C_RIGHT)) {
            sState.cRightArmed = true;
        } else if (ms == kMoveCrouch && Has(pad, PAD_BIT_C_RIGHT) &&
                   std::abs(pad->stick2_x) >= std::abs(pad->stick2_y) && sState.cRightArmed) {
            keep |= PAD_BIT_C_RIGHT;
            sState.cRightArmed = false;
        }
        pad->button = (pad->button & ~(PAD_BIT_C_LEFT | PAD_BIT_C_RIGHT)) | keep;
    }
    // Only a rise in the count fires. Going from one held trigger to two gives C-left for a single
    // frame, and staying at two gives nothing more.
    const int32_t zCount = ActiveZSources(controller);
    if (ms == kMoveCrouch && zCount >= 2 && zCount > sState.previousZSources) {
        pad->button |= PAD_BIT_C_LEFT;
    }
    // Kept up outside crouching as well, so that entering a crouch with both triggers already held
    // does not count as a rise.
    sState.previousZSources = zCount;
}

// The C button of the second stick's dominant direction, or 0 inside the radius.
uint16_t StickDirection(const OSContPad* pad) {
    const int32_t rx = pad->stick2_x;
    const int32_t ry = pad->stick2_y;
    // 576 is 24 squared: a push of (24, 0) still gives nothing, while (18, 16) makes 580 and
    // passes.
    if (rx * rx + ry * ry <= kStickRadiusSquared) {
        return 0;
    }
    // A tie goes to the horizontal: (30, 30) gives C-right.
    if (std::abs(rx) >= std::abs(ry)) {
        return rx > 0 ? PAD_BIT_C_RIGHT : PAD_BIT_C_LEFT;
    }
    return ry > 0 ? PAD_BIT_C_UP : PAD_BIT_C_DOWN;
}

// Lets the second stick press one C button at a time and holds a direction briefly against wobble
// near the diagonals. With free look on and no podium, the push in the dominant direction is
// withheld instead, since the stick then drives the camera.
void ShapeStickCButtons(OSContPad* pad, bool podium, bool rightMapped) {
    uint16_t stickBits = 0;
    uint16_t otherBits = 0;
    for (const uint16_t button : { PAD_BIT_C_RIGHT, PAD_BIT_C_LEFT, PAD_BIT_C_DOWN, PAD_BIT_C_UP }) {
        ControlSchemes_CollectButtonSources(button, stickBits, otherBits);
    }
    // A bit in stickBits says that a stick source exists, not that it is pushed. A C button that
    // another source is holding down is left out here and so stays pressed.
    const uint16_t stickOnly = stickBits & ~otherBits;
    const uint16_t dir = StickDirection(pad);
    if (ControlSchemes_Game().FreeLookEnabled() && !podium) {
        pad->button &= ~(dir & stickOnly);
        sState.latchDirection = 0;
        sState.latchTimer = 0;
    } else if (stickBits != 0 && rightMapped) {
        pad->button &= ~stickOnly;
        if (dir == 0) {
            sState.latchDirection = 0;
            sState.latchTimer = 0;
        } else if ((dir & stickBits) != 0) {
            uint16_t output;
            // A new direction must outlast the latch. After holding right, a roll to up still
            // gives C-right for six frames while the timer runs from 6 to 0, and C-up from the
            // seventh. Returning to right meanwhile refills the timer.
            if (dir == sState.latchDirection) {
                sState.latchTimer = kLatchFrames;
                output = sState.latchDirection;
            } else if (sState.latchTimer > 0) {
                sState.latchTimer--;
                output = sState.latchDirection;
            } else {
                sState.latchDirection = dir;
                sState.latchTimer = kLatchFrames;
                output = dir;
            }
            // The latched direction may be older than the present mappings, so it is checked again
            // for a stick source.
            if ((output & stickBits) != 0) {
                pad->button |= output;
            }
        } else if (sState.latchTimer > 0) {
            sState.latchTimer--;
        } else {
            sState.latchDirection = 0;
        }
    }
    // The count belongs to Modern, so a later switch to that scheme starts from zero.
    sState.previousZSources = 0;
}

// Keeps a trot going without Z being held. Releasing Z in a trot starts the hold, which presses Z
// for the player; the next press ends it and sets trotStopped. Without that flag, the release
// after the stopping press would start the hold again. Leaving the trot clears both.
void ShapeTrotToggle(OSContPad* pad, int32_t ms) {
    // Read before the held Z is added, so that previousZ follows the real button.
    const bool zNow = Has(pad, PAD_BIT_Z);
    if (CVarGetInteger("gSettings.Controls.TalonTrotToggle", 0) != 0 && ControlSchemes_Game().MoveStateIsTrot(ms)) {
        if (!sState.trotStopped) {
            if (sState.trotHold && zNow && !sState.previousZ) {
                sState.trotStopped = true;
                sState.trotHold = false;
            } else if (!sState.trotHold && !zNow) {
                sState.trotHold = true;
            }
            if (sState.trotHold) {
                pad->button |= PAD_BIT_Z;
            }
        }
    } else {
        sState.trotHold = false;
        sState.trotStopped = false;
    }
    sState.previousZ = zNow;
}

// A tap of C-down gives C-down on release; a long hold gives R from its 12th frame.
void ShapePocketCDown(OSContPad* pad, bool cDown) {
    pad->button &= ~PAD_BIT_C_DOWN;
    if (cDown) {
        // The counter stops at 12. A release after 11 frames gives a tap, while from the 12th
        // frame on R is set in every frame and the release gives nothing.
        if (sState.cDownCounter >= kLongPressFrames || ++sState.cDownCounter == kLongPressFrames) {
            pad->button |= PAD_BIT_R;
            sState.cDownLongPress = true;
        }
    } else {
        if (sState.previousCDown && !sState.cDownLongPress && sState.cDownCounter > 0) {
            pad->button |= PAD_BIT_C_DOWN;
        }
        sState.cDownCounter = 0;
        sState.cDownLongPress = false;
    }
    sState.previousCDown = cDown;
}

// R makes the player tiptoe, by hold or by toggle according to the setting. With Z held, tiptoe is
// off and a fresh R press gives C-left while crouching.
void ShapePocketTipToe(OSContPad* pad, int32_t ms, bool rPressed, bool zHeld) {
    if (zHeld) {
        if (ms == kMoveCrouch && rPressed && !sState.previousR) {
            pad->button |= PAD_BIT_C_LEFT;
        }
        // Recorded here too, so that an R still down when Z is released is not taken for a new
        // press.
        sState.previousR = rPressed;
        sState.tipToe = false;
        return;
    }
    if (CVarGetInteger("gSettings.Controls.PocketTipToeHold", 0) != 0) {
        sState.tipToe = rPressed;
    } else if (rPressed && !sState.previousR) {
        sState.tipToe = !sState.tipToe;
    }
    sState.previousR = rPressed;
    if (sState.tipToe) {
        // The cast drops the fraction toward zero: a push of 80 becomes 20, and one of 3 becomes
        // 0.
        pad->stick_x = static_cast<int8_t>(pad->stick_x * kTipToeScale);
        pad->stick_y = static_cast<int8_t>(pad->stick_y * kTipToeScale);
    }
}

} // namespace

ControlSchemesState& ControlSchemes_State() {
    return sState;
}

void ControlSchemes_ResetState() {
    // The listener stays registered through a reset. Losing its id would leave it registered with
    // no means to remove it, and the next registration would add a second one.
    const ListenerID listener = sState.podiumListener;
    sState = {};
    sState.podiumListener = listener;
}

// Adds to both words without clearing them, so callers start from zero and can collect several
// buttons. With no controller or button they are left as they were.
void ControlSchemes_CollectButtonSources(uint16_t bitmask, uint16_t& stickBits, uint16_t& otherBits) {
    const auto controller = ControlSchemes_GetFirstController();
    const auto button = controller != nullptr ? controller->GetButton(bitmask) : nullptr;
    if (!button) {
        return;
    }
    for (const auto& [id, mapping] : button->GetAllButtonMappings()) {
        const auto axis = std::dynamic_pointer_cast<Corran::SDLAxisDirectionToButtonMapping>(mapping);
        if (axis != nullptr && axis->AxisIsStick()) {
            stickBits |= bitmask;
        } else {
            mapping->UpdatePad(otherBits);
        }
    }
}

void ControlSchemes_OnJigsawPodiumInput(void*) {
    // Restarts the window instead of extending it, so repeated events do not add up.
    sState.podiumCountdown = kPodiumFrames;
}

void ControlSchemes_RegisterPodiumListener() {
    // Removing the earlier listener first keeps repeated calls from stacking them.
    if (sState.podiumListener != LISTENER_ID_NONE) {
        EventSystemUnregisterListener(PortEventIds::OnJigsawPodiumInput, sState.podiumListener);
        sState.podiumListener = LISTENER_ID_NONE;
    }
    // Until start-up registers the port's events there is no podium to hear.
    if (PortEventIds::OnJigsawPodiumInput == EVENT_ID_NONE) {
        return;
    }
    sState.podiumListener =
        EventSystemRegisterListener(PortEventIds::OnJigsawPodiumInput, ControlSchemes_OnJigsawPodiumInput,
                                    EVENT_PRIORITY_NORMAL, "src/port/Controller/ControlSchemes.cpp", __LINE__);
}

void port_shapeControllerInput(OSContPad* pad) {
    ControlSchemesGame& game = ControlSchemes_Game();
    // These early returns leave the state as it is, so the timers stand still until shaping
    // resumes.
    if (pad == nullptr || !game.InNormalPlay() || PadScript_IsPlaying()) {
        return;
    }
    const auto controller = ControlSchemes_GetFirstController();
    if (controller == nullptr) {
        return;
    }
    const int32_t scheme = CVarGetInteger("gSettings.Controls.Scheme", 0);
    const int32_t ms = game.MoveState();
    bool rPressed = false;
    bool zHeld = false;
    if (scheme == kSchemePocket) {
        // Both are read before any step changes the record: R is taken out just below, and the
        // trot toggle may later add a Z that the player is not holding. An R the game then gets
        // comes from a long C-down.
        rPressed = Has(pad, PAD_BIT_R);
        zHeld = Has(pad, PAD_BIT_Z);
        pad->button &= ~PAD_BIT_R;
    }
    // Tested before the decrement, so a countdown of 4 opens the window for four shaped frames.
    const bool podium = sState.podiumCountdown > 0;
    if (podium) {
        sState.podiumCountdown--;
    }
    const bool rightMapped = ControlSchemes_IsRightStickMapped();
    if (scheme == kSchemeModern) {
        ShapeModern(pad, *controller, ms, podium, rightMapped);
    } else {
        ShapeStickCButtons(pad, podium, rightMapped);
    }
    ShapeTrotToggle(pad, ms);

    // Read after the C button step, so that a C-down made by the stick also counts as a tap or a
    // hold.
    const bool cDown = Has(pad, PAD_BIT_C_DOWN);
    if (scheme == kSchemePocket && ms != kMoveCrouch && ms != kMoveEggsBackward) {
        ShapePocketCDown(pad, cDown);
    } else {
        // In these moves C-down passes at once. With the counter at zero, a release just after the
        // move ends does not give a late tap.
        sState.cDownCounter = 0;
        sState.cDownLongPress = false;
        sState.previousCDown = cDown;
        if (scheme != kSchemePocket) {
            sState.previousR = false;
            sState.tipToe = false;
            return;
        }
    }
    // Pocket gets here while crouching too, since that is where R with Z becomes C-left.
    ShapePocketTipToe(pad, ms, rPressed, zHeld);
}
