// The stealth zone's noise meter: its easing box, its noise level and the catch.
#include "port/Romhack/Shared/StealthNoise.h"

#include "core1/joy.h"
#include "core1/sfxplayer.h"
#include "core2/font/print.h"
#include "core2/gc/dialog.h"
#include "core2/hud/zorblescore.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/GameServices.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/Shared/HackListen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32_t kPauseMode = 4;
constexpr float kHiddenX = -70.0f;
constexpr float kShownX = 20.0f;
constexpr float kRestY = 177.0f;
constexpr float kDialogY = 137.0f;
constexpr float kRestAlpha = 0.6f;
constexpr uint32_t kCaughtSound = 0xB31FF86Bu;
constexpr int32_t kCaughtSounds[] = { 322, 331 };
constexpr float kSlideDelay = 0.72f;
constexpr int32_t kFirstCatchFlags = 130;
constexpr int32_t kLaterCatchFlags = 2;
constexpr int32_t kControlMode = 3;
constexpr int32_t kMeterWidth = 85;
constexpr int32_t kMeterHeight = 20;
constexpr int32_t kBarWidth = 77;
constexpr int32_t kBarHeight = 5;

// The jump and fall states 9 and 10 belong to this list, so that Measure leaves the level its jump
// branch worked out instead of forcing it up.
constexpr int32_t kQuietStates[] = { 0, 1, 2, 31, 90, 7, 122, 152, 9, 10, 20, 21, 23, 26, 27, 30 };
// In these states the slope of the ground adds nothing to the noise.
constexpr int32_t kSlopeExempt[] = { 115, 121, 152, 30, 7, 23 };
constexpr int32_t kJumpState = 9;
constexpr int32_t kFallState = 10;

constexpr uint32_t kOpCall = 0x06;
constexpr uint32_t kOpSetPrimColour = 0xFA;
// Combine: the primitive colour and alpha as they are.
constexpr uint32_t kCombinePrimW0 = 0xFCFFFFFF;
constexpr uint64_t kCombinePrimW1 = 0xFFFDF6FB;

// The HUD's 2D set-up: one cycle, translucent surface, no depth.
const Gfx kHudSetup[] = {
    { 0xE7000000, 0 },
    { 0xBA001402, 0 },
    { 0xB900031D, 0x00504240 },
    { uint64_t { G_ENDDL } << 24, 0 },
};

struct Meter {
    const StealthNoiseConfig* config = nullptr;
    float x = kHiddenX, y = kRestY;
    float targetX = kHiddenX, targetY = kRestY;
    float alpha = kRestAlpha, alphaTarget = kRestAlpha;
    float noise = 0.0f;
    float airTime = 0.0f;
    int32_t quietFrames = 0;
    float penalty = 0.0f;
    float penaltyTimer = 0.0f;
    // Carried from one frame to the next: StealthNoise_Update first lifts it in the zone, then
    // sets it from slidIn, so the opacity target stays 0 after the box has slid away.
    bool hidden = true;
    bool slidIn = false;
    bool alarm = false;
    // Outlives StealthNoise_Reset, so a catch after a map load still uses the later dialog flags;
    // only a new registration or StealthNoise_Forget clears it.
    bool caughtBefore = false;
    bool pending = false;
    bool done = false;
    bool caught = false;
};

Meter sMeter;
ListenerID sFrameListener = LISTENER_ID_NONE;
ListenerID sHudListener = LISTENER_ID_NONE;
ListenerID sMapListener = LISTENER_ID_NONE;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float PlayerX() {
    Vec3f position;
    GameServices_Get()->playerPosition(&position);
    return position.x;
}

bool ZButtonHeld() {
    int32_t held[3] = {};
    pad_shoulder_buttons_get(0, held);
    return held[0] > 0;
}

// The steepness of the ground under the player: 0 on flat ground, 1 on a wall.
float PlayerSlope() {
    Vec3f normal;
    player_floor_normal_get(&normal);
    return 1.0f - normal.y;
}

void SetSlidIn() {
    sMeter.slidIn = true;
}

// Each frame covers a fixed share of what is left, whatever the frame's length: from -70 towards
// 20 the first step is 22.5, to -47.5. A value close to its target stays where it is and does not
// snap onto it.
void Ease() {
    if (std::fabs(sMeter.targetX - sMeter.x) > 1.0f) {
        sMeter.x += (sMeter.targetX - sMeter.x) * 0.25f;
    }
    if (std::fabs(sMeter.targetY - sMeter.y) > 1.0f) {
        sMeter.y += (sMeter.targetY - sMeter.y) * 0.25f;
    }
    if (std::fabs(sMeter.alphaTarget - sMeter.alpha) > 0.01f) {
        sMeter.alpha += (sMeter.alphaTarget - sMeter.alpha) * 0.2f;
    }
    sMeter.alpha = Clamp01(sMeter.alpha);
}

