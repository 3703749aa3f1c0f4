/*
 * Drives a whole run from config.yml to the finished output. Process wraps RunProcess so that the
 * decompression cache, the archive writer and the run's exporters are dropped whether the run
 * succeeds or throws. RunProcess picks the config entry by the hash of the ROM, or the whole file
 * in directory mode, then reads the settings, opens the archive if one is due and sends the asset
 * files through ProcessFile and ExportSubFiles. Settings must come before the archive, since they
 * decide mOutputPath, and the file list before the assets, which look names up in it.
 */
#include "Companion.h"

#include "archive/SWrapper.h"
#include "archive/ZWrapper.h"
#include "codecs/RomAssetTable.h"
#include "factories/qz64/QZAssetFactory.h"
#include "factories/qz64/RomhackConfig.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/OutputFiles.h"
#include "utils/RomFile.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace QZ64 {

namespace {

constexpr const char* kSeparatorLine = "------------------------------------------------";
constexpr const char* kHashCacheName = "kindrel.hash.yml";

struct YgxName {
    const char* name;
    YgxVersion version;
    std::optional<YgxSubversion> subversion;
};

// Names are compared whole and with case, so the order of the rows does not matter although
// several share a prefix.
constexpr YgxName kYgxNames[] = {
    { "Y3DB", YgxVersion::Y3DB, std::nullopt },
    { "Y3D", YgxVersion::Y3D, std::nullopt },
    { "Y3DEX", YgxVersion::Y3DEX, std::nullopt },
    { "Y3DEXB", YgxVersion::Y3DEXB, std::nullopt },
    { "Y3DEX2", YgxVersion::Y3DEX2, std::nullopt },
    { "Y3DEX_ZT64", YgxVersion::Y3DEX, YgxSubversion::ZT64 },
    { "Y3DEX_QZ64", YgxVersion::Y3DEX, YgxSubversion::QZ64 },
    { "Y3DEX2_WX64", YgxVersion::Y3DEX2, YgxSubversion::WX64 },
    { "Y3DEX2_JuV", YgxVersion::Y3DEX2, YgxSubversion::JuV },
};

struct LevelName {
    const char* name;
    spdlog::level::level_enum level;
};

// Matching is case-sensitive: "INFO" is accepted, "info" makes ReadRunSettings throw.
constexpr LevelName kLevelNames[] = {
    { "TRACE", spdlog::level::trace }, { "DEBUG", spdlog::level::debug }, { "INFO", spdlog::level::info },
    { "WARN", spdlog::level::warn },   { "ERROR", spdlog::level::err },   { "CRITICAL", spdlog::level::critical },
    { "OFF", spdlog::level::off },
};

// Used when the settings give no order; ReadSortOrder appends the remaining factory types behind
// these.
const std::vector<std::string> kDefaultSortOrder = { "LIGHTS", "TEXTURE", "VTX", "GFX" };

// Throws for any other type, so a binary run that writes output without a proper archive type
// already ends in ReadRunSettings, before an archive is created.
const char* ArchiveExtension(ArchiveType type) {
    switch (type) {
        case ArchiveType::VRK:
            return ".vrk";
        case ArchiveType::V2K:
            return ".v2k";
        default:
            throw std::runtime_error("Invalid archive type for export type Binary");
    }
}

// Turns the error code of ReadRomFile into an exception, which ends the run through Process.
std::vector<uint8_t> ReadBinaryFile(const std::filesystem::path& path) {
    RomFile rom = ReadRomFile(path);
    if (rom.error != RomFileError::None) {
        throw std::runtime_error(rom.message);
    }
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // ROM would be copied.
    return std::move(rom.bytes);
}

void CreateMissingDirectories(const std::filesystem::path& path) {
    // The empty case arises from parent_path of a bare file name, for which there is nothing to
    // create.
    if (!path.empty() && !std::filesystem::exists(path)) {
        std::filesystem::create_directories(path);
    }
}

// The text under key of a map node, or fallback when the node or the key is missing.
std::string MapText(const YAML::Node& map, const std::string& key, const std::string& fallback) {
    return map.IsDefined() && map.IsMap() && map[key].IsDefined() ? map[key].as<std::string>() : fallback;
}

} // namespace

// Has to be called again whenever mRomData is replaced, because the hash, title and CRC are read
// from the cartridge. It refreshes mGameTitle itself; a caller that holds the hash must fetch it
// anew.
void Companion::BuildCartridge() {
    mCartridge = std::make_shared<Q64::Cartridge>(mRomData);
    mCartridge->Initialize();
    mGameTitle = mCartridge->GetGameTitle();
}

