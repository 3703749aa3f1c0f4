#pragma once
// Whether a preset's family value can stand where it is written: every member must be
// of the kind of the setting it replaces, so that neither applying it nor reading the
// configuration afterwards meets a value of another kind.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The first member of stored (the value for "CVars.<prefix>") whose kind differs from
// that of the setting at its name, in current (the configuration's "CVars.<prefix>",
// null when absent) or among the console variables, or that no setting can hold (an
// array, a null below the family); nothing when every member fits.
std::optional<std::string> FindSettingMismatch(const std::string& prefix, const nlohmann::json& stored,
                                               const nlohmann::json* current);
