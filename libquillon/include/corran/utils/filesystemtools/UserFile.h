#pragma once
// Reading a file that the user (or a mod) put in the program's home. Such a name may
// stand for a named pipe or a device, whose open or read never returns: the file is
// opened without waiting and read only when it is a regular file of at most a
// reader's cap.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace Corran {

// Whether a link at the file's name is read through. A folder of the home that the
// program lists (saves, presets, spoilers) refuses links: what such a name reads is
// never out of the home.
enum class UserFileLinks { Follow, Refuse };

enum class UserFileStatus {
    Read,
    // Nothing by that name (error holds why).
    Missing,
    // A folder, a named pipe, a device or a socket, or a link refused: never read.
    NotRegular,
    // Larger than the caller's cap: not read.
    TooLarge,
    // Opening or reading failed (error holds why).
    Failed,
};

struct UserFileResult {
    UserFileStatus status = UserFileStatus::Failed;
    std::error_code error;
    // The file's size as the system reports it.
    uint64_t size = 0;
    // NotRegular because the name is a link that was refused.
    bool link = false;

    explicit operator bool() const { return status == UserFileStatus::Read; }
    // A short reason for a log line: "a link", "not a regular file", "larger than N bytes" or the system's text.
    std::string Reason(uint64_t maxBytes) const;
};

// Reads the whole file at path into bytes when it is a regular file of at most
// maxBytes; bytes is left empty otherwise. Never blocks on what the name stands for.
UserFileResult ReadUserFile(const std::filesystem::path& path, uint64_t maxBytes, std::string& bytes,
                            UserFileLinks links = UserFileLinks::Follow);

// Reads at most the first count bytes of the file at path when it is a regular file,
// whatever its size. Never blocks on what the name stands for.
UserFileResult ReadUserFileStart(const std::filesystem::path& path, uint64_t count, std::string& bytes);

// Whether path names a regular file, found by opening it without waiting (as
// ReadUserFile does) and closing it again; for readers that open the file themselves.
UserFileResult CheckUserFile(const std::filesystem::path& path);

// Opens path for reading without waiting on what it stands for; answers the
// descriptor (blocking again) when it is a regular file, else -1 with the result set.
// POSIX hosts only; the caller closes it.
int OpenRegularUserFile(const std::filesystem::path& path, UserFileResult& result,
                        UserFileLinks links = UserFileLinks::Follow);

} // namespace Corran
