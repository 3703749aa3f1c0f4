/*
 * Takes one asset description from yaml to exported results. ProcessFile makes a first pass that
 * enters the nodes in mAddressMap, then resets the per-file fields, reads the settings, parses a
 * freshly loaded copy into mParseResults and starts the export. ParseNode does the work for a
 * single node and serves both the walk over the file and RegisterAsset, which adds a node handed
 * in by a caller. These methods find their file through mCurrentFile and mCurrentOutputPath, so
 * both must describe the file at hand whenever one of them runs.
 */
#include "Companion.h"

#include "bytestream/LogText.h"
#include "factories/DisplayListOverrides.h"
#include "utils/Decompressor.h"
#include "utils/EntryPath.h"
#include "utils/ExtractorLog.h"
#include "utils/ModdingFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace QZ64 {

namespace {

constexpr const char* kSeparatorLine = "------------------------------------------------";

// path relative to base, both in canonical form with missing parts allowed, without
// the extension, with '/' separators.
std::string RelativeStem(const std::filesystem::path& path, const std::filesystem::path& base) {
    // Only the last extension goes: "code/a.b.yaml" under the base gives "code/a.b".
    std::filesystem::path relative =
        std::filesystem::weakly_canonical(path).lexically_relative(std::filesystem::weakly_canonical(base));
    return relative.replace_extension().generic_string();
}

// Logs a line in the plain pattern and goes back to the indented one. Patterns are
// compiled when set, so a line the log level drops sets none.
template <typename... Args> void LogPlain(spdlog::format_string_t<Args...> format, Args&&... args) {
    if (!ExtractorLog()->should_log(spdlog::level::info)) {
        return;
    }
    ExtractorLogSetPattern(ExtractorLogPattern);
    KINDREL_LOG_INFO(format, std::forward<Args>(args)...);
    ExtractorLogSetPattern(ExtractorRunLogPattern);
}

// A file that cannot be opened gives an empty vector instead of an error, since the iterator over
// the failed stream is at its end from the start.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only logs. The fall back to the ROM happens in ParseNode, where the data is still empty after
// the modded file was passed over.
void SkipModdedFile(const std::string& file, const std::string& name, const std::string& reason) {
    KINDREL_LOG_ERROR("Modded asset {} of {} is skipped: {}; it is read from the ROM", Bytestream::EscapeForLog(file),
                      Bytestream::EscapeForLog(name), Bytestream::EscapeForLog(reason));
}

// The bytes of the modded file that modding.yml names for the asset name; none, logged
// with the file's name, when it is missing or refused (outside the modding folder, not
// a regular file, too large).
std::optional<std::vector<uint8_t>> ReadModdedFile(const std::string& moddingPath, const std::string& file,
                                                   const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (ReadModdingFile(moddingPath, {}, file, bytes, reason)) {
        return bytes;
    }
    std::error_code error;
    // Decides only the wording of the log, as both branches lead to nullopt. The path test comes
    // first, so a name that leaves the folder is not looked up on disk, and the error_code form
    // keeps exists from throwing.
    if (EntryPathStaysInside(file) && !std::filesystem::exists(std::filesystem::path(moddingPath) / file, error)) {
        KINDREL_LOG_ERROR("Modded asset {} not found", Bytestream::EscapeForLog(file));
    } else {
        SkipModdedFile(file, name, reason);
    }
    return std::nullopt;
}

} // namespace

// Puts the per-file fields back to the values of a file without settings. ProcessFile calls it
// after the first pass and before the settings are read. mAddressMap, mParseResults, mCurrentFile
// and mCurrentOutputPath are left out on purpose, because the rest of the same ProcessFile call
// still needs them.
void Companion::ResetFileState() {
    mFileSegments.clear();
    mSegmentRanges.clear();
    mHeaderLines.clear();
    mPadCounter = 0;
    mVramTranslation.reset();
    mDefaultAssetPath.clear();
    mFileOffset = 0;
    mFileSegment = 0;
    mCompressionType = 0;
    mTables.clear();
    mExternalFiles.clear();
    mSubFiles.clear();
    mManualSegments.clear();
    mForce = false;
    // On by default, unlike the other flags here.
    mAutopads = true;
    mIndividualDataIncs = false;
    mFileConfig = YAML::Node();
    // This state is kept outside the object, so it needs its own call to start empty for each
    // file.
    GFXDOverride::ClearVtxOverlaps();
}

