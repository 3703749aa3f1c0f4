#pragma once
// The rumble part of a controller: the port's rumble mappings, their id list under
// "gSettings.Controllers.Port<n>.RumbleMappingIds", and switching them on and off.
//
// Rumble pulses arrive on the game's rumble thread while the menus and reloads change
// the mappings on the main thread: every operation holds the part's lock, so a pulse
// never meets a mapping set that is being changed.
#include "corran/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Corran {

using RumbleMappingTable = std::unordered_map<std::string, std::shared_ptr<ControllerRumbleMapping>>;

class ControllerRumble {
  public:
    explicit ControllerRumble(uint8_t portIndex);
    virtual ~ControllerRumble();

    // Start or stop every rumble mapping of the part.
    virtual void StartRumble();
    virtual void StopRumble();

    // Stores the mapping under its id, replacing one with the same id; saves nothing.
    void AddRumbleMapping(std::shared_ptr<ControllerRumbleMapping> mapping);
    // Each erases the records of the mappings it removes and saves the id list.
    void ClearRumbleMapping(const std::string& id);
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType);
    // Adds the SDL rumble default whatever the type, then saves every record and the id list.
    void AddDefaultMappings(PhysicalDeviceType deviceType);
    // Learns a rumble gamepad of the port that shows a press; false, changing nothing,
    // when there is none.
    bool AddRumbleMappingFromRawPress();
    // Rebuilds the mappings from the saved id list; writes nothing.
    void ReloadAllMappingsFromConfig();
    // Stores the ids (the key goes when there are none) and saves the configuration.
    void SaveRumbleMappingIdsToConfig();
    RumbleMappingTable GetAllRumbleMappings();

  private:
    void SaveRumbleMappingIdsLocked();
    std::string GetMappingIdsKey();

    uint8_t mPortIndex;
    RumbleMappingTable mRumbleMappings;
    std::recursive_mutex mMutex;
};

} // namespace Corran
