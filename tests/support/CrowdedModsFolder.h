#pragma once
// A mods folder as a player with a large texture pack keeps it: a loose folder of more
// files than one scan of the folder reads, met before a folder of archives beside it.
#include <cstddef>
#include <filesystem>
#include <vector>

namespace qztest {

// Writes a loose folder of files empty files in parent, named so that the listing of
// parent gives it before sibling, an entry already there: a scan cut inside the loose
// folder reaches nothing of sibling. Answers the loose folder's path; throws when no
// such name is found.
std::filesystem::path WriteLooseFolderListedBefore(const std::filesystem::path& parent,
                                                   const std::filesystem::path& sibling, size_t files);
// The same, listed before each of siblings.
std::filesystem::path WriteLooseFolderListedBefore(const std::filesystem::path& parent,
                                                   const std::vector<std::filesystem::path>& siblings, size_t files);

} // namespace qztest