// Needed beside ResolveSegmentValue because that one takes a decimal such as 4096 for a name and
// would throw. A name in the file list still wins over its reading as a number, and a text that is
// neither one throws.
uint32_t Companion::ReadFirstPassOffset(const YAML::Node& offset) {
    const std::string text = offset.as<std::string>();
    // A decimal number that names no file-list entry is the number the parse reads.
    uint32_t number = 0;
    if (!mFileList.contains(text) && YAML::convert<uint32_t>::decode(offset, number)) {
        return number;
    }
    return ResolveSegmentValue(text);
}

// Writes the segment and the default path into the nodes of root in place, then stores those nodes
// under their final offsets. Since it runs before the settings are parsed, the entries already
// exist when external files and the file's own nodes are processed.
void Companion::MapFileAddresses(YAML::Node& root, const YAML::Node& config) {
    // The file's own default asset path: the one of the file processed before this
    // one is no business of these nodes.
    const YAML::Node path = GetYamlEntry(config, "path");
    const std::string defaultPath = path.IsDefined() ? path.as<std::string>() : std::string();
    // Creates the entry even when no node has an offset; ProcessExternalFile takes its presence as
    // the sign that the file has been handled.
    auto& addresses = mAddressMap[mCurrentFile];
    for (auto it = root.begin(); it != root.end(); ++it) {
        YAML::Node node = it->second;
        // Lookups go through the const view because operator[] on a non-const yaml node can
        // register the missing key.
        const YAML::Node& view = node;
        if (!view.IsMap() || !view["offset"].IsDefined()) {
            continue;
        }
        // A name that would leave the output folder is refused when the node is parsed.
        const auto path = JoinEntryPath(mCurrentOutputPath, it->first.as<std::string>());
        if (!path) {
            continue;
        }
        uint32_t offset = ReadFirstPassOffset(view["offset"]);
        const uint32_t top = offset >> 24;
        // A top byte of 1 to 31 means the offset already carries a segment. With mFileSegment 6,
        // 0x1000 becomes 0x06001000 and 0x05001000 stays.
        if (mFileSegment != 0 && (top == 0 || top >= 32)) {
            offset |= mFileSegment << 24;
            node["offset"] = offset;
        }
        if (!defaultPath.empty()) {
            node["path"] = defaultPath;
        }
        // Of two nodes with the same offset, the later one is kept.
        addresses[offset] = { node, *path };
    }
}

void Companion::ProcessFile(YAML::Node root, std::atomic<uint64_t>* progress) {
    // ResetFileState runs only after the first pass, so these three are cleared here; otherwise
    // the segment of the file before would be put into this file's addresses.
    mFileOffset = 0;
    mFileSegment = 0;
    mCompressionType = 0;

    std::string output = RelativeStem(mCurrentFile, mAssetPath);
    // The file is not below the asset directory, so its output path is taken from its place in the
    // common directory.
    if (output.starts_with("../")) {
        output = RelativeStem(mCurrentFile, mCommonPath);
    }
    const YAML::Node config = GetYamlEntry(root, ":config");
    if (const YAML::Node directory = GetYamlEntry(config, "directory"); directory.IsDefined()) {
        output = directory.as<std::string>();
        if (!EntryPathStaysInside(output)) {
            throw std::runtime_error("Output directory '" + output + "' of " + mCurrentFile +
                                     " leaves the output folder");
        }
    }
    // Must be final before MapFileAddresses, which joins the node names to it.
    mCurrentOutputPath = output;

    if (const YAML::Node segments = GetYamlEntry(config, "segments"); segments.IsSequence() && segments.size() > 0) {
        ReadFirstFileSegment(segments[0]);
        const YAML::Node noCompression = GetYamlEntry(config, "no_compression");
        bool off = false;
        // A value that does not decode as a boolean counts as not set and does not throw.
        if (noCompression.IsDefined() && YAML::convert<bool>::decode(noCompression, off) && off) {
            mCompressionType = 0;
        } else {
            mCompressionType = static_cast<uint32_t>(Decompressor::GetCompressionType(mRomData, mFileOffset));
        }
    }

    if (root.IsMap()) {
        MapFileAddresses(root, config);
    }

    // The parse walks a fresh copy: the address map keeps the nodes of the first pass.
    YAML::Node document = YAML::LoadFile(mCurrentFile);
    // Also drops the segment fields of the first pass; ParseCurrentFileConfig reads them again
    // from the reloaded document.
    ResetFileState();
    if (GetYamlEntry(document, ":config").IsDefined()) {
        ParseCurrentFileConfig(document[":config"], progress);
    }

    // Cannot be asked earlier, because mForce is known only once the settings are read. External
    // files have been dealt with by then, so an unchanged file still gets its dependencies
    // processed.
    if (!NodeHasChanges(mCurrentFile) && !mForce) {
        return;
    }

    LogPlain("{}", kSeparatorLine);
    // The parse writes offsets, paths and "vpath" into the nodes it walks; the deep copy keeps
    // those out of document.
    ProcessParseFile(YAML::Clone(document), progress);

    if (mStageCallback) {
        mStageCallback(2);
    }
    if (progress != nullptr) {
        progress->store(0);
    }
    if (mTotal != nullptr) {
        // Counts the results of all files held at this point, not just this one: files with 3 and
        // 5 results give a total of 8.
        uint64_t parsed = 0;
        for (const auto& [file, results] : mParseResults) {
            parsed += results.size();
        }
        mTotal->store(parsed);
    }
    ProcessExportFile();
}

