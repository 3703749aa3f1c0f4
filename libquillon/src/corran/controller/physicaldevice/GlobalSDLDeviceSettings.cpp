/*
 * Holds the stick and trigger axis thresholds in memory, with the console variables as their
 * store. The constructor reads both once, the setters change only the members, and SaveToConfig
 * writes both back, so an unsaved change is lost with the object.
 */
#include "corran/controller/physicaldevice/GlobalSDLDeviceSettings.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/ControllerContext.h"

namespace Corran {

namespace {

constexpr const char* kStickAxisThresholdKey =
    "gSettings.Controllers.GlobalSDLDeviceSettings.StickAxisThresholdPercentage";
constexpr const char* kTriggerAxisThresholdKey =
    "gSettings.Controllers.GlobalSDLDeviceSettings.TriggerAxisThresholdPercentage";
// In percent; the fallback passed to the lookup of either key.
constexpr int32_t kDefaultThresholdPercentage = 25;

} // namespace

GlobalSDLDeviceSettings::GlobalSDLDeviceSettings() {
    if (const auto cvars = GetControllerConsoleVariables()) {
        mStickAxisThresholdPercentage = cvars->GetInteger(kStickAxisThresholdKey, kDefaultThresholdPercentage);
        mTriggerAxisThresholdPercentage = cvars->GetInteger(kTriggerAxisThresholdKey, kDefaultThresholdPercentage);
    }
}

GlobalSDLDeviceSettings::~GlobalSDLDeviceSettings() = default;

int32_t GlobalSDLDeviceSettings::GetStickAxisThresholdPercentage() {
    return mStickAxisThresholdPercentage;
}

int32_t GlobalSDLDeviceSettings::GetTriggerAxisThresholdPercentage() {
    return mTriggerAxisThresholdPercentage;
}

// Stores the value as given, with no clamping to 0 to 100. The getter shows it at once, the config
// only after SaveToConfig.
void GlobalSDLDeviceSettings::SetStickAxisThresholdPercentage(int32_t stickAxisThresholdPercentage) {
    mStickAxisThresholdPercentage = stickAxisThresholdPercentage;
}

void GlobalSDLDeviceSettings::SetTriggerAxisThresholdPercentage(int32_t triggerAxisThresholdPercentage) {
    mTriggerAxisThresholdPercentage = triggerAxisThresholdPercentage;
}

void GlobalSDLDeviceSettings::SaveToConfig() {
    const auto cvars = GetControllerConsoleVariables();
    // Without console variables there is nowhere to write, so the values just stay in memory.
    if (cvars == nullptr) {
        return;
    }
    // Both keys are set before the single Save, so one save covers the pair.
    cvars->SetInteger(kStickAxisThresholdKey, mStickAxisThresholdPercentage);
    cvars->SetInteger(kTriggerAxisThresholdKey, mTriggerAxisThresholdPercentage);
    cvars->Save();
}

} // namespace Corran
