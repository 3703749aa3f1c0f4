#include "SaveSlotFile.h"

#include "Save/SaveManager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace {

// The game's slots 1 and 2 are stored the other way round.
constexpr std::array<int, 3> kSlotFileNumbers = { 1, 3, 2 };

} // namespace

std::string SaveManager_SlotFileName(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotFileNumbers.size())) {
        return "";
    }
    return "file" + std::to_string(kSlotFileNumbers[slot]) + ".json";
}

nlohmann::json SaveManager_ReadSlotFile(int32_t slot) {
    const std::string name = SaveManager_SlotFileName(slot);
    if (name.empty()) {
        return nullptr;
    }
    const std::string path = SaveManager_GetSavePath(name);
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error) {
        SPDLOG_ERROR("[SaveManager] Cannot tell whether {} exists: {}", path, error.message());
        return nullptr;
    }
    if (!exists) {
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        SPDLOG_ERROR("[SaveManager] Cannot open {}", path);
        return nullptr;
    }
    try {
        return nlohmann::json::parse(file, nullptr, true, false);
    } catch (const std::exception& e) {
        // Parse errors and read errors alike: the game gets no file instead of an exception.
        SPDLOG_ERROR("[SaveManager] Save file {} cannot be read: {}", path, e.what());
        return nullptr;
    }
}
