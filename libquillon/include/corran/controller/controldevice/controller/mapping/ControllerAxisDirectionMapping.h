#pragma once
// An input mapping that pushes one direction of one stick of a port.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Corran {

class ControllerAxisDirectionMapping : virtual public ControllerInputMapping {
  public:
    ControllerAxisDirectionMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex, StickIndex stickIndex,
                                   Direction direction);
    ~ControllerAxisDirectionMapping() override;

    // How far the source pushes the stick this way: 0.0 to 85.0, full deflection at 85.
    virtual float GetNormalizedAxisDirectionValue() = 0;
    // MAPPING_TYPE_UNKNOWN here.
    virtual MappingType GetMappingType();
    // Unique within the stick direction.
    virtual std::string GetAxisDirectionMappingId() = 0;
    // Writes the record under "gSettings.Controllers.AxisDirectionMappings.<id>" and
    // saves; EraseFromConfig clears that record alone.
    virtual void SaveToConfig() = 0;
    virtual void EraseFromConfig() = 0;

    StickIndex GetStickIndex();
    Direction GetDirection();

  protected:
    void SaveAxisDirectionRecord(const char* className, const MappingRecordFields& sourceFields);
    void EraseAxisDirectionRecord(const MappingRecordFields& sourceFields);
    // "P<port>-S<stick>-D<direction>-", the start of every id.
    std::string GetAxisDirectionIdPrefix();

    uint8_t mPortIndex;
    StickIndex mStickIndex;
    Direction mDirection;
};

} // namespace Corran
