#pragma once
// The home's own folders ("mods/", "saves/" and the folders below them): one reached
// through a link, or resolving outside the home, would have the program list, write and
// remove files wherever it leads, so such a folder is refused.
#include <filesystem>
#include <string>

// Why folder, a path below home, may not serve as one of the home's own folders, empty
// when it may: it is a link (to whatever folder), a folder between home and it is one,
// or it resolves outside home. A part not made yet stops the look: nothing there leads
// anywhere.
std::string HomeFolder_Fault(const std::filesystem::path& home, const std::filesystem::path& folder);
