// Replacing a save file through a temporary file beside it.
#include "Save/SaveManager.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <system_error>

namespace {

AtomicWriteFault sFault = AtomicWriteFault::None;

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

void SaveManager_SetAtomicWriteFault(AtomicWriteFault fault) {
    sFault = fault;
}

bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text) {
    if (target.empty() || !target.has_filename()) {
        SPDLOG_ERROR("SaveManager: failed to open \"{}\" for writing", target.string() + ".tmp");
        return false;
    }
    std::filesystem::path tmp = target.parent_path() / (target.filename().string() + ".tmp");
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    if (!file) {
        SPDLOG_ERROR("SaveManager: failed to open \"{}\" for writing", tmp.string());
        return false;
    }
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
    // Closing writes what is still buffered: a full disk may show only here.
    file.close();
    if (sFault == AtomicWriteFault::Write) {
        file.setstate(std::ios::badbit);
    }
    if (!file) {
        SPDLOG_ERROR("SaveManager: failed writing \"{}\"; leaving the existing file alone", tmp.string());
        RemoveQuietly(tmp);
        return false;
    }
    std::error_code error;
    if (sFault == AtomicWriteFault::Rename) {
        error = std::make_error_code(std::errc::io_error);
    } else {
        std::filesystem::rename(tmp, target, error);
    }
    if (error) {
        SPDLOG_ERROR("SaveManager: failed to replace \"{}\": {}", target.string(), error.message());
        RemoveQuietly(tmp);
        return false;
    }
    return true;
}
