/*
 * Keeps the LED mappings of one port in a table keyed by mapping id and mirrors the ids to the
 * configuration. Learning, clearing and reloading all work on that table, and the saved id list is
 * rebuilt from it after each removal or learned mapping. No method here takes a lock, so callers
 * must not run them at the same time as one another.
 */
#include "corran/controller/controldevice/controller/ControllerLED.h"

#include "corran/controller/controldevice/controller/MappingIdList.h"
#include "corran/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"

#include <vector>

namespace Corran {

ControllerLED::ControllerLED(uint8_t portIndex) : mPortIndex(portIndex) {}

std::string ControllerLED::GetMappingIdsKey() {
    return PortConfigPrefix(mPortIndex) + "LEDMappingIds";
}

void ControllerLED::AddLEDMapping(std::shared_ptr<ControllerLEDMapping> mapping) {
    // A mapping whose id is already present takes the place of the old one.
    mLEDMappings[mapping->GetLEDMappingId()] = std::move(mapping);
}

void ControllerLED::ClearLEDMapping(const std::string& id) {
    const auto entry = mLEDMappings.find(id);
    if (entry == mLEDMappings.end()) {
        // An unknown id changes nothing and triggers no save.
        return;
    }
    entry->second->EraseFromConfig();
    mLEDMappings.erase(entry);
    SaveLEDMappingIdsToConfig();
}

void ControllerLED::ClearAllMappings() {
    for (const auto& [id, mapping] : mLEDMappings) {
        // The records go first, while the table still holds the mappings that can erase them.
        mapping->EraseFromConfig();
    }
    mLEDMappings.clear();
    SaveLEDMappingIdsToConfig();
}

void ControllerLED::ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType) {
    for (auto entry = mLEDMappings.begin(); entry != mLEDMappings.end();) {
        if (entry->second->GetPhysicalDeviceType() == deviceType) {
            entry->second->EraseFromConfig();
            entry = mLEDMappings.erase(entry);
        } else {
            ++entry;
        }
    }
    SaveLEDMappingIdsToConfig();
}

bool ControllerLED::AddLEDMappingFromRawPress() {
    auto mapping = CreateLEDMappingFromSDLInput(mPortIndex);
    if (mapping == nullptr) {
        return false;
    }
    // The mapping must be in the table before the ids are saved, since the list is built from the
    // table.
    AddLEDMapping(mapping);
    mapping->SaveToConfig();
    SaveLEDMappingIdsToConfig();
    MarkPortConfigured(mPortIndex);
    SaveControllerConfig();
    return true;
}

void ControllerLED::ReloadAllMappingsFromConfig() {
    // Starts from an empty table, so mappings that were never saved are lost on reload.
    mLEDMappings.clear();
    LoadMappingIdList(GetMappingIdsKey(), [this](const std::string& id) {
        auto mapping = CreateLEDMappingFromConfig(mPortIndex, id);
        if (mapping == nullptr) {
            return false;
        }
        AddLEDMapping(std::move(mapping));
        return true;
    });
}

void ControllerLED::SaveLEDMappingIdsToConfig() {
    std::vector<std::string> ids;
    for (const auto& [id, mapping] : mLEDMappings) {
        ids.push_back(id);
    }
    // Stores the complete list each time; an empty table gives an empty list.
    StoreMappingIds(GetMappingIdsKey(), ids);
    SaveControllerConfig();
}

// Returns the table by value, so later additions and removals do not show in it.
LEDMappingTable ControllerLED::GetAllLEDMappings() {
    return mLEDMappings;
}

} // namespace Corran
