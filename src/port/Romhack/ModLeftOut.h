#pragma once
// What the start-up's scan of mods/ and its mounts of the loose mod folders leave out,
// told to the player on the screen beside the line each leaves in the log: once a
// session for each folder, however many scans meet it.
#include <cstddef>
#include <string>

// The scan of mods/ stopped after limit entries: mods past them are neither listed nor
// loaded.
void ModLeftOut_ScanCut(const std::string& mods, size_t limit);
// The loose mod folder named name, directly in mods/, holds more than limit entries:
// it is mounted, and looked through for mods, up to them.
void ModLeftOut_LooseFolderCut(const std::string& name, size_t limit);
// The loose mod folder named name was not mounted at all, for reason.
void ModLeftOut_LooseFolderRefused(const std::string& name, const std::string& reason);
// The loose mod folders from the one named name on were not mounted: limit are the most.
void ModLeftOut_LooseFoldersCapped(const std::string& name, size_t limit);
