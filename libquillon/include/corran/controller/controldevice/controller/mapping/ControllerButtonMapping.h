#pragma once
// An input mapping that presses one console button of a port.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Corran {

class ControllerButtonMapping : virtual public ControllerInputMapping {
  public:
    ControllerButtonMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex, uint16_t bitmask);
    ~ControllerButtonMapping() override;

    // Unique within the button: two mappings of one source to one button share it.
    virtual std::string GetButtonMappingId() = 0;
    // ORs the bitmask into the pad's button word while the source is active; never clears.
    virtual void UpdatePad(uint16_t& padButtons) = 0;
    // MAPPING_TYPE_UNKNOWN here.
    virtual MappingType GetMappingType();
    // Writes the mapping's record under "gSettings.Controllers.ButtonMappings.<id>" and
    // saves the console variables; EraseFromConfig clears that record alone.
    virtual void SaveToConfig() = 0;
    virtual void EraseFromConfig() = 0;

    uint16_t GetBitmask();

  protected:
    void SaveButtonRecord(const char* className, const MappingRecordFields& sourceFields);
    void EraseButtonRecord(const MappingRecordFields& sourceFields);
    // "P<port>-B<bitmask>-", the start of every id.
    std::string GetButtonIdPrefix();

    uint8_t mPortIndex;
    uint16_t mBitmask;
};

} // namespace Corran