// Without a stop callback the run goes on to its end.
void Companion::ThrowIfStopped() const {
    if (mStopRequested && mStopRequested()) {
        throw RunStopped();
    }
}

void Companion::ProcessParseFile(YAML::Node root, std::atomic<uint64_t>* progress) {
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Asked between nodes and outside ParseNode, whose catch would report a standard exception
        // as a parse error of that node.
        ThrowIfStopped();
        const std::string key = it->first.as<std::string>();
        YAML::Node node = it->second;
        const YAML::Node& view = node;
        if (key.find(":config") != std::string::npos) {
            continue;
        }
        // A dialog pack run passes over nodes of other kinds, and those without a known type,
        // without logging them or counting them as failed.
        if (mDialogPack) {
            const auto factory =
                view.IsMap() && view["type"].IsDefined() ? GetFactory(ReadNodeTypeUpper(node)) : std::nullopt;
            if (!factory || !(*factory)->BelongsToDialogPack()) {
                continue;
            }
        }
        SetStatusText("Parsing: " + key);

        if (mFileOffset != 0 && view.IsMap() && view["offset"].IsDefined()) {
            const uint32_t offset = view["offset"].as<uint32_t>();
            const uint32_t top = offset >> 24;
            // The reloaded nodes have plain offsets again, so the segment is put in a second time:
            // with segment 6, 0x2000 becomes 0x06002000.
            if (top == 0 || top >= 32) {
                node["offset"] = offset | (mFileSegment << 24);
            }
        }
        if (!mDefaultAssetPath.empty() && node.IsMap()) {
            node["path"] = mDefaultAssetPath;
        }

        const auto name = JoinEntryPath(mCurrentOutputPath, key);
        if (!name) {
            KINDREL_LOG_ERROR("Asset {} of {} would leave the output folder, skipping", key, mCurrentFile);
            mFailedAssets++;
            continue;
        }
        // Emptied for each node of the walk, so what one node collected does not reach the next.
        // RegisterAsset does not empty it.
        mNodeSegments.clear();
        if (auto result = ParseNode(node, *name)) {
            mParseResults[mCurrentFile].push_back(std::move(*result));
        }
        LogPlain("{}", kSeparatorLine);
    }
}

