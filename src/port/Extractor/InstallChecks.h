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

// The folder the program runs in, its home, where the write probe writes.
std::string InstallCheck_Home();

// What the write-permission probe made; a file or folder of the user's that already
// had the probe's name is neither truncated nor removed.
struct PermissionProbe {
    bool fileCreated = false;
    bool directoryCreated = false;
    // The probe failed for want of space (or of the user's quota) on the disk.
    bool diskFull = false;
};

// Opens "./text.txt" for writing, writes a byte into it when it made the file, and
// creates the folder "./test/"; false when any of that failed. What it made stays for RemovePermissionProbe.
bool InstallCheck_WriteProbe(PermissionProbe& probe);
// Removes the probe's "./text.txt" and then its "./test/"; false on a file-system error.
bool RemovePermissionProbe(const PermissionProbe& probe);
