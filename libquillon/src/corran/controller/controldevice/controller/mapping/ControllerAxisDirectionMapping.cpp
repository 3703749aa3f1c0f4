/*
 * Holds what the mappings from some input to a stick direction have in common: the target port,
 * stick and direction, the start of the id, and the shared part of the stored record. A derived
 * class supplies the full id, its class name and its source fields; this code puts them into one
 * record.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"

#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"

#include <fmt/format.h>

namespace Corran {

ControllerAxisDirectionMapping::ControllerAxisDirectionMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex,
                                                               StickIndex stickIndex, Direction direction)
    : ControllerInputMapping(physicalDeviceType), mPortIndex(portIndex), mStickIndex(stickIndex),
      mDirection(direction) {}

ControllerAxisDirectionMapping::~ControllerAxisDirectionMapping() = default;

// A mapping that keeps this answer is passed over by OfferKeyboardEvent and OfferMouseButtonEvent,
// which look for their own type.
MappingType ControllerAxisDirectionMapping::GetMappingType() {
    return MAPPING_TYPE_UNKNOWN;
}

StickIndex ControllerAxisDirectionMapping::GetStickIndex() {
    return mStickIndex;
}

Direction ControllerAxisDirectionMapping::GetDirection() {
    return mDirection;
}

// Port, stick and direction are written as numbers, such as "P0-S1-D2-" for values 0, 1 and 2.
std::string ControllerAxisDirectionMapping::GetAxisDirectionIdPrefix() {
    return fmt::format("P{}-S{}-D{}-", static_cast<int>(mPortIndex), static_cast<int>(mStickIndex),
                       static_cast<int>(mDirection));
}

void ControllerAxisDirectionMapping::SaveAxisDirectionRecord(const char* className,
                                                             const MappingRecordFields& sourceFields) {
    MappingRecord record(kAxisDirectionMappingGroup, GetAxisDirectionMappingId());
    record.SetString("AxisDirectionMappingClass", className);
    record.SetInteger("Stick", mStickIndex);
    record.SetInteger("Direction", mDirection);
    record.SetFields(sourceFields);
    record.Save();
}

// Clears fields by name, so sourceFields must name the same ones that were saved, or the others
// stay behind in the store.
void ControllerAxisDirectionMapping::EraseAxisDirectionRecord(const MappingRecordFields& sourceFields) {
    MappingRecord record(kAxisDirectionMappingGroup, GetAxisDirectionMappingId());
    record.Clear("Stick");
    record.Clear("Direction");
    record.Clear("AxisDirectionMappingClass");
    record.ClearFields(sourceFields);
    record.Save();
}

} // namespace Corran
