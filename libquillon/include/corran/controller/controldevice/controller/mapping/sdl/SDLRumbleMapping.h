#pragma once
// Rumbles every SDL gamepad of the port.
#include "corran/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

#include <atomic>

namespace Corran {

class SDLRumbleMapping final : public ControllerRumbleMapping {
  public:
    SDLRumbleMapping(uint8_t portIndex, uint8_t lowFrequencyIntensityPercentage,
                     uint8_t highFrequencyIntensityPercentage);

    // "SDL Gamepad".
    std::string GetPhysicalDeviceName() override;
    // Rumbles at the current strengths until the next rumble call.
    void StartRumble() override;
    void StopRumble() override;
    // Also recompute the strength sent to SDL: trunc(percent / 100 * 65535).
    void SetLowFrequencyIntensity(uint8_t intensityPercentage) override;
    void SetHighFrequencyIntensity(uint8_t intensityPercentage) override;
    // "P<port>".
    std::string GetRumbleMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;

    // The strengths sent to SDL.
    uint16_t GetLowFrequencyIntensity();
    uint16_t GetHighFrequencyIntensity();

  private:
    std::atomic<uint16_t> mLowFrequencyIntensity;
    std::atomic<uint16_t> mHighFrequencyIntensity;
};

} // namespace Corran