// Zero stands for no explicit choice and falls back to the thread count used for predecompression.
size_t Companion::WorkerThreads() const {
    return mWorkerThreads != 0 ? mWorkerThreads : PredecompressionThreads();
}

void Companion::Process(std::atomic<uint64_t>* progress) {
    mProgress = progress;
    mFailedAssets = 0;
    // Decoded blocks are keyed by ROM offset, so they belong to this run's ROM alone:
    // the cache starts empty and is emptied again however the run ends.
    Decompressor::ClearCache();
    FindRunExporters();
    try {
        RunProcess();
    } catch (...) {
        // A failed run leaves no archive behind: the writer goes without Close.
        WaitForDisposal();
        mArchive.reset();
        Decompressor::ClearCache();
        mRunExporters.clear();
        throw;
    }
    Decompressor::ClearCache();
    mRunExporters.clear();
}

// Problems such as a missing config or an unknown hash are logged and end in a normal return,
// while bad values throw. The early returns all lie before the archive is created, so none of them
// leaves a writer open.
void Companion::RunProcess() {
    const std::filesystem::path configPath = mSourceDirectory / "config.yml";
    if (!std::filesystem::exists(configPath)) {
        KINDREL_LOG_ERROR("No config file found");
        return;
    }

    const auto start = std::chrono::steady_clock::now();
    YAML::Node config = YAML::LoadFile(configPath.string());
    const YAML::Node& view = config;
    const bool directoryMode =
        view.IsMap() && view["mode"].IsDefined() && view["mode"].as<std::string>() == "directory";

    std::string hash;
    if (!directoryMode) {
        // Without a path the bytes already in mRomData are used.
        if (mRomFilePath) {
            mRomData = ReadBinaryFile(*mRomFilePath);
        }
        BuildCartridge();
        hash = mCartridge->GetHash();
        if (!view[hash].IsDefined()) {
            // An entry can be made up only for a ROM that came from a file, since the call needs
            // its path. It gets config itself, the same document from which config[hash] is read
            // further down.
            if (!mRomFilePath || !TrySynthesizeRomConfig(config, hash, *mRomFilePath, mRomData)) {
                KINDREL_LOG_ERROR("No config found for {}", hash);
                return;
            }
        }
    }

    mDirectoryMode = directoryMode ? 1 : 0;
    YAML::Node romEntry = directoryMode ? config : config[hash];

    // The const access keeps the lookup from adding a "preprocess" key to the entry.
    if (const YAML::Node preprocess = std::as_const(romEntry)["preprocess"];
        preprocess.IsDefined() && preprocess.IsMap()) {
        for (const auto& step : preprocess) {
            YAML::Node item = step.second;
            if (GetRequiredYamlValue<std::string>(item, "method") != "mio0-comptool") {
                throw std::runtime_error("Invalid preprocess method");
            }
            const std::string type = ReadNodeTypeUpper(item);
            const std::string target = GetRequiredYamlValue<std::string>(item, "target");
            const bool restart = GetRequiredYamlValue<bool>(item, "restart");
            if (type != "DECOMPRESS") {
                throw std::runtime_error("Only decompression is supported");
            }
            mRomData = DecompressRomAssetTable(mRomData);
            // The hash below must describe the decompressed bytes, so the cartridge is rebuilt
            // before it is read and compared with the target.
            BuildCartridge();
            hash = mCartridge->GetHash();
            KINDREL_LOG_INFO("ROM decompressed to {}", hash);
            if (hash != target) {
                throw std::runtime_error("Hash mismatch");
            }
            if (restart) {
                // reset points romEntry at the other entry. Plain assignment of a yaml node would
                // instead turn the old entry into an alias of the new one. The loop carries on
                // with the steps of the first entry, because preprocess keeps its own handle.
                romEntry.reset(config[hash]);
            }
        }
    }

    YAML::Node settings = romEntry["config"];
    for (auto& [name, factory] : mFactories) {
        // Called before the check that settings are defined, so a factory must cope with an
        // undefined node, and with a null cartridge in directory mode.
        factory->ApplyConfig(settings, directoryMode ? nullptr : mCartridge.get());
    }
    if (!settings.IsDefined()) {
        KINDREL_LOG_ERROR("No config found for {}", directoryMode ? MapText(romEntry, "folder", "") : hash);
        return;
    }

    if (std::as_const(romEntry)["metadata"].IsDefined()) {
        ProcessTables(romEntry);
    }
    if (const YAML::Node segments = std::as_const(romEntry)["segments"];
        segments.IsDefined() && segments.IsSequence()) {
        for (size_t i = 0; i < segments.size(); i++) {
            // Numbering starts at 1: a list of [0x100, 0x200] gives segment 1 the value 0x100 and
            // segment 2 the value 0x200.
            mConfigSegments[static_cast<uint32_t>(i + 1)] = segments[i].as<uint32_t>();
        }
    }

    mAssetPath = (mSourceDirectory / GetRequiredYamlValue<std::string>(romEntry, "path")).string();
    if (const auto common = GetOptionalYamlValue<std::string>(romEntry, "common_path")) {
        mCommonPath = (mSourceDirectory / *common).string();
    }
    if (const auto list = GetOptionalYamlValue<std::string>(romEntry, "filelist")) {
        const std::filesystem::path file = mSourceDirectory / *list;
        if (!std::filesystem::exists(file)) {
            KINDREL_LOG_ERROR("A filelist was specified but the file doesn't exist");
            return;
        }
        // Needed before the first ProcessFile, because segment values and node offsets may be
        // names from this list.
        LoadFileList(file);
    }

    if (!ReadRunSettings(settings)) {
        return;
    }
    LoadHashCache();
    LogBanner(romEntry);

    if (mWriteOutput) {
        if (mExportType == ExportType::Binary) {
            if (mArchiveType == ArchiveType::VRK) {
                mArchive = std::make_unique<SWrapper>(mOutputPath);
            } else if (mArchiveType == ArchiveType::V2K) {
                mArchive = std::make_unique<ZWrapper>(mOutputPath, WorkerThreads());
            } else {
                throw std::runtime_error("Invalid archive type for export type Binary");
            }
            mArchive->CreateArchive();
        }
        if (mArchive) {
            WriteQueuedExtraFiles("");
        }
    }

    const uint32_t crc = mCartridge && !directoryMode ? mCartridge->GetCRC() : 0;
    // A leading 1 followed by the CRC with its highest byte first: 0x12345678 gives 1, 0x12, 0x34,
    // 0x56, 0x78. In directory mode the four CRC bytes are 0.
    mVersionEntry = { 1, static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8),
                      static_cast<char>(crc) };

    const std::vector<std::filesystem::path> listing = ScanAssetDirectory();
    std::vector<std::filesystem::path> assetFiles;
    for (const auto& path : listing) {
        if (IsAssetYamlFile(std::filesystem::directory_entry(path))) {
            assetFiles.push_back(path);
        }
    }

    // Goes through all files before the loop below processes the first one, so mRunExternalFiles
    // is complete by the time of the first ReleaseFileData.
    if (mExportType == ExportType::Binary) {
        for (const auto& path : assetFiles) {
            ThrowIfStopped();
            const YAML::Node root = YAML::LoadFile(path.string());
            // A root that is not a map gives an undefined node, which the checks below skip;
            // asking a scalar for a key would throw.
            const YAML::Node fileConfig = root.IsMap() ? root[":config"] : YAML::Node(YAML::NodeType::Undefined);
            const YAML::Node external = fileConfig.IsDefined() && fileConfig.IsMap()
                                            ? fileConfig["external_files"]
                                            : YAML::Node(YAML::NodeType::Undefined);
            if (!external.IsDefined() || !external.IsSequence()) {
                continue;
            }
            for (const auto& item : external) {
                // Other items are passed over here; ParseCurrentFileConfig throws for them when
                // the file's turn comes.
                if (item.IsScalar()) {
                    // Built the same way as in ParseCurrentFileConfig, so one external file has
                    // the same text in both places.
                    mRunExternalFiles.insert((mSourceDirectory / item.as<std::string>()).generic_string());
                }
            }
        }
    }

    for (const auto& path : assetFiles) {
        ThrowIfStopped();
        YAML::Node root = YAML::LoadFile(path.string());
        mCurrentFile = path.generic_string();
        // The file may already have been done as an external file of an earlier one.
        if (mProcessedFiles.contains(mCurrentFile)) {
            continue;
        }
        // A copy, so the steps after ProcessFile refer to this file whatever mCurrentFile holds by
        // then.
        const std::string file = mCurrentFile;
        ProcessFile(root, mProgress);
        if (mWriteOutput) {
            mProcessedFiles.insert(file);
        }
        const std::filesystem::path basePath = mCurrentOutputPath;
        // Copied before the export, so the release below works on the full list even if
        // ExportSubFiles changes the member.
        const std::vector<std::string> subFiles = mSubFiles;
        ExportSubFiles(basePath);
        if (mExportType == ExportType::Binary) {
            ReleaseFileData(file);
            for (const auto& subFile : subFiles) {
                ReleaseFileData(subFile);
            }
            DisposeReleasedData();
        }
    }

    SetStatusText("");
    // Moving the archive into place is the last step of the run that can fail, so a
    // failed run always leaves an earlier archive as it was.
    ReplaceOutputFile(mDestination / kHashCacheName, YAML::Dump(mHashCache));
    if (mArchive && mWriteOutput) {
        FinishArchive();
    }
    WaitForDisposal();
    // Takes the writer out of the member. It is destroyed when the function returns, which is
    // after the elapsed time has been logged.
    std::unique_ptr<BinaryWrapper> archive = std::move(mArchive);

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    spdlog::logger* log = ExtractorLog();
    const auto level = log->level();
    // Raised for two lines so that the time shows even when the settings chose WARN or OFF; the
    // chosen level is put back right after.
    log->set_level(spdlog::level::info);
    KINDREL_LOG_INFO("Done! Took {}ms", elapsed);
    KINDREL_LOG_INFO("{}", kSeparatorLine);
    log->set_level(level);
    // Undoes the pattern that LogBanner set for the run.
    ExtractorLogSetPattern(ExtractorLogPattern);

    mOrderedExtraFiles.clear();
    mCartridge.reset();
}

