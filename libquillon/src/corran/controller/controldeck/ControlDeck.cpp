/*
 * Owns the controller ports and passes input events and port lookups on to the controllers plugged
 * into them. Init loads the saved mappings and gives the first port defaults if it has no
 * configuration; after that, keyboard and mouse events go to each connected controller. The deck
 * also keeps the set of reasons for which game input is blocked, which the GUI capture checks ask
 * for.
 */
#include "corran/controller/controldeck/ControlDeck.h"

#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/MappingIdList.h"
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "corran/controller/physicaldevice/GlobalSDLDeviceSettings.h"

namespace Corran {

ControlDeck::ControlDeck(std::shared_ptr<ControllerDefaultMappings> controllerDefaultMappings)
    : mConnectedPhysicalDeviceManager(std::make_shared<ConnectedPhysicalDeviceManager>()),
      mGlobalSDLDeviceSettings(std::make_shared<GlobalSDLDeviceSettings>()),
      mControllerDefaultMappings(controllerDefaultMappings != nullptr ? std::move(controllerDefaultMappings)
                                                                      : std::make_shared<ControllerDefaultMappings>()) {
}

ControlDeck::~ControlDeck() = default;

// Ports must already be in mPorts, as only those found there are loaded. A null controllerBits is
// accepted; otherwise bit 0, for the first port, is set and the other bits stay as they are.
void ControlDeck::Init(uint8_t* controllerBits) {
    mControllerBits = controllerBits;
    if (mControllerBits != nullptr) {
        *mControllerBits |= 1;
    }
    // Held to the end of Init, around the batches that the controllers' own methods open, so
    // batches have to nest.
    const ControllerConfigSaveBatch batch;
    for (const auto& port : mPorts) {
        const auto controller = port->GetConnectedController();
        if (controller != nullptr && controller->HasConfig()) {
            controller->ReloadAllMappingsFromConfig();
        }
    }
    // Only port 0 gets defaults. An empty port list gives null here and is skipped.
    const auto firstController = GetControllerByPort(0);
    if (firstController != nullptr && !firstController->HasConfig()) {
        firstController->AddDefaultMappings(PhysicalDeviceType::Keyboard);
        firstController->AddDefaultMappings(PhysicalDeviceType::Mouse);
        firstController->AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    }
}

uint8_t* ControlDeck::GetControllerBits() {
    return mControllerBits;
}

std::shared_ptr<Controller> ControlDeck::GetControllerByPort(uint8_t port) {
    // The port comes from the game's rumble and controller calls: an index past the
    // ports is answered with no controller rather than read out of bounds.
    if (port >= mPorts.size()) {
        return nullptr;
    }
    return mPorts[port]->GetConnectedController();
}

bool ControlDeck::ProcessKeyboardEvent(KbEventType eventType, int32_t scancode) {
    bool used = false;
    for (const auto& port : mPorts) {
        if (const auto controller = port->GetConnectedController()) {
            // The call stands left of ||, so a controller still gets the event after an earlier
            // one has used it; the other order would skip it.
            used = controller->ProcessKeyboardEvent(eventType, scancode) || used;
        }
    }
    return used;
}

bool ControlDeck::ProcessMouseButtonEvent(bool isPressed, MouseBtn button) {
    bool used = false;
    for (const auto& port : mPorts) {
        if (const auto controller = port->GetConnectedController()) {
            used = controller->ProcessMouseButtonEvent(isPressed, button) || used;
        }
    }
    return used;
}

// Blockers are kept by id, not counted: blocking twice with id 5 is lifted by one unblock of 5,
// while a block with id 6 stays in force.
void ControlDeck::BlockGameInput(int32_t blockId) {
    mGameInputBlockers[blockId] = true;
}

void ControlDeck::UnblockGameInput(int32_t blockId) {
    mGameInputBlockers.erase(blockId);
}

bool ControlDeck::IsBlockingGameInput() {
    return !mGameInputBlockers.empty();
}

std::shared_ptr<ConnectedPhysicalDeviceManager> ControlDeck::GetConnectedPhysicalDeviceManager() {
    return mConnectedPhysicalDeviceManager;
}

std::shared_ptr<GlobalSDLDeviceSettings> ControlDeck::GetGlobalSDLDeviceSettings() {
    return mGlobalSDLDeviceSettings;
}

std::shared_ptr<ControllerDefaultMappings> ControlDeck::GetControllerDefaultMappings() {
    return mControllerDefaultMappings;
}

// Gives the decimal value, so 0x8000 becomes "32768". ControllerButton builds its config key from
// this name, so another format would no longer find the id lists already saved.
std::string ControlDeck::GetButtonNameForBitmask(uint16_t bitmask) {
    return std::to_string(bitmask);
}

} // namespace Corran
