#pragma once
// The native file dialogs. Windows shows the system's common dialogs; other systems
// run the desktop's dialog program (zenity, else kdialog) with its arguments as an
// argument vector, never through a shell. The calls block the calling thread until
// the dialog closes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FileDialogFilter {
    std::string label;   // "Q64 ROMs (.z64)"
    std::string pattern; // "*.z64"
};

struct FileDialogRequest {
    std::string title = "Select a file";
    std::vector<FileDialogFilter> filters;
    // A save dialog, which proposes proposedName and accepts a file that does not exist.
    bool saveMode = false;
    std::string proposedName;
    // Told to the user when no dialog can be shown: how to name the file instead.
    std::string missingDialogMessage = "No file dialog program (zenity or kdialog) is installed, so no file can be "
                                       "chosen here.";
};

using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest& request)>;

// The chosen file's path (narrow, in the system's code page on Windows), or nothing
// when the user cancelled or no dialog could be shown; in that case the user has been
// told the request's missingDialogMessage.
std::optional<std::string> FileDialog_Show(const FileDialogRequest& request);

// Puts handler in place of the native dialogs; an empty handler brings them back.
void FileDialog_SetHandler(FileDialogHandler handler);

// The platform's dialog, for FileDialog_Show.
std::optional<std::string> FileDialog_ShowNative(const FileDialogRequest& request);
