#include "corran/utils/filesystemtools/Directory.h"

#include <filesystem>
#include <spdlog/spdlog.h>

std::vector<std::string> Directory::ListFiles(const std::string& path) {
    std::vector<std::string> files;
    if (!std::filesystem::exists(path)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        if (!entry.is_directory()) {
            files.push_back(entry.path().generic_string());
        }
    }
    return files;
}

void Directory::CreateDirectory(const std::string& path) {
    try {
        std::filesystem::create_directories(path);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to create directory {}: {}", path, e.what());
    }
}
