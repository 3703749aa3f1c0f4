#pragma once
// How far an SDL stick axis or trigger must travel, in percent, before an axis mapping
// that drives a button counts it as pressed; shared by every port.
#include <cstdint>

namespace Corran {

class GlobalSDLDeviceSettings {
  public:
    // Reads both thresholds from the console variables, 25 when missing.
    GlobalSDLDeviceSettings();
    ~GlobalSDLDeviceSettings();

    int32_t GetStickAxisThresholdPercentage();
    int32_t GetTriggerAxisThresholdPercentage();
    // Store only; SaveToConfig writes them.
    void SetStickAxisThresholdPercentage(int32_t stickAxisThresholdPercentage);
    void SetTriggerAxisThresholdPercentage(int32_t triggerAxisThresholdPercentage);
    // Writes both to their console variables and saves the configuration file.
    void SaveToConfig();

  private:
    int32_t mStickAxisThresholdPercentage = 25;
    int32_t mTriggerAxisThresholdPercentage = 25;
};

} // namespace Corran
