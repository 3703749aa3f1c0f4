#include "support/GameInstall.h"

namespace qztest {

std::string PortVersionBytes(uint16_t major, uint16_t minor, uint16_t patch) {
    std::string bytes;
    for (const uint16_t part : { major, minor, patch }) {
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

} // namespace qztest
