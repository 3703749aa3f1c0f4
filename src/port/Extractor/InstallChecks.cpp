/*
 * Judges the program's location by comparing paths and by a trial write into the working
 * directory, with file-system errors turned into plain results. The trial has two halves that
 * share a PermissionProbe: InstallCheck_WriteProbe notes what it made, and RemovePermissionProbe
 * deletes only that. The probe's paths are relative, so the working directory must not change
 * between the two calls.
 */
#include "Extractor/InstallChecks.h"

#include "corran/Context.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProbeFile = "./text.txt";
constexpr const char* kProbeDirectory = "./test/";

// An unset variable and an empty one are treated alike. canonical fails for a path that does not
// exist, so a result names something that is there.
std::optional<fs::path> CanonicalFromEnvironment(const char* name, const char* suffix) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path path = fs::canonical(std::string(value) + suffix, error);
    return error ? std::nullopt : std::optional(path);
}

} // namespace

bool IsInsideDirectory(const fs::path& directory, const fs::path& root) {
    std::error_code error;
    const fs::path canonicalDirectory = fs::weakly_canonical(directory, error);
    if (error) {
        return false;
    }
    const fs::path canonicalRoot = fs::weakly_canonical(root, error);
    if (error) {
        return false;
    }
    // Against the root C:/T, C:/T/x gives "x", C:/T itself ".", C:/U "../U", and a folder on
    // another drive an empty path.
    const std::string relative = canonicalDirectory.lexically_relative(canonicalRoot).string();
    return !relative.empty() && relative[0] != '.';
}

std::optional<fs::path> InstallCheck_TemporaryDirectory() {
    if (auto temp = CanonicalFromEnvironment("TEMP", "")) {
        return temp;
    }
    return CanonicalFromEnvironment("USERPROFILE", "\\AppData\\Local\\Temp");
}

fs::path InstallCheck_ExecutableDirectory() {
    std::error_code error;
    const fs::path directory = fs::weakly_canonical(Corran::Context::GetExecutableDirectory(), error);
    return error ? fs::path(Corran::Context::GetExecutableDirectory()) : directory;
}

bool InstallCheck_IsInOneDrive(const fs::path& directory) {
    return directory.string().find("OneDrive") != std::string::npos;
}

std::string InstallCheck_Home() {
    std::error_code error;
    const fs::path home = fs::current_path(error);
    return error ? std::string(".") : home.string();
}

bool InstallCheck_WriteProbe(PermissionProbe& probe) {
    std::error_code error;
    // Asked before the file is opened, since mode "a" creates a missing file.
    const bool fileExisted = fs::exists(kProbeFile, error);
    errno = 0;
    std::FILE* file = std::fopen(kProbeFile, "a");
    probe.fileCreated = file != nullptr && !fileExisted;
    // A byte written and flushed into a file of its own: on a full disk an empty file
    // and a folder may still be made, a byte is not.
    bool written = file != nullptr;
    // fputc may only fill the stream's buffer; the flush makes a full disk show here.
    if (probe.fileCreated && (std::fputc('.', file) == EOF || std::fflush(file) != 0)) {
        written = false;
    }
    // Saved now because fclose may change errno.
    int fault = written ? 0 : errno;
    // A close error counts only when nothing failed before it, so the first fault is kept.
    if (file != nullptr && std::fclose(file) != 0 && written) {
        written = false;
        fault = errno;
    }
    // For a folder that already exists this is false without an error, so the folder is not
    // removed later.
    probe.directoryCreated = fs::create_directories(kProbeDirectory, error);
    if (written && error) {
        fault = error.value();
    }
    probe.diskFull = fault == ENOSPC || fault == EDQUOT;
    return written && !error && fs::is_directory(kProbeDirectory, error);
}

bool RemovePermissionProbe(const PermissionProbe& probe) {
    std::error_code error;
    if (probe.fileCreated && fs::exists(kProbeFile, error)) {
        fs::remove(kProbeFile, error);
    }
    // Left out when removing the file failed. remove is not recursive, so a folder that has gained
    // contents stays and the answer is false.
    if (!error && probe.directoryCreated && fs::exists(kProbeDirectory, error)) {
        fs::remove(kProbeDirectory, error);
    }
    return !error;
}
