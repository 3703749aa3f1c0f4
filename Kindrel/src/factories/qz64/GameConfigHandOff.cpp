/*
 * Decides which game configuration goes into the output: the one built from the ROM or the one
 * read from an edited modding document. HandOffGameConfig runs both paths and lets the edited blob
 * replace the built one when it could be read. What remains is queued on the driver as an extra
 * file, and a Modding export first writes it out as a document and registers that under the key
 * the lookup uses. Companion::Instance must be set before the call.
 */
#include "factories/qz64/GameConfigHandOff.h"

#include "Companion.h"
#include "bytestream/LogText.h"
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigYaml.h"
#include "utils/ExtractorLog.h"
#include "utils/ModdingFiles.h"
#include "utils/OutputFiles.h"

#include <filesystem>

namespace QZ64 {

namespace {

constexpr const char* kModdingAsset = "assets/aGameConfig";

// The blob of the edited document, named romName when it names nothing; empty, with
// the reason, when the file is refused or does not read as a game configuration.
std::vector<uint8_t> BlobFromModdingFile(const Companion& driver, const std::string& file, const std::string& romName,
                                         std::string& reason) {
    std::vector<uint8_t> bytes;
    if (!ReadModdingFile(driver.GetModdingPath(), {}, file, bytes, reason)) {
        return {};
    }
    GameConfigData config;
    if (!GameConfigFromYaml(std::string(bytes.begin(), bytes.end()), config, reason)) {
        return {};
    }
    if (config.romName.empty()) {
        config.romName = romName;
    }
    return WriteGameConfig(config);
}

void WriteModdingDocument(Companion& driver, const std::vector<uint8_t>& blob) {
    GameConfigData config;
    std::string error;
    if (!ReadGameConfig(blob, config, error)) {
        KINDREL_LOG_ERROR("aGameConfig: {}", error);
        return;
    }
    // The document is written without a name, so BlobFromModdingFile later gives it the name of
    // the archive being made at that time.
    config.romName.clear();
    const std::string file = std::string(kModdingAsset) + ".yaml";
    const std::filesystem::path path = std::filesystem::path(driver.GetOutputPath()) / file;
    std::filesystem::create_directories(path.parent_path());
    WriteOutputFile(path, GameConfigToYaml(config));
    driver.SetModdingFile(kModdingAsset, file);
}

} // namespace

std::string ArchiveStem(const std::string& outputPath) {
    const size_t slash = outputPath.find_last_of("/\\");
    std::string name = slash != std::string::npos ? outputPath.substr(slash + 1) : outputPath;
    // The directory is already cut off here, so a dot in a folder name does no harm. Just the last
    // extension goes: "out/my.hack.v2k" gives "my.hack".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

void HandOffGameConfig(const std::vector<uint8_t>& rom) {
    Companion& driver = *Companion::Instance;
    const std::string romName = ArchiveStem(driver.GetOutputPath());
    // Built from the ROM in each case, so there is a blob to fall back on when the edited document
    // is refused.
    std::vector<uint8_t> blob = BuildGameConfigBlob(rom, romName);
    const auto& moddingMap = driver.GetModdingMap();
    const auto modded = moddingMap.find(kModdingAsset);
    // A Modding export ignores an edited document, so what it writes comes from the ROM.
    if (driver.IsModding() && driver.GetExportType() != ExportType::Modding && modded != moddingMap.end()) {
        std::string reason;
        std::vector<uint8_t> edited = BlobFromModdingFile(driver, modded->second, romName, reason);
        if (!edited.empty()) {
            blob = std::move(edited);
        } else {
            KINDREL_LOG_ERROR("Modded asset {} of {} is skipped: {}; it is read from the ROM",
                              Bytestream::EscapeForLog(modded->second), kModdingAsset,
                              Bytestream::EscapeForLog(reason));
        }
    }
    if (blob.empty()) {
        return;
    }
    // If the blob does not read back, WriteModdingDocument logs the error and writes no document,
    // but the blob is still queued below.
    if (driver.GetExportType() == ExportType::Modding) {
        WriteModdingDocument(driver, blob);
    }
    KINDREL_LOG_INFO("QB romhack config detected ({} bytes), writing to v2k as '{}'", blob.size(), romName);
    driver.AddExtraFile("aGameConfig", std::vector<char>(blob.begin(), blob.end()));
}

} // namespace QZ64
