/*
 * Gives each preset test a clean start and the helpers that put preset files, settings and shipped
 * presets in place. The paths are relative, so the files land in whatever working directory is
 * current. A setting goes into the configuration first and is then loaded into the console
 * variables, while ConfigValue reads back from the configuration itself. Built-in presets take
 * another way: their text gets a resource header, is written under "builtin" and is served by a
 * resource manager started on that folder.
 */
#include "PresetFixture.h"

#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/resource/ResourceManager.h"
#include "port/GameThreadTasks.h"

#include <fstream>
#include <sstream>

namespace qztest {

namespace {

// The 64-byte resource header of a little-endian JSON resource, written here apart
// from the archive code.
std::string JsonResourceBytes(const std::string& text) {
    std::string bytes(64, '\0');
    const uint32_t type = 0x4A534F4E;
    for (int i = 0; i < 4; i++) {
        // Low byte first: 0x4A534F4E is stored as 4E 4F 53 4A at offsets 4 to 7, and the other 60
        // bytes stay zero.
        bytes[4 + i] = static_cast<char>((type >> (8 * i)) & 0xFF);
    }
    return bytes + text;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

void PresetTest::SetUp() {
    SetPresetsFolder("presets");
    PresetList().clear();
}

void PresetTest::TearDown() {
    GameThreadTaskList::Process().Drain();
    PresetList().clear();
    SetPresetsFolder("presets");
}

void PresetTest::WritePresetFile(const std::string& file, const std::string& text) {
    WriteBytes(std::filesystem::path("presets") / file, text);
}

std::string PresetTest::ReadPresetFile(const std::string& file) const {
    std::ifstream in(std::filesystem::path("presets") / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PresetTest::PresetFileExists(const std::string& file) const {
    return std::filesystem::exists(std::filesystem::path("presets") / file);
}

void PresetTest::SetConfig(const std::string& key, const nlohmann::json& value) {
    nlohmann::json root = mContext.Config()->GetJsonRoot();
    if (!root.is_object() || !root.contains("CVars") || !root["CVars"].is_object()) {
        root["CVars"] = nlohmann::json::object();
    }
    // The key is used whole, without a split at dots, so a nested setting is passed as an object
    // under its first name.
    root["CVars"][key] = value;
    mContext.Config()->SetBlock("CVars", root["CVars"]);
    mContext.CVars()->Load();
}

nlohmann::json PresetTest::ConfigValue(const std::string& dottedKey) {
    nlohmann::json value = mContext.Config()->GetJsonRoot()["CVars"];
    size_t start = 0;
    while (start <= dottedKey.size()) {
        const size_t dot = dottedKey.find('.', start);
        const std::string name = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!value.is_object() || !value.contains(name)) {
            return nullptr;
        }
        // The child lives inside value, so it is copied out before the assignment drops its
        // parent. For "gSettings.Volume" the dot is at 9 and the next name starts at 10.
        value = nlohmann::json(value[name]);
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return value;
}

void PresetTest::AddBuiltInPresets(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [path, text] : entries) {
        WriteBytes(std::filesystem::path("builtin") / path, JsonResourceBytes(text));
    }
    mContext.Get()->InitResourceManager({ "builtin" }, {}, 100000, true);
}

} // namespace qztest
