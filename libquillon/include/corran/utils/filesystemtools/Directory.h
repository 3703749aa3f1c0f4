#pragma once
// Directory listing and creation for the folder archives and the archive manager.
#include <cstddef>
#include <string>
#include <vector>

class Directory {
  public:
    // Folders nested deeper than this below a listed folder are not walked: mods
    // hold a few levels, and a deep chain would cost seconds of opening folders.
    static constexpr int kMaxDepth = 16;
    // Entries (files and folders) examined below one listed folder at most: a mod
    // holds thousands; a folder of the whole system would take minutes and gigabytes.
    static constexpr size_t kMaxEntries = 100000;

    // Every entry below path that is not a directory (symbolic links followed),
    // recursively, in the order of the walk, written with "/" separators and
    // starting with path as given. Empty when path does not exist. Never throws: an
    // entry that cannot be examined (a link loop) or a folder that cannot be read (a
    // path too long for the system) is skipped with a warning, and so is a folder
    // deeper than kMaxDepth. The walk ends with a warning after maxEntries entries,
    // setting cut when given, and with nothing listed at the program's stop
    // (Corran::RequestStop).
    static std::vector<std::string> ListFiles(const std::string& path, size_t maxEntries = kMaxEntries,
                                              bool* cut = nullptr);
    // Creates path and every missing parent; failures are logged, not returned.
    static void CreateDirectory(const std::string& path);
};
