// What the HUD shows while a dialog runs: the counters beside a dialog stay up with
// their partner counters, and go once the dialog is idle with nothing queued.
#include "core2/gc/dialog_internal.h"

#include "core2/hud/hudcounters.h"
#include "core2/scorequeue/huditem.h"
#include "core2/state/gamestate.h"

namespace {

// HUD counters the dialog keeps up, and the counters they go with.
constexpr int32_t kBesideCounter = 40;
constexpr int32_t kStack3Front = 41;
constexpr int32_t kStack2Front = 42;
constexpr int32_t kFirstPartner = 0;
constexpr int32_t kSecondPartner = 3;
constexpr int32_t kFirstPartnerItem = 6;
constexpr int32_t kSecondPartnerItem = 3;
constexpr uint8_t kHidingState = 5;
constexpr uint8_t kClosedState = 7;

bool DialogIdle() {
    const DialogState& d = dialog_state();
    const bool staying = d.stayMode[0] != kStayNone || d.stayMode[1] != kStayNone;
    return (d.state == 0 && !staying) || d.state == kHidingState || d.state == kClosedState;
}

void HideIfShown(int32_t counter) {
    if (hud_counter_is_shown(counter)) {
        hud_counter_hide(counter);
    }
}

// Keeps counter 40 up while its partner counts something, else lets the partner go.
void KeepWithPartner(int32_t partner, int32_t item) {
    if (gamestate_item_get(item) != 0) {
        hud_counter_show(kBesideCounter);
    } else {
        hud_counter_hide(partner);
    }
}

} // namespace

void dialog_hud_step(void) {
    if (DialogIdle() && dialog_state().queueCount == 0) {
        HideIfShown(kBesideCounter);
        HideIfShown(kStack2Front);
        HideIfShown(kStack3Front);
        return;
    }
    if (hud_counter_is_visible(kFirstPartner)) {
        KeepWithPartner(kFirstPartner, kFirstPartnerItem);
    } else if (hud_counter_is_visible(kSecondPartner)) {
        KeepWithPartner(kSecondPartner, kSecondPartnerItem);
    }
    if (hud_stack2_is_up()) {
        hud_counter_show(kStack2Front);
    }
    if (hud_stack3_is_shown()) {
        hud_counter_show(kStack3Front);
    }
}
