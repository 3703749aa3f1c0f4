/*
 * Serializes a game configuration holding the given name and zips it with the port version entry,
 * making a romhack overlay for tests.
 */
#include "RomhackOverlay.h"

#include "support/GameInstall.h"
#include "support/ZipFixture.h"

#include "factories/qz64/GameConfig.h"

namespace qztest {

void WriteRomhackOverlay(const std::filesystem::path& path, const std::string& romName) {
    QZ64::GameConfigData config;
    config.romName = romName;
    const auto blob = QZ64::WriteGameConfig(config);
    std::filesystem::create_directories(path.parent_path());
    // Built from the iterator range, the string keeps any zero bytes in the blob.
    WriteZip(path, { { "assets/aGameConfig", std::string(blob.begin(), blob.end()) }, CurrentPortVersionEntry() });
}

} // namespace qztest
