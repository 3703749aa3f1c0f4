#pragma once
// Entry names built from asset description files. Keys, symbols, sub-file names and
// output directories come from files the user may have edited; an entry name becomes
// an archive path and, in modding and debug output, a file below the output folder,
// so none of them may be absolute or climb out with "..". Both '/' and '\' count as
// separators in this test, whatever the platform.
#include <filesystem>
#include <optional>
#include <string>

namespace QZ64 {

// True when path is relative and, read lexically, never leaves the folder it is
// relative to ("a/../b" stays, "../a" and "a/../../b" leave).
bool EntryPathStaysInside(const std::string& path);

// directory joined with name, '/' separators; empty when the result leaves the
// output folder.
std::optional<std::string> JoinEntryPath(const std::filesystem::path& directory, const std::string& name);

} // namespace QZ64
