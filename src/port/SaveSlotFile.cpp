#include "SaveSlotFile.h"

#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include "Save/SaveManager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <filesystem>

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
    // Opened without waiting and without following a link: a folder, a pipe or a link
    // under the file's name is not a save to read, nor to move aside.
    std::string text;
    const Corran::UserFileResult read =
        Corran::ReadUserFile(path, kMaxSaveFileSize, text, Corran::UserFileLinks::Refuse);
    if (read.status == Corran::UserFileStatus::Missing) {
        return nullptr;
    }
    if (read.status == Corran::UserFileStatus::TooLarge) {
        throw std::runtime_error("larger than " + std::to_string(kMaxSaveFileSize) + " bytes");
    }
    if (read.status == Corran::UserFileStatus::NotRegular) {
        throw SaveFileOpenError(read.link ? "it is a link" : "it is not a regular file");
    }
    if (!read) {
        throw SaveFileOpenError(read.Reason(kMaxSaveFileSize));
    }
    return nlohmann::json::parse(text, nullptr, true, false);
}

nlohmann::json SaveManager_ReadSlotFile(int32_t slot) {
    try {
        return SaveManager_ParseSlotFile(slot);
    } catch (const std::exception& e) {
        // Parse errors and read errors alike: the game gets no file instead of an exception.
        SPDLOG_ERROR("[SaveManager] Save file {} cannot be read: {}", SaveManager_SlotFileName(slot),
                     Corran::EscapeForLog(e.what()));
        return nullptr;
    }
}