// Takes the data from a usable modded file first, else from the file named by "path" in directory
// mode, else from the ROM. A missing factory or exporter gives nullopt with a warning and leaves
// mFailedAssets alone.
std::optional<ParseResultData> Companion::ParseNode(YAML::Node& node, const std::string& name) {
    // A node whose reading throws stops the run, named in the error; one that its
    // factory answers without data is counted as failed and the file goes on.
    try {
        const std::string type = ReadNodeTypeUpper(node);
        if (const auto offset = FindYamlEntry(node, "offset")) {
            LogPlain("- [{}] Processing {} at 0x{:X}", type, name, ReadYamlNumber<uint32_t>(*offset));
        } else {
            LogPlain("- [{}] Processing {}", type, name);
        }
        // Set before the factory runs, so both parse and parse_modding get a node that holds its
        // output name.
        node["vpath"] = name;

        const auto factory = GetFactory(type);
        if (!factory) {
            KINDREL_LOG_WARN("No factory by the name '{}' found for '{}', skipping", type, name);
            return std::nullopt;
        }
        BaseFactory& impl = **factory;
        if (!GetExporter(impl) && !impl.ParseWithoutExporter()) {
            KINDREL_LOG_WARN("No exporter found for {}", name);
            return std::nullopt;
        }

        std::optional<std::shared_ptr<IParsedData>> data;
        // The end iterator stands for three cases at once: modding is off, the factory does not
        // support it, or the name is not listed.
        const auto modded = mModding && impl.SupportsModding() ? mModdingMap.find(name) : mModdingMap.end();
        if (modded != mModdingMap.end()) {
            // A modded file that is refused or that its factory cannot read costs that
            // asset its edit, not the run: the asset is read from the ROM.
            if (auto bytes = ReadModdedFile(mModdingPath, modded->second, name)) {
                mCurrentModdedFile = modded->second;
                try {
                    data = impl.parse_modding(*bytes, node);
                } catch (const std::exception& error) {
                    SkipModdedFile(modded->second, name, error.what());
                }
                // Reached after a standard exception too, since the inner catch swallows it, so
                // the name is set only while parse_modding runs.
                mCurrentModdedFile.clear();
            }
        }
        // Also taken when parse_modding answered without data.
        if (!data) {
            if (mDirectoryMode != 0) {
                std::vector<uint8_t> bytes = ReadWholeFile(GetRequiredYamlValue<std::string>(node, "path"));
                data = impl.parse(bytes, node);
            } else {
                data = impl.parse(mRomData, node);
            }
        }

        if (!data) {
            KINDREL_LOG_ERROR("Failed to process {}", name);
            mFailedAssets++;
            return std::nullopt;
        }
        KINDREL_LOG_INFO("Processed {}", name);
        return ParseResultData { name, type, node, data };
    } catch (const std::exception& error) {
        KINDREL_LOG_ERROR("Exception parsing {}: {}", name, error.what());
        throw std::runtime_error("Error parsing " + name + ": " + error.what());
    }
}

// Returns the entry even when the parse gave no data; nullopt means that the node has no offset or
// that its name was refused.
std::optional<AddressEntry> Companion::RegisterAsset(const std::string& name, YAML::Node& node) {
    const auto offset = FindYamlEntry(node, "offset");
    if (!offset) {
        return std::nullopt;
    }
    const auto path = JoinEntryPath(mCurrentOutputPath, name);
    if (!path) {
        KINDREL_LOG_ERROR("Asset {} of {} would leave the output folder, skipping", name, mCurrentFile);
        mFailedAssets++;
        return std::nullopt;
    }
    const AddressEntry entry { node, *path };
    // Entered before ParseNode runs, so the address is already known while the asset itself is
    // parsed. An earlier entry at the same offset is replaced.
    mAddressMap[mCurrentFile][ReadYamlNumber<uint32_t>(*offset)] = entry;

    // Cached lists were built before this node existed, so it has to be appended to them or they
    // would miss it. Lists that have not been built are left alone.
    if (const auto file = mNodeTypeCache.find(mCurrentFile); file != mNodeTypeCache.end()) {
        const std::string type = HasYamlEntry(node, "type") ? ReadNodeTypeUpper(node) : std::string();
        if (const auto lists = file->second.find(type); lists != file->second.end()) {
            if (lists->second.all) {
                lists->second.all->push_back(entry);
            }
            if (lists->second.withoutAutogen && !HasYamlEntry(node, "autogen")) {
                lists->second.withoutAutogen->push_back(entry);
            }
        }
    }

    if (auto result = ParseNode(node, *path)) {
        mParseResults[mCurrentFile].push_back(std::move(*result));
    }
    LogPlain("{}", kSeparatorLine);
    return entry;
}

} // namespace QZ64
