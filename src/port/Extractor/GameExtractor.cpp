/*
 * Reads a ROM image from disk, decides what it is and keeps its path and bytes for later steps.
 * LoadRomFromPath and RunStandalone share ReadRom and store the image only once it is accepted, so
 * a refusal leaves an earlier image in place and its reason in mRefusal. The region, size and
 * identity checks work on the stored bytes and so describe the last image accepted, not the last
 * one tried. The process-wide values at the top are atomics or locked texts because a run on a
 * worker thread shares them with the UI.
 */
#include "Extractor/GameExtractor.h"

#include "Cartridge.h"
#include "Extractor/FileDialog.h"
#include "Extractor/KnownRoms.h"
#include "Romhack/KnownHacks.h"
#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "utils/RomFile.h"
#include "utils/Sha1.h"

#include <fstream>
#include <spdlog/spdlog.h>
#include <system_error>
#include <yaml-cpp/yaml.h>

std::atomic<int> ExtractionStep { 0 };
SharedText ExtractionErrorText;
SharedText LastArchivePath;
std::atomic<uint64_t> ExtractionFailedAssets { 0 };
std::atomic<bool> CustomCodePromptRequested { false };
std::atomic<bool> CustomCodePromptPending { false };
std::atomic<int> CustomCodePromptAnswer { -1 };

namespace {

constexpr size_t kOversizedRomBytes = 0x1000000;
constexpr size_t kCartridgeHeaderBytes = 0x40;
constexpr uint8_t kByteSwappedFirstByte = 0x37;
constexpr uint8_t kLittleEndianFirstByte = 0x40;
constexpr const char* kMissingRefusal = "the file does not exist";

// Whether the extraction configuration beside the extractor's "assets" folder has an
// entry for the image; the shipped configuration lists the known images.
bool ExtractionConfigListsRom(const std::string& sha1) {
    const std::filesystem::path config = GameExtractor_SourceDirectory() / "config.yml";
    std::error_code error;
    if (!std::filesystem::is_regular_file(config, error)) {
        return false;
    }
    try {
        // A missing key gives an undefined node, not an exception. A file that cannot be parsed
        // throws, and the handler then treats the image as not listed.
        return YAML::LoadFile(config.string())[sha1].IsDefined();
    } catch (const std::exception& exception) {
        SPDLOG_WARN("Cannot read the extraction configuration {}: {}", Corran::EscapeForLog(config.string()),
                    Corran::EscapeForLog(exception.what()));
        return false;
    }
}

} // namespace

const char* const kRomByteOrderError =
    "This ROM is a byte-swapped (.v64) or little-endian (.q64) dump. Convert it to .z64 and try again.";

std::filesystem::path GameExtractor_SourceDirectory() {
    return std::filesystem::path(Corran::Context::FindFileInAppDirectories("assets")).parent_path();
}

std::string SharedText::Get() const {
    // Returns a copy made under the lock; a reference would let the caller read the text while
    // another thread replaces it.
    std::lock_guard lock(mMutex);
    return mText;
}

void SharedText::Set(std::string text) {
    std::lock_guard lock(mMutex);
    mText = std::move(text);
}

bool GameExtractor::ReadRom(const std::string& path, QZ64::RomFile& rom) {
    // Cleared first, so that a reason from an earlier attempt does not remain after a file is
    // accepted.
    mRefusal.clear();
    std::error_code error;
    // A missing file is told apart before the reader runs, and rom stays untouched.
    // LoadRomFromPath recognises this case by comparing mRefusal with the same constant.
    if (!std::filesystem::exists(path, error)) {
        mRefusal = kMissingRefusal;
        return false;
    }
    rom = QZ64::ReadRomFile(path);
    switch (rom.error) {
        case QZ64::RomFileError::None:
            return true;
        case QZ64::RomFileError::CannotOpen:
            SPDLOG_INFO("Failed to open ROM at path: {}, continuing", Corran::EscapeForLog(path));
            mRefusal = "the file cannot be opened";
            return false;
        case QZ64::RomFileError::TooLarge:
            SPDLOG_ERROR("{}", Corran::EscapeForLog(rom.message));
            // Shifting right by 20 turns bytes into MiB: 16777216 becomes 16.
            mRefusal = "the file is larger than any known ROM (" + std::to_string(QZ64::MaxRomFileBytes >> 20) + " MiB)";
            return false;
        case QZ64::RomFileError::CannotRead:
            SPDLOG_INFO("Failed to read ROM at path: {}, continuing", Corran::EscapeForLog(path));
            mRefusal = "the file cannot be read";
            return false;
    }
    return false;
}

