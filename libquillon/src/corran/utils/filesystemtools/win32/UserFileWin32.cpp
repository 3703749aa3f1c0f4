// Reading the user's files on Windows: a name in a folder cannot stand for a pipe
// there, but it may name a folder or a device; only regular files are read.
#include "corran/utils/filesystemtools/UserFile.h"

#include <fstream>

namespace Corran {

// No descriptor is given out on Windows: this fails for every path, and the functions below work
// with paths and a stream instead.
int OpenRegularUserFile(const std::filesystem::path& path, UserFileResult& result, UserFileLinks) {
    result.status = UserFileStatus::Failed;
    result.error = std::make_error_code(std::errc::function_not_supported);
    return -1;
}

namespace {

// Takes each check in turn and sets the status to Read only at the end. With wholeFile, a file
// larger than maxBytes is refused; without it, its first maxBytes are read.
UserFileResult ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, bool wholeFile,
                               std::string& bytes, UserFileLinks links = UserFileLinks::Follow) {
    bytes.clear();
    UserFileResult result;
    // symlink_status examines the link itself, while the status call below follows it, so a
    // refused link has to be caught here.
    if (links == UserFileLinks::Refuse && std::filesystem::is_symlink(std::filesystem::symlink_status(path, result.error))) {
        result.status = UserFileStatus::NotRegular;
        result.link = true;
        result.error = std::make_error_code(std::errc::invalid_argument);
        return result;
    }
    const auto status = std::filesystem::status(path, result.error);
    // Tested before result.error, which may be set for a missing file too; otherwise it could pass
    // for a failure.
    if (status.type() == std::filesystem::file_type::not_found) {
        result.status = UserFileStatus::Missing;
        return result;
    }
    if (result.error) {
        // The status keeps the value UserFileResult starts with, and the error carries the reason.
        // The two returns after file_size and the open do the same.
        return result;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        result.status = UserFileStatus::NotRegular;
        result.error = std::make_error_code(std::errc::invalid_argument);
        return result;
    }
    result.size = std::filesystem::file_size(path, result.error);
    if (result.error) {
        return result;
    }
    if (wholeFile && result.size > maxBytes) {
        result.status = UserFileStatus::TooLarge;
        result.error = std::make_error_code(std::errc::file_too_large);
        return result;
    }
    // Binary mode keeps line ends as they are on the disk, so the count of bytes read can agree
    // with the file's size.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.error = std::make_error_code(std::errc::io_error);
        return result;
    }
    // A file of 10000 bytes with a maxBytes of 4096 gets a buffer of 4096, and one of 100 bytes
    // gets 100. Bytes added to the file after its size was taken are not read.
    bytes.resize(static_cast<size_t>(result.size < maxBytes ? result.size : maxBytes));
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the file shrank meanwhile, read delivers less than asked, and gcount cuts the buffer to
    // what came.
    bytes.resize(static_cast<size_t>(file.gcount()));
    result.status = UserFileStatus::Read;
    return result;
}

} // namespace

// Looks at the path without opening the file, so Read means here that it names a regular file,
// links followed. result.size is not filled in.
UserFileResult CheckUserFile(const std::filesystem::path& path) {
    UserFileResult result;
    const auto status = std::filesystem::status(path, result.error);
    if (status.type() == std::filesystem::file_type::not_found) {
        result.status = UserFileStatus::Missing;
    } else if (!result.error) {
        result.status =
            status.type() == std::filesystem::file_type::regular ? UserFileStatus::Read : UserFileStatus::NotRegular;
    }
    return result;
}

UserFileResult ReadUserFile(const std::filesystem::path& path, uint64_t maxBytes, std::string& bytes,
                            UserFileLinks links) {
    return ReadRegularFile(path, maxBytes, true, bytes, links);
}

// A file longer than count is no error, and result.size still gives its whole size.
UserFileResult ReadUserFileStart(const std::filesystem::path& path, uint64_t count, std::string& bytes) {
    return ReadRegularFile(path, count, false, bytes);
}

} // namespace Corran
