// Wires the name tags to the game at start-up: the game's projection, camera distance
// and screen size, the overlay window (shown at every start), and the player-draw
// listener that keeps the queue to the tags of the last player draw.
#include "Nametag.h"
#include "NametagOverlay.h"

#include "core1/screen.h"
#include "core1/viewport.h"
#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/InitRegistry.h"

namespace {

void NametagBindings_Init() {
    Nametag_SetProjector(viewport_project_to_screen);
    Nametag_SetDistanceFunc(viewport_distance_to_cb);
    Nametag_SetScreenSize(screen_width, screen_height);
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    if (gui == nullptr) {
        return;
    }
    auto overlay = std::make_shared<NametagOverlay>("gOpenWindows.NametagOverlay", "Nametag Overlay");
    gui->AddGuiWindow(overlay);
    overlay->Show();
}

void NametagBindings_RegisterListener() {
    EventSystemRegisterListener(PortEventIds::OnPlayerDraw, Nametag_OnPlayerDraw, EVENT_PRIORITY_HIGH, __FILE__,
                                __LINE__);
}

RegisterInitFunc sBootInit(NametagBindings_Init, { "BOOT" });
RegisterInitFunc sListenerInit(NametagBindings_RegisterListener, {});

} // namespace
