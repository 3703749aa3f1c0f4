#pragma once
// What a program's folder holds once a ROM has been extracted, for tests that start
// the program: the game archive's "portVersion" entry and the extractor's "assets"
// folder, without which start-up asks for a ROM or ends.
#include "support/SyntheticRom.h"
#include "support/ZipFixture.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace qztest {

// Three big-endian 16-bit numbers.
std::string PortVersionBytes(uint16_t major, uint16_t minor, uint16_t patch);
// The "portVersion" entry of an archive this build extracted.
ZipEntry CurrentPortVersionEntry();
// An empty "assets" folder in directory.
void WriteExtractorAssetsFolder(const std::filesystem::path& directory = ".");
// An extraction configuration in the working directory that names rom, whose archive
// is "qz.v2k": "config.yml" beside "assets/" with one blob asset; and rom's image at
// romPath.
void WriteExtractableRom(const SyntheticRom& rom, const std::filesystem::path& romPath);

} // namespace qztest
