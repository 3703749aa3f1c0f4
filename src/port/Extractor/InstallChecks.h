#pragma once
// Whether the program is installed in a place it can run from: not inside the system's
// temporary folder (an archive opened without extracting it), not inside a synced
// OneDrive folder, and with write permission in its working directory.
#include <filesystem>
#include <optional>

// Whether directory lies strictly inside root (both made weakly canonical): false for
// root itself, for a directory outside it and for one on another drive.
bool IsInsideDirectory(const std::filesystem::path& directory, const std::filesystem::path& root);

// The temporary folder: TEMP made canonical, else USERPROFILE's "AppData\Local\Temp";
// nothing when neither names an existing folder.
std::optional<std::filesystem::path> InstallCheck_TemporaryDirectory();
// The canonical folder of the running executable.
std::filesystem::path InstallCheck_ExecutableDirectory();
// Whether the path's text holds "OneDrive" (case-sensitive).
bool InstallCheck_IsInOneDrive(const std::filesystem::path& directory);

// What the write-permission probe made; a file or folder of the user's that already
// had the probe's name is neither truncated nor removed.
struct PermissionProbe {
    bool fileCreated = false;
    bool directoryCreated = false;
};

// Opens "./text.txt" for writing and creates the folder "./test/"; false when either
// failed. What it made stays for RemovePermissionProbe.
bool InstallCheck_WriteProbe(PermissionProbe& probe);
// Removes the probe's "./text.txt" and then its "./test/"; false on a file-system error.
bool RemovePermissionProbe(const PermissionProbe& probe);
