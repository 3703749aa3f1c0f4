#pragma once
// An input mapping that feeds a port's gyro values. One per port: its id is the port.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Corran {

class ControllerGyroMapping : virtual public ControllerInputMapping {
  public:
    // sensitivity 1.0 is 100 percent; the percent is truncated.
    ControllerGyroMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex, float sensitivity);
    ~ControllerGyroMapping() override;

    // Writes the pad's gyro pair.
    virtual void UpdatePad(float& x, float& y) = 0;
    // Writes the record under "gSettings.Controllers.GyroMappings.<id>" and saves;
    // EraseFromConfig clears it.
    virtual void SaveToConfig() = 0;
    virtual void EraseFromConfig() = 0;
    // Takes the current reading as rest; does not save.
    virtual void Recalibrate() = 0;
    virtual std::string GetGyroMappingId() = 0;

    uint8_t GetSensitivityPercent();
    // Stores the percent and its sensitivity, then saves the record.
    void SetSensitivity(uint8_t sensitivityPercent);
    // 100 percent, then saves the record.
    void ResetSensitivityToDefault();
    bool SensitivityIsDefault();

  protected:
    uint8_t mPortIndex;
    uint8_t mSensitivityPercent;
    float mSensitivity;
};

} // namespace Corran
