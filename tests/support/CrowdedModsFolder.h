#pragma once
// A mods folder as a player with a large texture pack keeps it: archives beside a
// loose folder of more files than one scan of the folder reads, met before them.
#include <cstddef>
#include <filesystem>

namespace qztest {

// Writes a loose folder of files empty files directly in mods, named so that the
// listing of mods gives it before every archive (".v2k") already there: a scan cut
// inside the folder reaches none of them. Answers the folder's path; throws when no
// such name is found.
std::filesystem::path WriteLooseFolderListedFirst(const std::filesystem::path& mods, size_t files);

} // namespace qztest
