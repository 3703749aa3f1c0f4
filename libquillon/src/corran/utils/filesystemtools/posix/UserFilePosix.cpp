// Reading the user's files on POSIX hosts: open with O_NONBLOCK (a named pipe then
// opens at once instead of waiting for a writer), fstat, and read regular files only.
#ifndef _WIN32

#include "corran/utils/filesystemtools/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corran {

namespace {

// Reads errno, so nothing that may change it can come between the failed call and this one.
std::error_code LastError() {
    return { errno, std::generic_category() };
}

} // namespace

// Returns an open descriptor that the caller must close, or -1 with status and error saying why.
// On success result.size holds the size at the time of opening.
int OpenRegularUserFile(const std::filesystem::path& path, UserFileResult& result, UserFileLinks links) {
    const int noFollow = links == UserFileLinks::Refuse ? O_NOFOLLOW : 0;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    // With O_NOFOLLOW, open reports a link in the last place as ELOOP. When links are followed,
    // the same error means a link loop and is handled below as a failure.
    if (descriptor < 0 && errno == ELOOP && noFollow != 0) {
        result.status = UserFileStatus::NotRegular;
        result.link = true;
        result.error = std::make_error_code(std::errc::invalid_argument);
        return -1;
    }
    if (descriptor < 0) {
        result.error = LastError();
        result.status = errno == ENOENT ? UserFileStatus::Missing : UserFileStatus::Failed;
        return -1;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file examined is the one that is read, even if the
    // name is replaced meanwhile.
    if (::fstat(descriptor, &info) != 0) {
        result.error = LastError();
        result.status = UserFileStatus::Failed;
        ::close(descriptor);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = UserFileStatus::NotRegular;
        result.error = std::make_error_code(std::errc::invalid_argument);
        ::close(descriptor);
        return -1;
    }
    result.size = static_cast<uint64_t>(info.st_size);
    // O_NONBLOCK was needed for the open alone, so the caller gets a descriptor without it.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) {
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    result.status = UserFileStatus::Read;
    result.error.clear();
    return descriptor;
}

namespace {

// With wholeFile, a file larger than maxBytes is refused unread; without it, the first maxBytes
// are taken. bytes is empty whenever the status is not Read.
UserFileResult ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, bool wholeFile,
                               std::string& bytes, UserFileLinks links = UserFileLinks::Follow) {
    bytes.clear();
    UserFileResult result;
    const int descriptor = OpenRegularUserFile(path, result, links);
    if (descriptor < 0) {
        return result;
    }
    if (wholeFile && result.size > maxBytes) {
        result.status = UserFileStatus::TooLarge;
        result.error = std::make_error_code(std::errc::file_too_large);
        ::close(descriptor);
        return result;
    }
    // The size may change while reading: at most maxBytes are taken either way.
    bytes.resize(static_cast<size_t>(std::min(result.size, maxBytes)));
    size_t filled = 0;
    // Goes on to the end of the file or to maxBytes, whatever size fstat gave. For a file of 100
    // bytes and a maxBytes of 1000, the buffer fills at 100, grows to 1000, the next read returns
    // 0 and the buffer is cut back to 100.
    while (true) {
        if (filled == bytes.size()) {
            if (bytes.size() >= maxBytes) {
                break;
            }
            // The room grows in steps of at most 4096 bytes, for files that grew or that report a
            // size of 0.
            bytes.resize(static_cast<size_t>(std::min<uint64_t>(maxBytes, bytes.size() + 4096)));
        }
        const ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.status = UserFileStatus::Failed;
            // The error is taken before close can change errno, and the bytes read so far are
            // dropped.
            result.error = LastError();
            bytes.clear();
            ::close(descriptor);
            return result;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    // Cuts off the part of the buffer that no read has filled.
    bytes.resize(filled);
    ::close(descriptor);
    return result;
}

} // namespace

// Opens the file as a read would, so a lack of permission shows up here too, but takes no bytes
// from it.
UserFileResult CheckUserFile(const std::filesystem::path& path) {
    UserFileResult result;
    const int descriptor = OpenRegularUserFile(path, result);
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return result;
}

UserFileResult ReadUserFile(const std::filesystem::path& path, uint64_t maxBytes, std::string& bytes,
                            UserFileLinks links) {
    return ReadRegularFile(path, maxBytes, true, bytes, links);
}

// A file longer than count is no error: the status is Read, and result.size still gives the size
// of the whole file.
UserFileResult ReadUserFileStart(const std::filesystem::path& path, uint64_t count, std::string& bytes) {
    return ReadRegularFile(path, count, false, bytes);
}

} // namespace Corran

#endif