// The caught sequence once its dialog has closed: back to the zone's start.
void SendBack() {
    const StealthNoiseConfig& config = *sMeter.config;
    sfx_play_id(kCaughtSounds[rand2_unit() < 0.5f ? 0 : 1]);
    // The token tells a repeated catch from the first. Once it is held, the current map restarts
    // at its entrance; before that the player goes to the configured destination and the token is
    // set, so the next catch takes the short way.
    if (tokenscore_is_collected(config.token)) {
        map_warp(GameServices_Get()->currentMap(), map_current_entrance());
    } else {
        const int32_t destination = GameConfig_GetWarpDestination(config.warpNumber);
        // The destination packs the map above the low byte and the entrance in it: 0x1203 is map
        // 0x12, entrance 3. A negative value means there is none.
        if (destination >= 0) {
            map_warp(destination >> 8, destination & 0xFF);
        } else if (config.fallback != nullptr) {
            config.fallback(0, 0);
        }
        tokenscore_set_collected(config.token, true);
    }
    // Stays set until the next reset, which keeps Measure from running, and so from catching
    // again, while the warp is under way.
    sMeter.done = true;
    sMeter.pending = false;
}

// Starts the sequence that SendBack ends. While pending is set StealthNoise_Update does not reach
// Measure, so one catch cannot start another, and the level stays at 1 behind the dialog.
void Catch() {
    sMeter.noise = 1.0f;
    sfx_play_packed(kCaughtSound);
    dialog_start(sMeter.config->dialogTextId, sMeter.caughtBefore ? kLaterCatchFlags : kFirstCatchFlags, nullptr,
                 nullptr, nullptr, nullptr);
    delay_player_control(0.0f, kControlMode);
    delay_camera_release(kSlideDelay);
    // The box keeps its place for 0.72 seconds after the catch; then slidIn turns its target to
    // the hidden position.
    delay_call(kSlideDelay, SetSlidIn);
    sMeter.caughtBefore = true;
    sMeter.pending = true;
    sMeter.caught = true;
}

// The alarm step: a run of loud frames sounds the alarm; outside the inner range the
// meter falls back.
float Alarm(bool inner, float t) {
    // The third counted frame is enough. Inside the inner range the alarm then stays set, and
    // Measure catches the player even in a quiet state.
    if (sMeter.quietFrames > 2) {
        sMeter.alarm = true;
        sMeter.noise = t = 1.0f;
    }
    if (!inner) {
        sMeter.alarm = false;
        sMeter.quietFrames = 0;
        // Just over half the level is left after each call: without the random part 1 falls to
        // 0.55, 0.30 and 0.17, and the next step, 0.09, is below 0.1 and becomes 0.
        const float fallen = t * 0.55f;
        sMeter.noise = (fallen < 0.1f ? 0.0f : fallen) + 0.05f * rand_unit();
        t = sMeter.noise;
    }
    return t;
}

