// Where the application's files live: the working directory first, then the
// executable's directory.
#include "corran/Context.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace Corran {

std::string Context::GetExecutableDirectory() {
#ifdef _WIN32
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // On truncation the call returns the full buffer size, so a length equal to MAX_PATH means a
    // cut path and is refused like a failure.
    if (length == 0 || length >= MAX_PATH) {
        return ".";
    }
    std::wstring directory(path, length);
    directory = directory.substr(0, directory.find_last_of(L'\\'));
    const int size = WideCharToMultiByte(CP_UTF8, 0, directory.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // With -1 as input length the size includes the terminating zero, which the string already
    // has: for "C:\Games" size is 9 and the string holds 8 characters.
    std::string utf8(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, directory.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
#else
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink adds no terminator and cuts silently, so a completely filled buffer may be a cut
    // path. The length is passed on explicitly below.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof(path))) {
        return ".";
    }
    const std::string full(path, static_cast<size_t>(length));
    // Keeps what precedes the last slash: "/opt/game/app" gives "/opt/game".
    return full.substr(0, full.find_last_of('/'));
#endif
}

std::string Context::GetDefaultAppDirectory(const std::string& appShortName) {
    // The engine makes the application directory the working directory at start-up.
    return ".";
}

std::string Context::MakePathInAppDirectory(const std::string& relativePath) {
    return "./" + relativePath;
}

std::string Context::MakePathInExecutableDirectory(const std::string& relativePath) {
    return GetExecutableDirectory() + "/" + relativePath;
}

// A file in the application directory hides one of the same name beside the executable.
std::string Context::FindFileInAppDirectories(const std::string& relativePath) {
    const std::string inAppDirectory = MakePathInAppDirectory(relativePath);
    if (std::filesystem::exists(inAppDirectory)) {
        return inAppDirectory;
    }
    const std::string inExecutableDirectory = MakePathInExecutableDirectory(relativePath);
    if (std::filesystem::exists(inExecutableDirectory)) {
        return inExecutableDirectory;
    }
    // Found in neither place: callers still get a usable name for messages, but must check that
    // the file exists.
    return inAppDirectory;
}

} // namespace Corran