// Returns false only for an unknown YGX name; other invalid values throw. When no output is
// written, mOutputPath keeps its value, but the destination folder is still created.
bool Companion::ReadRunSettings(YAML::Node& settings) {
    const YAML::Node& config = settings;
    const YAML::Node output = config.IsMap() ? config["output"] : YAML::Node(YAML::NodeType::Undefined);

    const std::string moddingName = MapText(output, "modding", "modding");
    CreateMissingDirectories(mDestination);
    // Set in every run and not only for modding exports, because ParseNode reads modded files from
    // this folder.
    mModdingPath = (mDestination / moddingName).string();

    if (mWriteOutput) {
        std::string name;
        switch (mExportType) {
            case ExportType::Header:
                name = MapText(output, "headers", "headers");
                break;
            case ExportType::Code:
                name = MapText(output, "code", "code");
                break;
            case ExportType::Binary: {
                const std::string extension = ArchiveExtension(mArchiveType);
                // The extension belongs to the fallback alone, "generic.vrk" for a VRK archive; a
                // name from the settings is used exactly as given.
                name = MapText(output, "binary", "generic" + extension);
                break;
            }
            default:
                name = moddingName;
                break;
        }
        const std::filesystem::path path = mDestination / name;
        mOutputPath = path.string();
        // Creates only the folder above the target: a name of "out/game.vrk" makes "out" below
        // mDestination and leaves the last part to whoever writes it.
        CreateMissingDirectories(path.parent_path());
    }

    if (!ReadYgxVersion(settings)) {
        return false;
    }
    if (config["primary_virtual_segment"].IsDefined()) {
        mPrimaryVirtualSegment = config["primary_virtual_segment"].as<uint32_t>();
    }
    mDefaultShading = GetYamlValueOr(settings, "default_shading", "");
    ReadSortOrder(settings);

    // Header exports do not load the modding config. The call stands after mModdingPath has been
    // set.
    if ((mExportType == ExportType::Code || mExportType == ExportType::Binary) && mModding) {
        LoadModdingConfig();
    }

    if (const auto logging = GetOptionalYamlValue<std::string>(settings, "logging")) {
        const auto found = std::find_if(std::begin(kLevelNames), std::end(kLevelNames),
                                        [&](const LevelName& level) { return *logging == level.name; });
        if (found == std::end(kLevelNames)) {
            throw std::runtime_error(
                "Invalid logging level, please use TRACE, DEBUG, INFO, WARN, ERROR, CRITICAL or OFF");
        }
        ExtractorLog()->set_level(found->level);
    }

    // A missing key gives an empty optional, which compares unequal to the text, so the flag is
    // then false.
    mTexturesAdditionalDefines = GetOptionalYamlValue<std::string>(settings, "textures") == "ADDITIONAL_DEFINES";
    mIncludeAutogen = GetYamlValueOr(settings, "include_autogen", false);
    mDialogPack = GetYamlValueOr(settings, "dialog_pack", false);
    mStrictDeclarations = GetYamlValueOr(settings, "strict_declarations", false);
    return true;
}

