#pragma once
// A framework context in a temporary working directory with its presets folder
// "presets", an empty preset list, and preset files written by the test itself.
#include "port/Patches/Presets.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qztest {

class PresetTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text as presets/<file>.
    void WritePresetFile(const std::string& file, const std::string& text);
    // The bytes of presets/<file>; empty when there is none.
    std::string ReadPresetFile(const std::string& file) const;
    bool PresetFileExists(const std::string& file) const;
    // Sets a configuration value under "CVars." and reloads the console variables.
    void SetConfig(const std::string& key, const nlohmann::json& value);
    // The configuration's value under "CVars.", null when absent.
    nlohmann::json ConfigValue(const std::string& dottedKey);
    // Adds a folder archive "builtin" holding JSON resources at the given archive paths.
    void AddBuiltInPresets(const std::vector<std::pair<std::string, std::string>>& entries);

    ContextScope mContext;
};

} // namespace qztest
