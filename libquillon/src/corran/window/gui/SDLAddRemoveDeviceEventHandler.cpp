/*
 * Drains the controller added and removed events from SDL's queue, passes each to the device
 * manager, and then has the GUI take up the gamepads once if anything changed. A missing context,
 * deck, window or GUI skips only the step that needs it.
 */
#include "corran/window/gui/SDLAddRemoveDeviceEventHandler.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"

#include <SDL2/SDL.h>

namespace Corran {

namespace {

// Takes every queued event of the type and has the deck re-enumerate for each; the
// number of events taken.
int TakeDeviceEvents(uint32_t type, const std::shared_ptr<ConnectedPhysicalDeviceManager>& devices) {
    int taken = 0;
    SDL_Event event;
    // Both ends of the type range are the same, so events of other types stay queued for their own
    // readers.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) > 0) {
        taken++;
        // Without a manager the events are still removed and counted.
        if (devices != nullptr) {
            devices->HandlePhysicalDeviceConnect(event.cdevice.which);
        }
    }
    return taken;
}

} // namespace

void SDLAddRemoveDeviceEventHandler::UpdateElement() {
    // SDL_PeepEvents does not gather input itself, so the queue is filled first.
    SDL_PumpEvents();
    auto* context = Context::GetInstance();
    const auto deck = context != nullptr ? context->GetControlDeck() : nullptr;
    const auto devices = deck != nullptr ? deck->GetConnectedPhysicalDeviceManager() : nullptr;
    const int taken =
        TakeDeviceEvents(SDL_CONTROLLERDEVICEADDED, devices) + TakeDeviceEvents(SDL_CONTROLLERDEVICEREMOVED, devices);
    // One controller added and two removed make 3: three calls to the manager, but a single GUI
    // update below.
    if (taken == 0) {
        return;
    }
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    if (const auto gui = window != nullptr ? window->GetGui() : nullptr; gui != nullptr) {
        gui->UseAllGamepadsForNavigation();
    }
}

} // namespace Corran
