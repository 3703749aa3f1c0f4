#pragma once
// A mapping's record: the console variables "<group><id>.<key>". Every operation does
// nothing (reads give the default) while the context has no console variables.
#include "corran/color.h"
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace Corran {

class ConsoleVariable;

inline constexpr const char* kButtonMappingGroup = "gSettings.Controllers.ButtonMappings.";
inline constexpr const char* kAxisDirectionMappingGroup = "gSettings.Controllers.AxisDirectionMappings.";
inline constexpr const char* kRumbleMappingGroup = "gSettings.Controllers.RumbleMappings.";
inline constexpr const char* kGyroMappingGroup = "gSettings.Controllers.GyroMappings.";
inline constexpr const char* kLEDMappingGroup = "gSettings.Controllers.LEDMappings.";

// Whether id can name a record: the ids mappings make hold letters, digits and "-"
// only, so that an id read from the configuration cannot reach into another record
// (a "." would add a level). Logs a warning naming the id when it cannot.
bool IsUsableMappingId(const std::string& id);

class MappingRecord {
  public:
    MappingRecord(const char* group, const std::string& id);

    // "<group><id>".
    const std::string& GetName() const;

    void SetString(const char* key, const char* value);
    void SetInteger(const char* key, int32_t value);
    void SetFloat(const char* key, float value);
    void SetColor24(const char* key, ColorRGB value);
    void SetFields(const MappingRecordFields& fields);

    std::string GetString(const char* key, const char* defaultValue);
    int32_t GetInteger(const char* key, int32_t defaultValue);
    float GetFloat(const char* key, float defaultValue);
    ColorRGB GetColor24(const char* key, ColorRGB defaultValue);

    void Clear(const char* key);
    void ClearFields(const MappingRecordFields& fields);
    // Removes a record that cannot become a mapping, so that it is not read again: logs
    // the reason as a warning, clears the variable named by the record itself and each
    // of its keys, and saves. Does nothing when none of them is stored.
    void Drop(std::initializer_list<const char*> keys, const std::string& reason);
    // Writes the console variables to the configuration file.
    void Save();

  private:
    std::string Key(const char* key) const;

    std::string mName;
    std::shared_ptr<ConsoleVariable> mStore;
};

} // namespace Corran
