#include "HomeLock.h"

#include <windows.h>

#include <string>

namespace {

HANDLE sHandle = INVALID_HANDLE_VALUE;

std::string SystemError(DWORD code) {
    return "system error " + std::to_string(code);
}

} // namespace

HomeLockResult HomeLock_Take(std::string& error) {
    if (sHandle != INVALID_HANDLE_VALUE) {
        return HomeLockResult::Held;
    }
    // The link itself is opened, never what it points at; others may open the file
    // too, so that the second program reaches the lock and learns who holds it.
    const HANDLE handle = CreateFileA(kHomeLockFileName, GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = std::string("cannot open ") + kHomeLockFileName + ": " + SystemError(GetLastError());
        return HomeLockResult::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        error = std::string(kHomeLockFileName) + " is not a regular file";
        CloseHandle(handle);
        return HomeLockResult::Failed;
    }
    // The system ends the lock with the handle, which a crashed process loses too.
    OVERLAPPED at {};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = GetLastError();
        const bool held = code == ERROR_LOCK_VIOLATION;
        error = held ? std::string("another program holds ") + kHomeLockFileName
                     : std::string("cannot lock ") + kHomeLockFileName + ": " + SystemError(code);
        CloseHandle(handle);
        return held ? HomeLockResult::InUse : HomeLockResult::Failed;
    }
    sHandle = handle;
    return HomeLockResult::Held;
}

void HomeLock_Release() {
    if (sHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(sHandle);
        sHandle = INVALID_HANDLE_VALUE;
    }
}
