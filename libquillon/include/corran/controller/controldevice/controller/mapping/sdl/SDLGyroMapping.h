#pragma once
// Reads the gyro of the first SDL gamepad of the port that has one.
#include "corran/controller/controldevice/controller/mapping/ControllerGyroMapping.h"

namespace Corran {

class SDLGyroMapping final : public ControllerGyroMapping {
  public:
    // The neutral angles are the reading taken as rest.
    SDLGyroMapping(uint8_t portIndex, float sensitivity, float neutralPitch, float neutralYaw, float neutralRoll);

    // "SDL Gamepad".
    std::string GetPhysicalDeviceName() override;
    // x = (pitch rate - neutral pitch) * sensitivity, y the same with yaw; (0, 0) while
    // the GUI takes gamepad input or no gamepad of the port has a gyro.
    void UpdatePad(float& x, float& y) override;
    // Neutral angles from the first gyro gamepad of the port; all 0 without one.
    void Recalibrate() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
    // "P<port>".
    std::string GetGyroMappingId() override;

    float GetNeutralPitch();
    float GetNeutralYaw();
    float GetNeutralRoll();

  private:
    float mNeutralPitch;
    float mNeutralYaw;
    float mNeutralRoll;
};

} // namespace Corran
