#pragma once
// The native open-file dialog. Windows shows the system's common dialog; other
// systems run the desktop's dialog program (zenity, else kdialog) with its arguments
// as an argument vector, never through a shell. The call blocks the calling thread
// until the dialog closes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FileDialogFilter {
    std::string label;   // "Q64 ROMs (.z64)"
    std::string pattern; // "*.z64"
};

using FileDialogHandler =
    std::function<std::optional<std::string>(const std::string& title, const std::vector<FileDialogFilter>& filters)>;

// The chosen file's path (narrow, in the system's code page on Windows), or nothing
// when the user cancelled or no dialog could be shown; in that case the user has been
// told how to name the file instead.
std::optional<std::string> FileDialog_OpenFile(const std::string& title, const std::vector<FileDialogFilter>& filters);

// Puts handler in place of the native dialog; an empty handler brings it back.
void FileDialog_SetHandler(FileDialogHandler handler);

// The platform's dialog, for FileDialog_OpenFile.
std::optional<std::string> FileDialog_OpenNative(const std::string& title,
                                                 const std::vector<FileDialogFilter>& filters);