// Without a "ygx" key it succeeds and changes nothing, so "ygx_floats" has an effect only together
// with a version.
bool Companion::ReadYgxVersion(YAML::Node& settings) {
    const auto ygx = GetOptionalYamlValue<std::string>(settings, "ygx");
    if (!ygx) {
        return true;
    }
    const auto found = std::find_if(std::begin(kYgxNames), std::end(kYgxNames),
                                    [&](const YgxName& entry) { return *ygx == entry.name; });
    if (found == std::end(kYgxNames)) {
        KINDREL_LOG_ERROR("Invalid YGX version");
        return false;
    }
    mYgxVersion = found->version;
    // A name without a subversion, such as "Y3DEX2", leaves mYgxSubversion as it was.
    if (found->subversion) {
        mYgxSubversion = *found->subversion;
    }
    mYgxFloats = GetYamlValueOr(settings, "ygx_floats", false);
    return true;
}

// mSortOrder takes one of two shapes: a single word is stored as plain text, otherwise a list of
// types is stored.
void Companion::ReadSortOrder(YAML::Node& settings) {
    const YAML::Node sort = std::as_const(settings)["sort"];
    if (sort.IsDefined() && sort.IsScalar()) {
        mSortOrder = sort.as<std::string>();
        return;
    }
    std::vector<std::string> order =
        sort.IsDefined() && sort.IsSequence() ? sort.as<std::vector<std::string>>() : kDefaultSortOrder;
    // Completes the list so that each registered type has a place. With [VTX, GFX] given, the
    // types not named follow after GFX in the order mFactories yields them; types already listed
    // are not repeated.
    for (const auto& [type, factory] : mFactories) {
        if (std::find(order.begin(), order.end(), type) == order.end()) {
            order.push_back(type);
        }
    }
    mSortOrder = std::move(order);
}

