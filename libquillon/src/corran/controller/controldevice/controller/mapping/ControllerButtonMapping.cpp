/*
 * Holds what the mappings from some input to a button have in common: port, button bitmask, id
 * prefix and the shared part of the stored record, which derived classes complete with their id,
 * class name and source fields.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"

#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"

#include <fmt/format.h>

namespace Corran {

ControllerButtonMapping::ControllerButtonMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex,
                                                 uint16_t bitmask)
    : ControllerInputMapping(physicalDeviceType), mPortIndex(portIndex), mBitmask(bitmask) {}

ControllerButtonMapping::~ControllerButtonMapping() = default;

MappingType ControllerButtonMapping::GetMappingType() {
    return MAPPING_TYPE_UNKNOWN;
}

uint16_t ControllerButtonMapping::GetBitmask() {
    return mBitmask;
}

// The bitmask appears in decimal: port 0 with 0x8000 gives "P0-B32768-".
std::string ControllerButtonMapping::GetButtonIdPrefix() {
    return fmt::format("P{}-B{}-", static_cast<int>(mPortIndex), static_cast<int>(mBitmask));
}

void ControllerButtonMapping::SaveButtonRecord(const char* className, const MappingRecordFields& sourceFields) {
    MappingRecord record(kButtonMappingGroup, GetButtonMappingId());
    record.SetString("ButtonMappingClass", className);
    record.SetInteger("Bitmask", mBitmask);
    record.SetFields(sourceFields);
    record.Save();
}

// Must be given the same source field names as the save, since just the named fields are cleared.
void ControllerButtonMapping::EraseButtonRecord(const MappingRecordFields& sourceFields) {
    MappingRecord record(kButtonMappingGroup, GetButtonMappingId());
    record.Clear("ButtonMappingClass");
    record.Clear("Bitmask");
    record.ClearFields(sourceFields);
    record.Save();
}

} // namespace Corran
