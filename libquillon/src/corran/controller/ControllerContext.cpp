/*
 * Fetches controller services from the Context singleton anew on each call, so a service that
 * appears later is found without any reset here. The gamepad lookup builds on the deck lookup.
 */
#include "corran/controller/ControllerContext.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

namespace Corran {

std::shared_ptr<ConsoleVariable> GetControllerConsoleVariables() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetConsoleVariables() : nullptr;
}

std::shared_ptr<ControlDeck> GetContextControlDeck() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetControlDeck() : nullptr;
}

std::unordered_map<int32_t, SDL_GameController*> GetSDLGamepadsForPort(uint8_t portIndex) {
    // Holding the shared pointer locally keeps the deck alive while its device manager is queried.
    const auto deck = GetContextControlDeck();
    if (deck == nullptr) {
        return {};
    }
    return deck->GetConnectedPhysicalDeviceManager()->GetConnectedSDLGamepadsForPort(portIndex);
}

} // namespace Corran
