#pragma once
// An output mapping that rumbles a port's devices. One per port: its id is the port.
//
// The intensities are set by the menus on the main thread while rumble pulses start the
// rumble on the game's rumble thread, so they are atomic.
#include "corran/controller/controldevice/controller/mapping/ControllerMapping.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Corran {

class ControllerRumbleMapping : public ControllerMapping {
  public:
    ControllerRumbleMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex,
                            uint8_t lowFrequencyIntensityPercentage, uint8_t highFrequencyIntensityPercentage);

    virtual void StartRumble() = 0;
    virtual void StopRumble() = 0;
    // Store the percent; neither rumbles nor saves.
    virtual void SetLowFrequencyIntensity(uint8_t intensityPercentage);
    virtual void SetHighFrequencyIntensity(uint8_t intensityPercentage);
    virtual std::string GetRumbleMappingId() = 0;
    // Writes the record under "gSettings.Controllers.RumbleMappings.<id>" and saves;
    // EraseFromConfig clears it.
    virtual void SaveToConfig() = 0;
    virtual void EraseFromConfig() = 0;

    uint8_t GetLowFrequencyIntensityPercentage();
    uint8_t GetHighFrequencyIntensityPercentage();
    // The default is 50 percent.
    bool LowFrequencyIntensityIsDefault();
    bool HighFrequencyIntensityIsDefault();
    void ResetLowFrequencyIntensityToDefault();
    void ResetHighFrequencyIntensityToDefault();

  protected:
    uint8_t mPortIndex;
    std::atomic<uint8_t> mLowFrequencyIntensityPercentage;
    std::atomic<uint8_t> mHighFrequencyIntensityPercentage;
};

} // namespace Corran
