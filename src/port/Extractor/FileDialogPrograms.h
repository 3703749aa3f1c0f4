#pragma once
// The file dialogs of systems without native ones: a dialog program of the desktop
// (zenity, kdialog) started directly with an argument vector; the chosen path is what
// it prints.
#include "Extractor/FileDialog.h"

#include <optional>
#include <string>
#include <vector>

// The argument vector (program path first) that opens the request's dialog in the
// program whose file name is "zenity" or "kdialog".
std::vector<std::string> FileDialog_BuildArguments(const std::string& programPath, const FileDialogRequest& request);

// The full path of the first of names found as an executable file in the directories
// of searchPath (':'-separated, as PATH; empty parts are skipped); empty when none.
std::string FileDialog_FindProgram(const std::vector<std::string>& names, const std::string& searchPath);

// Runs the argument vector without a shell and waits for it. What it printed, less the
// last line end, when it exited with status 0 and printed something; else nothing.
std::optional<std::string> FileDialog_RunProgram(const std::vector<std::string>& arguments);

// The first dialog program (zenity, else kdialog) in the directories of searchPath;
// empty when there is none.
std::string FileDialog_FindDialogProgram(const std::string& searchPath);