void Measure(bool inZone) {
    const StealthNoiseConfig& config = *sMeter.config;
    const bool sinking = player_in_water_sinking();
    const float x = PlayerX();
    const bool inner = x >= config.innerMinX && x <= config.innerMaxX;
    const int32_t state = movestate_current();
    const bool quiet = HackListen_In(kQuietStates, state);
    // Outside the zone the box is sent away, but the level still follows the movement state, so
    // StealthNoise_Level can be high there. No catch can follow, as this branch returns first.
    if (!inZone) {
        sMeter.noise = 0.0f;
        sMeter.quietFrames = 0;
        sMeter.airTime = 0.0f;
        sMeter.penaltyTimer = 0.0f;
        sMeter.alarm = false;
        sMeter.targetX = kHiddenX;
        sMeter.targetY = kRestY;
        sMeter.alphaTarget = kRestAlpha;
        sMeter.hidden = true;
        sMeter.noise = quiet ? 0.0f : sinking ? 1.0f : 0.85f + 0.1f * rand_unit();
        sMeter.noise = Clamp01(sMeter.noise);
        return;
    }
    // Slope counts from 0.1 upwards. At a slope of 0.3 the base is 0.2 / 0.4 = 0.5 in the inner
    // range and about 0.43 outside it, so the same ground is louder near the middle.
    float base = 0.0f;
    if (sinking && !ZButtonHeld() && !HackListen_In(kSlopeExempt, state)) {
        base = Clamp01((PlayerSlope() - 0.1f) / (inner ? 0.4f : 0.46f));
    }
    float t = Clamp01(base + 0.05f * rand_unit());
    // In the air the level is set afresh instead of added to, and the penalty of
    // StealthNoise_AddNoise enters it here. A jump longer than 0.4 seconds or a fall longer than
    // 0.6 adds another 0.1.
    if (state == kJumpState || state == kFallState) {
        sMeter.airTime += frametime_delta();
        const float limit = state == kJumpState ? 0.4f : 0.6f;
        sMeter.noise = 0.07f * rand_unit() + sMeter.penalty + (sMeter.airTime > limit ? 0.1f : 0.0f);
        t = sMeter.noise;
    } else if (inner && sinking) {
        sMeter.noise = t;
        sMeter.airTime = 0.0f;
        t = Alarm(inner, t);
    } else {
        sMeter.airTime = 0.0f;
        // Builds on the last frame's level, so noise gathers here over time; while sinking, Alarm
        // lowers it again in the outer part of the zone.
        sMeter.noise += t;
        t = sMeter.noise;
        if (sinking) {
            t = Alarm(inner, t);
        } else {
            // Counted towards the alarm, though Alarm itself is asked only on a frame that is
            // sinking. Leaving the zone or a map load also clears the count.
            sMeter.quietFrames++;
            if (!inner) {
                sMeter.alarm = false;
            }
        }
    }
    // A state outside the quiet list overrides the level worked out above. States 115 and 121 keep
    // theirs, but are not quiet either, so the catch below still applies to them.
    if (state != 115 && state != 121 && !quiet) {
        t = sinking ? 1.0f : 0.85f + 0.1f * rand_unit();
    }
    sMeter.noise = Clamp01(t);
    // A quiet state saves the player only while no alarm is set.
    if (inner && sinking && !(quiet && !sMeter.alarm)) {
        Catch();
    }
}

void OnFrame(void*) {
    StealthNoise_Update();
}

void OnHud(void* event) {
    StealthNoise_DrawMeter(static_cast<DrawCursorsArgs*>(event)->gfx);
}

void OnMapLoad(void*) {
    StealthNoise_Reset();
}

} // namespace

void StealthNoise_Register(const StealthNoiseConfig* config) {
    // Puts the box back at its hidden place and clears caughtBefore, neither of which
    // StealthNoise_Reset does.
    sMeter = Meter {};
    sMeter.config = config;
    StealthNoise_Reset();
    HackListen_On(&sFrameListener, PortEventIds::GameFrameUpdate, OnFrame, HACK_LISTENER_PRIORITY);
    HackListen_On(&sHudListener, PortEventIds::OnHudDraw, OnHud, HACK_LISTENER_PRIORITY);
    HackListen_On(&sMapListener, PortEventIds::OnMapLoad, OnMapLoad, HACK_LISTENER_PRIORITY);
}

void StealthNoise_Forget(void) {
    // Without a configuration the frame and HUD listeners return at once, even if they are still
    // registered.
    sMeter = Meter {};
}

void StealthNoise_AddNoise(float amount, float seconds) {
    sMeter.penalty = amount;
    sMeter.penaltyTimer = seconds;
}

bool StealthNoise_WasCaught(void) {
    return sMeter.caught;
}

float StealthNoise_Level(void) {
    return sMeter.noise;
}

// Only the targets are reset, so the box eases away from where it stands. The penalty's amount is
// left too; with its timer at 0 the next update clears it.
void StealthNoise_Reset(void) {
    sMeter.done = sMeter.pending = sMeter.caught = sMeter.slidIn = false;
    sMeter.quietFrames = 0;
    sMeter.alarm = false;
    sMeter.noise = sMeter.airTime = sMeter.penaltyTimer = 0.0f;
    sMeter.targetX = kHiddenX;
    sMeter.targetY = kRestY;
    sMeter.alphaTarget = kRestAlpha;
    sMeter.hidden = true;
}

