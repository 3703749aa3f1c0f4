// What the "Controls" entries do: clearing the controller configuration and applying
// a control scheme, both after the user confirms.
#include "MenuSettingsActions.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Controller/ControlScheme.h"
#include "port/UI/QuorvaneModalWindow.h"

namespace QuorvaneGui {

namespace {

// The stored keys go before the deck is looked up, so they are cleared even when there is no
// context or no deck to initialise again.
void ClearDevices() {
    CVarClearBlock("gSettings.Controllers");
    auto* context = Corran::Context::GetInstance();
    const auto deck = context != nullptr ? context->GetControlDeck() : nullptr;
    if (deck != nullptr) {
        // The deck keeps the presence bits the game gave it.
        deck->Init(deck->GetControllerBits());
    }
}

} // namespace

void AskToClearDevices() {
    QuorvaneModalWindow::RegisterPopup(
        "Clear Config", "This will completely erase the controls config, including registered devices.\nContinue?",
        "Clear", "Cancel", ClearDevices);
}

// Handed out by reference, so the first draw and the popup's answer write the same static. It is
// not saved: a new run starts at -1 again.
int32_t& LastAppliedControlScheme() {
    static int32_t scheme = -1;
    return scheme;
}

void RememberAppliedControlScheme() {
    if (LastAppliedControlScheme() < 0) {
        LastAppliedControlScheme() = CVarGetInteger("gSettings.Controls.Scheme", 0);
    }
}

// The pick is already in the key when this runs, so the applied scheme is the sole record of what
// to go back to. With 0 applied and 2 picked, "Apply" builds the bindings of 2 and remembers 2,
// while "Cancel" writes 0 back. Picking the applied scheme asks nothing.
void AskToApplyControlScheme() {
    const int32_t picked = CVarGetInteger("gSettings.Controls.Scheme", 0);
    if (picked == LastAppliedControlScheme()) {
        return;
    }
    // The pick is captured by value, because this function's local does not live until the user
    // answers.
    QuorvaneModalWindow::RegisterPopup(
        "Apply Control Scheme", "This overwrites your gamepad bindings with the selected preset.\nContinue?", "Apply",
        "Cancel",
        [picked] {
            ControlSchemes_BuildMappings(picked);
            LastAppliedControlScheme() = picked;
        },
        [] { CVarSetInteger("gSettings.Controls.Scheme", LastAppliedControlScheme()); });
}

} // namespace QuorvaneGui
