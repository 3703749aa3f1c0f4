#pragma once
// Romhack overlays for the program's mods folder.
#include <filesystem>
#include <string>

namespace qztest {

// An overlay archive as the extractor writes it: this port version and a game
// configuration naming the romhack.
void WriteRomhackOverlay(const std::filesystem::path& path, const std::string& romName);

} // namespace qztest