void StealthNoise_Update(void) {
    const StealthNoiseConfig* config = sMeter.config;
    if (config == nullptr || GameServices_Get()->currentMap() != config->map ||
        GameServices_Get()->gameMode() == kPauseMode) {
        return;
    }
    // Eases towards the targets of the frame before, as this frame's are set further down.
    Ease();
    if (sMeter.penaltyTimer > 0.0f) {
        sMeter.penaltyTimer = std::max(0.0f, sMeter.penaltyTimer - frametime_delta());
    } else {
        sMeter.penalty = 0.0f;
    }
    const bool dialogOpen = dialog_is_open();
    // The dialog's end is found by polling: pending is set in Catch, and the first frame without
    // an open dialog sends the player back.
    if (!dialogOpen && sMeter.pending) {
        SendBack();
    }
    const float x = PlayerX();
    const bool inZone = x >= config->outerMinX && x <= config->outerMaxX;
    const bool inner = x >= config->innerMinX && x <= config->innerMaxX;
    if (inZone && !sMeter.slidIn) {
        sMeter.hidden = false;
    } else if (!inZone) {
        sMeter.hidden = true;
    }
    font_set_colour(255, 255, 255);
    font_print_add(static_cast<int32_t>(sMeter.x) + 8, static_cast<int32_t>(sMeter.y) + 8, "NOISE");
    // Applies to the text added last, so it has to follow the label directly.
    font_print_set_last_scale(0.75f);
    sMeter.alphaTarget = inZone && !sMeter.hidden ? (inner ? 1.0f : kRestAlpha) : 0.0f;
    sMeter.targetY = dialogOpen ? kDialogY : kRestY;
    sMeter.targetX = sMeter.slidIn ? kHiddenX : kShownX;
    sMeter.hidden = sMeter.slidIn;
    // After a catch the box still moves and fades, but the level is frozen until the map load.
    if (sMeter.done || sMeter.pending) {
        return;
    }
    // Comes last because outside the zone it replaces the position and opacity targets set above.
    Measure(inZone);
}

void StealthNoise_FillRect(Gfx** gfx, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
                           uint8_t a) {
    // Returns before anything is written, so the display list's pointer stays as it was; otherwise
    // it moves on by five commands, for which the caller needs room.
    if (w <= 0 || h <= 0 || a == 0) {
        return;
    }
    Gfx* cmd = *gfx;
    GfxPipeSync(cmd++);
    // The channels are widened before the shift, as a red of 128 or more would not fit a signed
    // int. Opaque red gives 0xFF0000FF.
    GfxWrite(cmd++, kOpSetPrimColour << 24, uint32_t { r } << 24 | uint32_t { g } << 16 | uint32_t { b } << 8 | a);
    GfxWrite(cmd++, kCombinePrimW0, kCombinePrimW1);
    // Takes the last column and row, not the ones after them: x 20 with width 85 ends at 104.
    GfxFillRect(cmd++, x, y, x + w - 1, y + h - 1);
    GfxPipeSync(cmd++);
    *gfx = cmd;
}

void StealthNoise_DrawMeter(Gfx** gfx) {
    const StealthNoiseConfig* config = sMeter.config;
    if (config == nullptr || GameServices_Get()->currentMap() != config->map ||
        GameServices_Get()->gameMode() == kPauseMode) {
        return;
    }
    // A full meter reaches an opacity of 160 and one at 0.6 reaches 96, so the box stays
    // translucent.
    const auto alpha = static_cast<uint8_t>(static_cast<int32_t>(sMeter.alpha * 160.0f));
    if (alpha == 0) {
        return;
    }
    GfxWrite((*gfx)++, kOpCall << 24, GfxPointerWord(kHudSetup));
    const auto x = static_cast<int32_t>(sMeter.x);
    const auto y = static_cast<int32_t>(sMeter.y);
    StealthNoise_FillRect(gfx, x, y, kMeterWidth, kMeterHeight, 0, 0, 0, alpha);
    uint8_t red;
    uint8_t green;
    StealthNoise_BarColour(sMeter.noise, &red, &green);
    // The level scales the width: 0.5 gives 38 of 77 pixels, and 0 gives no rectangle. Since
    // Measure keeps the level within 0 and 1, the bar leaves 4 pixels free on either side of the
    // box.
    StealthNoise_FillRect(gfx, x + 4, y + 12, static_cast<int32_t>(sMeter.noise * kBarWidth), kBarHeight, red, green, 0,
                          static_cast<uint8_t>(static_cast<int32_t>(sMeter.alpha * 136.0f)));
}

void StealthNoise_BarColour(float noise, uint8_t* red, uint8_t* green) {
    const auto d = static_cast<int32_t>(noise * 100.0f);
    int32_t r = 255;
    int32_t g = 0;
    if (d <= 0) {
        r = 0;
        g = 255;
    } else if (d <= 60) {
        // Multiplies before dividing, or the integer division would give 0 below 60. Step 30 gives
        // red 127 with full green; step 80, in the next branch, gives green 127 with full red.
        r = d * 255 / 60;
        g = 255;
    } else if (d < 100) {
        g = (100 - d) * 255 / 40;
    }
    *red = static_cast<uint8_t>(r);
    *green = static_cast<uint8_t>(g);
}
