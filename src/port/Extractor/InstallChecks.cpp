#include "Extractor/InstallChecks.h"

#include "corran/Context.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProbeFile = "./text.txt";
constexpr const char* kProbeDirectory = "./test/";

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

bool InstallCheck_WriteProbe(PermissionProbe& probe) {
    std::error_code error;
    const bool fileExisted = fs::exists(kProbeFile, error);
    std::ofstream file(kProbeFile, std::ios::app);
    probe.fileCreated = file.is_open() && !fileExisted;
    probe.directoryCreated = fs::create_directories(kProbeDirectory, error);
    return file.is_open() && !error && fs::is_directory(kProbeDirectory, error);
}

bool RemovePermissionProbe(const PermissionProbe& probe) {
    std::error_code error;
    if (probe.fileCreated && fs::exists(kProbeFile, error)) {
        fs::remove(kProbeFile, error);
    }
    if (!error && probe.directoryCreated && fs::exists(kProbeDirectory, error)) {
        fs::remove(kProbeDirectory, error);
    }
    return !error;
}
