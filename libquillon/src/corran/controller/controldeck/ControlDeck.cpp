#include "corran/controller/controldeck/ControlDeck.h"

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

std::string ControlDeck::GetButtonNameForBitmask(uint16_t bitmask) {
    return std::to_string(bitmask);
}

} // namespace Corran
