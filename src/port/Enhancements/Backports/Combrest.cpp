// Health that comes back on its own once every honeycomb is found: one point every 90
// frames, starting 60 frames after the last damage.
#include "port/Enhancements/Backports/Backports.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/music.h"
#include "core2/gc/dialog.h"
#include "core2/gc/transition.h"
#include "core2/hud/honeycombscore.h"
#include "core2/state/gamestate.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr const char* kCVar = "gEnhancements.Backports.Combrest";
constexpr int32_t kNormalPlay = 3;
constexpr int32_t kPauseAfterDamage = 60;
constexpr int32_t kFramesPerPoint = 90;
constexpr int32_t kRefillJingle = 22;
constexpr int32_t kRefillVolume = 28000;

// A lastHealth of -1 means no reading yet, so the first frame can't count as damage.
struct Regeneration {
    int32_t lastHealth = -1;
    int32_t pause = 0;
    int32_t refill = 0;
};

ListenerID sFrame = LISTENER_ID_NONE;
Regeneration sRegen;

bool Regenerating() {
    return GameServices_Get()->gameMode() == kNormalPlay && !transition_is_active() && !dialog_is_open() &&
           bonuspiece_total() >= BONUSPIECE_COUNT;
}

void OnFrame(void*) {
    if (!Regenerating()) {
        // Forgetting the last reading means health lost during a dialog, a transition or another
        // mode starts no pause afterwards.
        sRegen = Regeneration {};
        return;
    }
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    const int32_t maximum = gamestate_item_get(ITEM_HEALTH_MAX);
    if (sRegen.lastHealth >= 0 && health < sRegen.lastHealth) {
        // The pause already loses one on this frame. Counting the damage frame as 1, it reaches 0
        // on frame 60, refill starts on frame 61 and the point comes on frame 150.
        sRegen.pause = kPauseAfterDamage;
        sRegen.refill = 0;
    }
    // Stored ahead of the early returns below, so the next frame compares with this one even at
    // full health or during the pause.
    sRegen.lastHealth = health;
    if (health <= 0 || health >= maximum) {
        sRegen.refill = 0;
        return;
    }
    if (sRegen.pause > 0) {
        sRegen.pause--;
        return;
    }
    if (++sRegen.refill >= kFramesPerPoint) {
        sRegen.refill = 0;
        // The reading must follow the added point: left at 5 after a rise to 6, it would miss a
        // one-point hit on the next frame.
        sRegen.lastHealth = gamestate_item_add(ITEM_HEALTH, 1);
        music_track_play(kRefillJingle, kRefillVolume);
    }
}

} // namespace

void Combrest_Init(void) {
    // Cleared before the switch, so health lost while the feature was off is not taken for fresh
    // damage.
    sRegen = Regeneration {};
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, OnFrame, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kCVar, 0) != 0, __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sInit(Combrest_Init, { kCVar });

} // namespace
