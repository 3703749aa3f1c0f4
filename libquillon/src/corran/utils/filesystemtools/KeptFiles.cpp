#include "corran/utils/filesystemtools/DurableFile.h"

#include "corran/utils/LogText.h"

#include "bytestream/TemporaryFile.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace Corran {

namespace {

// Names tried after the first before giving up on a folder.
constexpr int kMaxNameTries = 1000;

} // namespace

std::filesystem::path UnusedPathIn(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension) {
    for (int attempt = 1; attempt <= kMaxNameTries; attempt++) {
        const std::string name = attempt == 1 ? stem + extension : fmt::format("{}_{}{}", stem, attempt, extension);
        const std::filesystem::path candidate = folder / name;
        std::error_code error;
        const auto status = std::filesystem::symlink_status(candidate, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            return candidate;
        }
    }
    return {};
}

std::filesystem::path KeepCopyDurably(const std::filesystem::path& folder, const std::string& stem,
                                      const std::string& extension, std::string_view bytes, std::error_code& error) {
    const std::filesystem::path target = UnusedPathIn(folder, stem, extension);
    if (target.empty()) {
        error = std::make_error_code(std::errc::file_exists);
        return {};
    }
    const ReplaceResult written = ReplaceFileDurably(target, bytes);
    error = written.error;
    return written ? target : std::filesystem::path();
}

std::filesystem::path MoveAsideDurably(const std::filesystem::path& from, const std::string& stem,
                                       const std::string& extension, std::error_code& error) {
    const std::filesystem::path folder = from.parent_path().empty() ? "." : from.parent_path();
    const std::filesystem::path target = UnusedPathIn(from.parent_path(), stem, extension);
    if (target.empty()) {
        error = std::make_error_code(std::errc::file_exists);
        return {};
    }
    FileLayer& layer = ActiveFileLayer();
    error = layer.Replace(from, target);
    if (error) {
        return {};
    }
    if (const std::error_code syncError = layer.SyncFolder(folder)) {
        SPDLOG_WARN("Could not flush the folder \"{}\" after moving \"{}\" aside: {}", EscapeForLog(folder.string()),
                    EscapeForLog(from.string()), syncError.message());
    }
    return target;
}

namespace {

void RemoveStaleTemporaryName(const std::filesystem::path& temporary) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(temporary, error);
    const bool regular = status.type() == std::filesystem::file_type::regular;
    if (Bytestream::RemoveLeftTemporaryName(temporary, error)) {
        if (regular) {
            SPDLOG_INFO("Removed \"{}\", left by a save that did not finish", EscapeForLog(temporary.string()));
        } else {
            SPDLOG_WARN("Removed \"{}\", a link or another file that is not a regular one, from a save's "
                        "temporary name; it was not opened",
                        EscapeForLog(temporary.string()));
        }
    } else if (error) {
        SPDLOG_WARN("Could not remove \"{}\" from a save's temporary name: {}", EscapeForLog(temporary.string()),
                    error.message());
    }
}

} // namespace

void RemoveStaleTemporaryFilesOf(const std::filesystem::path& target) {
    for (int index = 1; index <= Bytestream::kTemporaryNameCount; index++) {
        RemoveStaleTemporaryName(Bytestream::TemporaryNameOf(target, index));
    }
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    std::vector<std::filesystem::path> found;
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->path().extension() == ".tmp") {
            found.push_back(entry->path());
        }
    }
    for (const std::filesystem::path& temporary : found) {
        RemoveStaleTemporaryName(temporary);
    }
}

} // namespace Corran
