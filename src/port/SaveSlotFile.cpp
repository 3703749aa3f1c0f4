#include "SaveSlotFile.h"

#include "Save/SaveManager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>

std::string SaveManager_SlotFileName(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotFileNumbers.size())) {
        return "";
    }
    return "file" + std::to_string(kSlotFileNumbers[slot]) + ".json";
}

nlohmann::json SaveManager_ParseSlotFile(int32_t slot) {
    const std::string name = SaveManager_SlotFileName(slot);
    if (name.empty()) {
        return nullptr;
    }
    const std::string path = SaveManager_GetSavePath(name);
    if (path.empty() || !std::filesystem::exists(path)) {
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    return nlohmann::json::parse(file, nullptr, true, false);
}

nlohmann::json SaveManager_ReadSlotFile(int32_t slot) {
    try {
        return SaveManager_ParseSlotFile(slot);
    } catch (const std::exception& e) {
        // Parse errors and read errors alike: the game gets no file instead of an exception.
        SPDLOG_ERROR("[SaveManager] Save file {} cannot be read: {}", SaveManager_SlotFileName(slot), e.what());
        return nullptr;
    }
}
