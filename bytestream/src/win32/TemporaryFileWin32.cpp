// The temporary file on Windows: CreateFileW with CREATE_NEW, which never opens a name
// already held, and FILE_FLAG_OPEN_REPARSE_POINT, so that no link is followed; flushed
// with FlushFileBuffers and moved with MoveFileExW written through, which also commits
// the new name, so the folder needs no flush of its own.
#include "bytestream/TemporaryFile.h"

#include <windows.h>

namespace Bytestream {

namespace {

std::error_code LastError() {
    return { static_cast<int>(GetLastError()), std::system_category() };
}

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

std::intptr_t TemporaryFile::CreateExclusively(const std::filesystem::path& path, bool& held,
                                               std::error_code& error) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A folder at the name answers "access denied" rather than "exists".
        held = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ||
               (code == ERROR_ACCESS_DENIED && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        error = { static_cast<int>(code), std::system_category() };
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

TemporaryFile::~TemporaryFile() {
    Close();
}

std::error_code TemporaryFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(HandleOf(mHandle), bytes.data(), chunk, &written, nullptr)) {
            return LastError();
        }
        bytes.remove_prefix(written);
    }
    return {};
}

std::error_code TemporaryFile::Sync() {
    return FlushFileBuffers(HandleOf(mHandle)) ? std::error_code() : LastError();
}

std::error_code TemporaryFile::Close() {
    if (mHandle == -1) {
        return {};
    }
    const BOOL closed = CloseHandle(HandleOf(mHandle));
    mHandle = -1;
    return closed ? std::error_code() : LastError();
}

std::error_code MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : LastError();
}

std::error_code SyncFolder(const std::filesystem::path&) {
    return {};
}

} // namespace Bytestream
