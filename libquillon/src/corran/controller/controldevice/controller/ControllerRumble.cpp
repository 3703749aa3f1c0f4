/*
 * Keeps the rumble mappings of one port, starts and stops them together, and mirrors their ids to
 * the configuration. One mutex guards the table, separate from the lock the buttons, sticks and
 * gyro share. Several methods call others that lock it again, so it has to be re-entrant.
 * SaveRumbleMappingIdsLocked takes no lock and expects its caller to hold the mutex.
 */
#include "corran/controller/controldevice/controller/ControllerRumble.h"

#include "corran/controller/controldevice/controller/MappingIdList.h"
#include "corran/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"

#include <vector>

namespace Corran {

ControllerRumble::ControllerRumble(uint8_t portIndex) : mPortIndex(portIndex) {}

ControllerRumble::~ControllerRumble() = default;

std::string ControllerRumble::GetMappingIdsKey() {
    return PortConfigPrefix(mPortIndex) + "RumbleMappingIds";
}

void ControllerRumble::StartRumble() {
    // Held while the mappings run, so none can be removed between the first and the last start.
    std::lock_guard lock(mMutex);
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->StartRumble();
    }
}

void ControllerRumble::StopRumble() {
    std::lock_guard lock(mMutex);
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->StopRumble();
    }
}

void ControllerRumble::AddRumbleMapping(std::shared_ptr<ControllerRumbleMapping> mapping) {
    std::lock_guard lock(mMutex);
    // The id is read before the pointer is moved from, and an equal id replaces the earlier
    // mapping.
    mRumbleMappings[mapping->GetRumbleMappingId()] = std::move(mapping);
}

void ControllerRumble::ClearRumbleMapping(const std::string& id) {
    std::lock_guard lock(mMutex);
    const auto entry = mRumbleMappings.find(id);
    if (entry == mRumbleMappings.end()) {
        return;
    }
    // Erasing the record needs the mapping, so it comes before the removal from the table.
    entry->second->EraseFromConfig();
    mRumbleMappings.erase(entry);
    SaveRumbleMappingIdsLocked();
}

void ControllerRumble::ClearAllMappings() {
    std::lock_guard lock(mMutex);
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->EraseFromConfig();
    }
    mRumbleMappings.clear();
    SaveRumbleMappingIdsLocked();
}

void ControllerRumble::ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType) {
    std::lock_guard lock(mMutex);
    for (auto entry = mRumbleMappings.begin(); entry != mRumbleMappings.end();) {
        if (entry->second->GetPhysicalDeviceType() == deviceType) {
            // Continues from the entry that erase returns, as the removed iterator is no longer
            // valid.
            entry->second->EraseFromConfig();
            entry = mRumbleMappings.erase(entry);
        } else {
            ++entry;
        }
    }
    SaveRumbleMappingIdsLocked();
}

void ControllerRumble::AddDefaultMappings(PhysicalDeviceType deviceType) {
    std::lock_guard lock(mMutex);
    // The device type is left to the factory; if it returns no defaults, the existing mappings are
    // still saved again below.
    for (auto& mapping : CreateDefaultSDLRumbleMappings(deviceType, mPortIndex)) {
        // Locks mMutex again while this method holds it; with a plain std::mutex this would be
        // undefined behaviour.
        AddRumbleMapping(std::move(mapping));
    }
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->SaveToConfig();
    }
    SaveRumbleMappingIdsLocked();
}

bool ControllerRumble::AddRumbleMappingFromRawPress() {
    // Looked up before locking, so StartRumble and StopRumble are not held up while no input is
    // found.
    auto mapping = CreateRumbleMappingFromSDLInput(mPortIndex);
    if (mapping == nullptr) {
        return false;
    }
    std::lock_guard lock(mMutex);
    AddRumbleMapping(mapping);
    mapping->SaveToConfig();
    // Runs after the mapping has joined the table, from which the id list is built.
    SaveRumbleMappingIdsLocked();
    MarkPortConfigured(mPortIndex);
    SaveControllerConfig();
    return true;
}

void ControllerRumble::ReloadAllMappingsFromConfig() {
    // Covers both the clearing and the refill, so rumble calls from other threads wait for the
    // finished table.
    std::lock_guard lock(mMutex);
    mRumbleMappings.clear();
    LoadMappingIdList(GetMappingIdsKey(), [this](const std::string& id) {
        auto mapping = CreateRumbleMappingFromConfig(mPortIndex, id);
        if (mapping == nullptr) {
            // Tells the list loader that this id gave no mapping.
            return false;
        }
        AddRumbleMapping(std::move(mapping));
        return true;
    });
}

// Entry point for callers that do not hold the mutex yet.
void ControllerRumble::SaveRumbleMappingIdsToConfig() {
    std::lock_guard lock(mMutex);
    SaveRumbleMappingIdsLocked();
}

void ControllerRumble::SaveRumbleMappingIdsLocked() {
    std::vector<std::string> ids;
    for (const auto& [id, mapping] : mRumbleMappings) {
        ids.push_back(id);
    }
    StoreMappingIds(GetMappingIdsKey(), ids);
    SaveControllerConfig();
}

// The copy is made under the mutex and can then be walked without it, but the mappings in it are
// shared with this table.
RumbleMappingTable ControllerRumble::GetAllRumbleMappings() {
    std::lock_guard lock(mMutex);
    return mRumbleMappings;
}

} // namespace Corran