bool GameExtractor::LoadRomFromPath(const std::string& path) {
    QZ64::RomFile rom;
    if (!ReadRom(path, rom)) {
        // For a missing file rom holds no message from the reader, so the path is logged instead.
        // A file that is too large was already logged as an error in ReadRom and is not logged
        // twice.
        if (mRefusal == kMissingRefusal) {
            SPDLOG_ERROR("Failed to find ROM at path: {}", Corran::EscapeForLog(path));
        } else if (rom.error != QZ64::RomFileError::TooLarge) {
            SPDLOG_ERROR("{}", Corran::EscapeForLog(rom.message));
        }
        return false;
    }
    mRomPath = path;
    mRomBytes = std::move(rom.bytes);
    return true;
}

bool GameExtractor::RunStandalone(const std::string& path) {
    QZ64::RomFile rom;
    if (!ReadRom(path, rom)) {
        return false;
    }
    const std::string sha1 = sha1::HashHex(rom.bytes.data(), rom.bytes.size());
    // The built-in table is asked first, so the configuration file is parsed only for an image the
    // table does not have.
    if (!KnownRomVersions.contains(sha1) && !ExtractionConfigListsRom(sha1)) {
        mRefusal = "its SHA-1 " + sha1 + " is not one of a supported ROM";
        return false;
    }
    mRomPath = path;
    mRomBytes = std::move(rom.bytes);
    return true;
}

void GameExtractor::SelectGameFromUI(const std::function<void(bool)>& callback) {
    FileDialogRequest request;
    request.title = "Select a Q64 ROM";
    request.filters = { { "Q64 ROMs (.z64)", "*.z64" }, { "All files", "*" } };
    FileDialog_Choose(request, [this, callback](std::optional<std::string> chosen) {
        if (!chosen) {
            // A cancel is not a refusal: clearing the old reason lets the callback tell a cancel
            // (false, empty GetRefusal) from a file that was turned down.
            mRefusal.clear();
            callback(false);
            return;
        }
        callback(LoadRomFromPath(*chosen));
    });
}

void GameExtractor::ScanDirectoryForRoms(std::vector<std::string>& out) const {
    std::error_code error;
    // The error_code forms end the scan quietly when the folder is missing or unreadable; names
    // found before the error stay in out.
    std::filesystem::directory_iterator it(mSearchDirectory, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code statError;
        // The extension is compared with case, so "GAME.Z64" is skipped. When the type of an entry
        // cannot be read, is_directory returns false and the entry is still listed by its name.
        if (it->is_directory(statError) || it->path().extension() != ".z64") {
            continue;
        }
        out.push_back(mSearchDirectory + "/" + it->path().filename().string());
    }
}

std::string GameExtractor::GetRomRegionCode() const {
    // An image too short for a cartridge header has no country.
    if (mRomBytes.size() < kCartridgeHeaderBytes) {
        return "";
    }
    Q64::Cartridge cartridge(mRomBytes);
    cartridge.Initialize();
    switch (cartridge.GetCountry()) {
        case Q64::CountryCode::JP:
            return "jp";
        case Q64::CountryCode::US:
            return "us";
        case Q64::CountryCode::EU:
            return "pal";
        default:
            return "";
    }
}

bool GameExtractor::IsRomOversized() const {
    // An image of exactly 0x1000000 bytes is not oversized; one byte more is.
    return mRomBytes.size() > kOversizedRomBytes;
}

bool GameExtractor::HasOtherByteOrder() const {
    // The empty test must come first, as it guards the access to byte 0.
    return !mRomBytes.empty() && (mRomBytes[0] == kByteSwappedFirstByte || mRomBytes[0] == kLittleEndianFirstByte);
}

RomIdentity GameExtractor::IdentifyRom() const {
    if (mRomBytes.empty()) {
        return RomIdentity::Unknown;
    }
    // Byte order is settled before hashing: a reordered dump has another SHA-1 than the same game
    // in .z64 order, so the lookups could not explain why it is refused.
    if (HasOtherByteOrder()) {
        return RomIdentity::OtherByteOrder;
    }
    const std::string sha1 = sha1::HashHex(mRomBytes.data(), mRomBytes.size());
    // Up to 16 MiB the SHA-1 alone decides. A larger image is not looked up among the base games,
    // so it can only be Romhack or Unknown.
    if (!IsRomOversized()) {
        const bool known = KnownRomVersions.contains(sha1) || ExtractionConfigListsRom(sha1);
        return known ? RomIdentity::BaseGame : RomIdentity::Unknown;
    }
    const int romClass = QZ64::ClassifyOversizedRom(mRomBytes);
    // Classes 1 and 2 have a code blob and count as hacks by that alone; an image of another class
    // needs its SHA-1 in the known-hack table.
    const bool hack = romClass == 1 || romClass == 2 || KnownHacks_Find(sha1.c_str()) != nullptr;
    return hack ? RomIdentity::Romhack : RomIdentity::Unknown;
}
