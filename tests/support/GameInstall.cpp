/*
 * Lays out what an extraction needs: the version entry, the assets folder, and a ROM with the
 * configuration that describes it.
 */
#include "support/GameInstall.h"

#include "support/Files.h"

namespace qztest {

std::string PortVersionBytes(uint16_t major, uint16_t minor, uint16_t patch) {
    std::string bytes;
    for (const uint16_t part : { major, minor, patch }) {
        // High byte first, so 1, 2, 2 becomes 00 01 00 02 00 02.
        bytes += static_cast<char>(part >> 8);
        bytes += static_cast<char>(part & 0xFF);
    }
    return bytes;
}

ZipEntry CurrentPortVersionEntry() {
    return { "portVersion", PortVersionBytes(1, 2, 2) };
}

void WriteExtractorAssetsFolder(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory / "assets");
}

void WriteExtractableRom(const SyntheticRom& rom, const std::filesystem::path& romPath) {
    YAML::Node config = rom.Config();
    // The settings are keyed by the image's SHA-1. The path is relative, like the files written
    // below, so they land in the working directory.
    config[rom.Sha1()]["path"] = "assets";
    config[rom.Sha1()]["config"]["output"]["binary"] = "qz.v2k";
    WriteFile("config.yml", YAML::Dump(config));
    WriteFile("assets/main.yaml", "blob: {type: BLOB, offset: 0x1000, size: 4}\n");
    WriteFile(romPath, std::string(rom.Image().begin(), rom.Image().end()));
}

} // namespace qztest
