// The temporary file on POSIX hosts: open with O_CREAT | O_EXCL | O_NOFOLLOW, so that
// nothing already at the name (a link, a pipe, a file) is opened; write, fsync, rename,
// and fsync the folder that holds the new name.
#ifndef _WIN32

#include "bytestream/TemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Bytestream {

namespace {

std::error_code LastError() {
    return { errno, std::generic_category() };
}

} // namespace

std::intptr_t TemporaryFile::CreateExclusively(const std::filesystem::path& path, bool& held,
                                               std::error_code& error) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (descriptor < 0) {
        held = errno == EEXIST;
        error = LastError();
    }
    return descriptor;
}

TemporaryFile::~TemporaryFile() {
    Close();
}

std::error_code TemporaryFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(static_cast<int>(mHandle), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

std::error_code TemporaryFile::Sync() {
    return ::fsync(static_cast<int>(mHandle)) == 0 ? std::error_code() : LastError();
}

std::error_code TemporaryFile::Close() {
    if (mHandle == -1) {
        return {};
    }
    const int result = ::close(static_cast<int>(mHandle));
    mHandle = -1;
    return result == 0 ? std::error_code() : LastError();
}

std::error_code MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return LastError();
    }
    const std::error_code error = ::fsync(descriptor) == 0 ? std::error_code() : LastError();
    ::close(descriptor);
    return error;
}

} // namespace Bytestream

#endif