// Outside directory mode this needs a cartridge, so it must run after BuildCartridge and before
// RunProcess resets mCartridge.
void Companion::LogBanner(YAML::Node& romEntry) {
    KINDREL_LOG_INFO("{}", kSeparatorLine);
    // Stays in force for the whole run; the line above is still printed in the plain pattern.
    ExtractorLogSetPattern(ExtractorRunLogPattern);
    KINDREL_LOG_INFO("Starting Kindrel...");
    if (mDirectoryMode != 0) {
        KINDREL_LOG_INFO("Mode: Directory");
        KINDREL_LOG_INFO("Directory: {}", MapText(romEntry, "folder", ""));
    } else {
        KINDREL_LOG_INFO("Game: {}", mGameTitle);
        KINDREL_LOG_INFO("CRC: {}", mCartridge->GetCRC());
        KINDREL_LOG_INFO("Version: {}", mCartridge->GetVersion());
        KINDREL_LOG_INFO("Country: [{}]", mCartridge->GetCountryCode());
        KINDREL_LOG_INFO("Hash: {}", mCartridge->GetHash());
        KINDREL_LOG_INFO("Assets: {}", mAssetPath);
    }
    KINDREL_LOG_INFO("{}", kSeparatorLine);
}

// Loads the yaml files of each metadata directory and stores them under the directory text as
// written in the config, not under the full path. A "metadata" value that is not a list of texts
// throws.
void Companion::ProcessTables(YAML::Node& romEntry) {
    const std::vector<std::string> directories = std::as_const(romEntry)["metadata"].as<std::vector<std::string>>();
    for (const auto& directory : directories) {
        std::vector<YAML::Node> nodes;
        CollectYamlFiles(mSourceDirectory / directory, nodes);
        mMetadataTables[directory] = std::move(nodes);
    }
    if (!mDebug) {
        return;
    }
    KINDREL_LOG_INFO("------ Metadata ouptut ------");
    // Guards front() against an empty list. The debug output covers the first directory only.
    if (!directories.empty()) {
        for (const auto& node : mMetadataTables[directories.front()]) {
            std::cout << node << std::endl;
            KINDREL_LOG_INFO("------------");
        }
    }
    KINDREL_LOG_INFO("------ Metadata end ------");
}

} // namespace QZ64
