#pragma once
// The LED part of a controller: the port's LED mappings and their id list under
// "gSettings.Controllers.Port<n>.LEDMappingIds". The colour itself is sent by each
// mapping. Main thread only.
#include "corran/controller/controldevice/controller/mapping/ControllerLEDMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Corran {

using LEDMappingTable = std::unordered_map<std::string, std::shared_ptr<ControllerLEDMapping>>;

class ControllerLED {
  public:
    explicit ControllerLED(uint8_t portIndex);

    // Stores the mapping under its id, replacing one with the same id; saves nothing.
    void AddLEDMapping(std::shared_ptr<ControllerLEDMapping> mapping);
    // Each erases the records of the mappings it removes and saves the id list.
    void ClearLEDMapping(const std::string& id);
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType);
    // Learns an LED gamepad of the port that shows a press; false, changing nothing,
    // when there is none.
    bool AddLEDMappingFromRawPress();
    // Rebuilds the mappings from the saved id list; writes nothing.
    void ReloadAllMappingsFromConfig();
    // Stores the ids (the key goes when there are none) and saves the configuration.
    void SaveLEDMappingIdsToConfig();
    LEDMappingTable GetAllLEDMappings();

  private:
    std::string GetMappingIdsKey();

    uint8_t mPortIndex;
    LEDMappingTable mLEDMappings;
};

} // namespace Corran
