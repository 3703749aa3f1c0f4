#pragma once
// The menus' file choices. Windows shows the system's common dialogs; other systems
// run the desktop's dialog program (zenity, else kdialog) with its arguments as an
// argument vector, never through a shell, and without one the GUI's own file browser
// asks instead.
#include "corran/window/gui/FileBrowserWindow.h"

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
};

// The chosen file's path (narrow, in the system's code page on Windows), or nothing
// when the user cancelled.
using FileDialogAnswer = std::function<void(std::optional<std::string>)>;
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest& request)>;

// Asks for a file and answers once. A handler put in place and the system's dialogs
// answer before this returns (a dialog holds the calling thread while it is open); the
// GUI's file browser answers on the main thread in a later GUI frame.
void FileDialog_Choose(const FileDialogRequest& request, FileDialogAnswer answer);

// Puts handler in place of the dialogs; an empty handler brings them back.
void FileDialog_SetHandler(FileDialogHandler handler);

// Whether the system has a dialog of its own to show.
bool FileDialog_HasNative();
// The platform's dialog, for FileDialog_Choose.
std::optional<std::string> FileDialog_ShowNative(const FileDialogRequest& request);

// The request as the GUI's file browser takes it, answering through answer.
Corran::FileBrowserWindow::Request FileDialog_BrowserRequest(const FileDialogRequest& request, FileDialogAnswer answer);
