#pragma once
// The gyro part of a controller: the port's single gyro mapping, whose id is kept under
// "gSettings.Controllers.Port<n>.Gyro.GyroMappingId". Its changes hold the
// controller's mapping lock alone, its reads hold it shared (Controller.h).
#include "corran/controller/controldevice/controller/MappingLock.h"
#include "corran/controller/controldevice/controller/mapping/ControllerGyroMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corran {

class ControllerGyro {
  public:
    // lock: the mapping lock of the controller the part belongs to (a part on its
    // own has one of its own).
    explicit ControllerGyro(uint8_t portIndex, std::shared_ptr<MappingLock> lock = std::make_shared<MappingLock>());
    virtual ~ControllerGyro() = default;

    // The mapping fills the pad's gyro pair; without one both stay as they are. The
    // controller calls it with its mapping lock held.
    void UpdatePad(float& x, float& y);
    // Learns a gyro gamepad of the port that shows a press, replacing the mapping;
    // false, changing nothing, when there is none.
    virtual bool SetGyroMappingFromRawPress();
    // Stores the mapping, replacing any; saves nothing.
    void SetGyroMapping(std::shared_ptr<ControllerGyroMapping> mapping);
    // Erases the mapping's record, drops it and saves the id; nothing without one.
    void ClearGyroMapping();
    // Rebuilds the mapping from the saved id and saves its record again; an id whose
    // record gives no mapping leaves the part without one and its key removed.
    void ReloadGyroMappingFromConfig();
    // Stores the mapping's id (the key goes without one) and saves the configuration.
    void SaveGyroMappingIdToConfig();
    // Empty without a mapping.
    std::shared_ptr<ControllerGyroMapping> GetGyroMapping();

  private:
    std::string GetMappingIdKey();

    uint8_t mPortIndex;
    std::shared_ptr<MappingLock> mLock;
    std::shared_ptr<ControllerGyroMapping> mGyroMapping;
};

} // namespace Corran
