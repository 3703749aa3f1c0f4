#include "SaveSlotFile.h"

#include "Save/SaveManager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

int SaveManager_SlotFileNumber(int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(kSlotFileNumbers.size()) ? kSlotFileNumbers[slot] : 0;
}

std::string SaveManager_SlotFileName(int32_t slot) {
    const int number = SaveManager_SlotFileNumber(slot);
    return number != 0 ? "file" + std::to_string(number) + ".json" : "";
}

nlohmann::json SaveManager_ParseSlotFile(int32_t slot) {
    const std::string name = SaveManager_SlotFileName(slot);
    if (name.empty()) {
        return nullptr;
    }
    const std::string path = SaveManager_GetSavePath(name);
    if (path.empty()) {
        return nullptr;
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return nullptr;
    }
    if (error) {
        throw SaveFileOpenError(error.message());
    }
    // A folder or a pipe under the file's name is not a save to read, nor to move aside.
    if (status.type() != std::filesystem::file_type::regular) {
        throw SaveFileOpenError("it is not a regular file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw SaveFileOpenError(std::error_code(errno, std::generic_category()).message());
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        throw SaveFileOpenError(error.message());
    }
    if (size > kMaxSaveFileSize) {
        throw std::runtime_error("larger than " + std::to_string(kMaxSaveFileSize) + " bytes");
    }
    std::string text(static_cast<size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        throw SaveFileOpenError("the file could not be read");
    }
    text.resize(static_cast<size_t>(file.gcount()));
    return nlohmann::json::parse(text, nullptr, true, false);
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
