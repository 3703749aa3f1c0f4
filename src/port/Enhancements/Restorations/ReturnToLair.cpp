// The pause menu's way back to the lair: the game keeps its second item hidden; with
// "gEnhancements.Gameplay.ReturnToLair" on it shows again, in the levels whose exit
// leads to the lair, and the four items close up to fit.
#include "port/Enhancements/Restorations/ReturnToLair.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "core2/gc/pausemenu.h"
#include "core2/gc/pausemenu_internal.h"
#include "core2/map/world_reset.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.ReturnToLair";
// Many questions travel over the one VanillaBehavior event, so each handler compares behaviourId
// with its own number before it reads the extra arguments, whose meaning depends on that id.
constexpr int32_t kBehaviourExitHidden = 0;
constexpr int32_t kBehaviourDrawForward = 1;
constexpr int32_t kBehaviourTextPlacement = 2;

constexpr int32_t kLairLevel = 6;
constexpr int32_t kStartingLevel = 11;
constexpr int32_t kLastLevel = 11;
constexpr int32_t kLairCutsceneSeen = 189;
constexpr int32_t kExitItem = 1;
constexpr uint8_t kExitAction = 5;
constexpr uint8_t kReturnAction = 4;
constexpr const char* kExitText = "EXIT TO WITCH'S LAIR";
constexpr const char* kStartingLevelText = "GO TO JELVY'S LAIR";

// Item y positions and the open delays of items 1 to 3 (item 0 opens at once).
constexpr int16_t kShownY[PAUSE_BOXES] = { 45, 75, 105, 135 };
constexpr float kShownDelays[PAUSE_BOXES - 1] = { 0.1f, 0.2f, 0.3f };
// Item 1 is parked at -100 while the other three spread out: they stand 35 apart (55, 90, 125)
// instead of the 30 of the four-item layout.
constexpr int16_t kHiddenY[PAUSE_BOXES] = { 55, -100, 90, 125 };
// The parked item opens last, so items 2 and 3 follow item 0 at 0.1 and 0.2 with no pause where
// item 1 would have been.
constexpr float kHiddenDelays[PAUSE_BOXES - 1] = { 0.3f, 0.1f, 0.2f };

constexpr float kSmallTextScale = 0.85f;
constexpr int32_t kSmallTextDrop = 4;

ListenerID sExitHidden = LISTENER_ID_NONE;
ListenerID sDrawOrder = LISTENER_ID_NONE;
ListenerID sTextPlacement = LISTENER_ID_NONE;

bool Active() {
    return CVarGetInteger(kCVar, 0) != 0 && !GameConfig_IsRomhackActive();
}

bool ExitRestored(int32_t level) {
    // The range tests stand before pausemenu_level_has_exit, so that call sees only levels 1 to 11
    // without 6.
    if (!Active() || level < 1 || level > kLastLevel || level == kLairLevel || !pausemenu_level_has_exit(level)) {
        return false;
    }
    // The starting level has one more condition: level 2 passes here at once, level 11 only once
    // progress flag 189 is set.
    return level != kStartingLevel || GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, kLairCutsceneSeen) != 0;
}

// Taking the arrays by reference fixes their lengths at compile time. Delays are one entry shorter
// than positions, so row i reads delays[i - 1] and row 0 keeps the delay it came with.
void Lay(PauseMenuRow* rows, const int16_t (&y)[PAUSE_BOXES], const float (&delays)[PAUSE_BOXES - 1]) {
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        rows[i].y = y[i];
        if (i > 0) {
            rows[i].openDelay = delays[i - 1];
        }
    }
}

void OnExitHidden(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourExitHidden) {
        return;
    }
    auto* rows = static_cast<PauseMenuRow*>(PortEnhancements_ExtraPointer(args, 0));
    // Without rows there is nothing to lay out, and the result stays as the caller set it.
    if (rows == nullptr) {
        return;
    }
    const int32_t level = map_current_level();
    if (ExitRestored(level)) {
        *args->result = false;
        // Both branches write the same fields of the rows, so nothing from an earlier answer
        // survives a change of level or setting.
        Lay(rows, kShownY, kShownDelays);
        rows[kExitItem].portrait = kExitAction;
        rows[kExitItem].text = level == kStartingLevel ? kStartingLevelText : kExitText;
    } else {
        *args->result = true;
        Lay(rows, kHiddenY, kHiddenDelays);
        rows[kExitItem].portrait = kReturnAction;
        rows[kExitItem].text = kExitText;
    }
}

void OnDrawOrder(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kBehaviourDrawForward) {
        *args->result = false;
    }
}

void OnTextPlacement(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Only text whose first extra is below 1.0 is adjusted; at exactly 1.0 the handler already
    // leaves it alone.
    if (args->behaviourId != kBehaviourTextPlacement || PortEnhancements_ExtraDouble(args, 0) >= 1.0) {
        return;
    }
    auto* scale = static_cast<float*>(PortEnhancements_ExtraPointer(args, 1));
    auto* drop = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 2));
    if (scale != nullptr) {
        *scale = kSmallTextScale;
    }
    // The scale is replaced but the drop is added to, so a drop of 10 becomes 14. Each pointer is
    // tested by itself, as either may be absent.
    if (drop != nullptr) {
        *drop += kSmallTextDrop;
    }
}

} // namespace

void ReturnToLair_Init(void) {
    const bool active = Active();
    // This listener stays on even with the feature off, because it also supplies the hidden
    // layout.
    PortFeature_Switch(&sExitHidden, PortEventIds::VanillaBehavior, OnExitHidden, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
    // The two drawing handlers don't ask Active() themselves; the value read at this run decides
    // until the init function runs again.
    PortFeature_Switch(&sDrawOrder, PortEventIds::VanillaBehavior, OnDrawOrder, EVENT_PRIORITY_NORMAL, active, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sTextPlacement, PortEventIds::VanillaBehavior, OnTextPlacement, EVENT_PRIORITY_NORMAL, active,
                       __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sInit(ReturnToLair_Init, { kCVar });

} // namespace
