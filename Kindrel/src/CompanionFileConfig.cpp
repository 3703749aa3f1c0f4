/*
 * Reads the settings section of one yaml description into the fields that the node parse uses, and
 * pulls in the descriptions it depends on. ParseCurrentFileConfig sends external files through
 * ProcessExternalFile, which runs ProcessFile again for the nested file with the same shared
 * fields. Because that nested run resets those fields, external files come first and the file's
 * own segments, tables and options after them. Segment values may be numbers or names from the
 * list that LoadFileList fills.
 */
#include "Companion.h"

#include "utils/Decompressor.h"
#include "utils/EntryPath.h"
#include "utils/ExtractorLog.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace QZ64 {

namespace {

const char* const kExternalFilesSyntax =
    "Incorrect yaml syntax for external files.\n\nThe yaml expects:\n:config:\n  external_files:\n  - "
    "<external_files>\n\ne.g.:\nexternal_files:\n  - actors/actor1.yaml";
const char* const kManualSegmentsSyntax =
    "Incorrect yaml syntax for manual segments.\n\nThe yaml expects:\n:config:\n  manual_segments:\n  - [<addr>, "
    "<replacement>]\n\nLike so:\nmanual_segments:\n  - [0x05000000, \"textures/other_textures/texture_6447C4\"]";
const char* const kSegmentsSyntax =
    "Incorrect yaml syntax for segments.\n\nThe yaml expects:\n:config:\n  segments:\n  - [<segment>, "
    "<file_offset>] or - [<segment>, <file_name>] \n\nLike so:\nsegments:\n  - [0x06, 0x821D10] or [0x06, "
    "object_jya_obj";

// The sequence test comes first because a yaml map also has a size, and a map with two keys must
// not pass as a pair.
bool IsPair(const YAML::Node& item) {
    return item.IsSequence() && item.size() == 2;
}

// The relative form of path against base, both weakly canonical, '/' separators.
std::string CanonicalRelative(const std::filesystem::path& path, const std::filesystem::path& base) {
    // Canonical forms resolve links and ".." where the path exists and accept a missing tail, so
    // two spellings of one place compare alike.
    return std::filesystem::weakly_canonical(path)
        .lexically_relative(std::filesystem::weakly_canonical(base))
        .generic_string();
}

// lexically_relative answers with an empty path when no relative form exists, for instance between
// different roots, so empty counts as outside. A folder such as "..data" is inside, since only
// ".." alone or a leading "../" matches.
bool LiesOutside(const std::string& relative) {
    return relative.empty() || relative == ".." || relative.starts_with("../");
}

} // namespace

// Tries a single digit, then 0x-prefixed hex, then a name of the file list. A decimal of two or
// more digits, such as "16", is therefore looked up as a name and throws std::out_of_range when
// the list has none.
uint32_t Companion::ResolveSegmentValue(const std::string& value) {
    if (value.size() == 1 && std::isdigit(static_cast<unsigned char>(value[0]))) {
        return static_cast<uint32_t>(value[0] - '0');
    }
    // The minimum of three characters keeps a bare "0x" out of the hex branch: all_of holds for an
    // empty range, and stoull would then throw on an empty text.
    const bool hexPrefix = value.size() >= 3 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    if (hexPrefix && std::all_of(value.begin() + 2, value.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
        const unsigned long long number = std::stoull(value.substr(2), nullptr, 16);
        // stoull works with 64 bits, so "0x100000000" parses without complaint and would be cut to
        // 0 by the cast.
        if (number > UINT32_MAX) {
            throw std::out_of_range("Segment value " + value + " does not fit in 32 bits");
        }
        return static_cast<uint32_t>(number);
    }
    const auto found = mFileList.find(value);
    if (found == mFileList.end()) {
        throw std::out_of_range("invalid unordered_map<K, T> key");
    }
    return found->second;
}

// Adds to the entries already held, and a repeated name takes the later value. A list without a
// "Files" map adds nothing and raises no error.
void Companion::LoadFileList(const std::filesystem::path& path) {
    const YAML::Node list = YAML::LoadFile(path.string());
    const YAML::Node files = list["Files"];
    if (!files.IsDefined() || !files.IsMap()) {
        return;
    }
    for (const auto& entry : files) {
        mFileList[entry.first.as<std::string>()] = entry.second.as<uint32_t>();
    }
}

void Companion::ParseCurrentFileConfig(YAML::Node config, std::atomic<uint64_t>* progress) {
    mFileConfig = config;
    const YAML::Node& view = config;
    if (!view.IsMap()) {
        return;
    }

    // Has to run ahead of the other settings: processing an external file ends up in
    // ResetFileState, which would wipe segments, tables or header lines read before it.
    if (const YAML::Node external = GetYamlEntry(view, "external_files");
        external.IsSequence() && external.size() > 0) {
        for (const auto& item : external) {
            if (!item.IsScalar()) {
                KINDREL_LOG_INFO("External File size {}", item.size());
                throw std::runtime_error(kExternalFilesSyntax);
            }
            // The generic form matches the way RunProcess builds mCurrentFile, so both give the
            // same key in mProcessedFiles and mAddressMap.
            ProcessExternalFile((mSourceDirectory / item.as<std::string>()).generic_string(), progress);
        }
    }

    if (GetYamlEntry(view, "directory").IsDefined()) {
        const std::string directory = GetYamlEntry(view, "directory").as<std::string>();
        if (!EntryPathStaysInside(directory)) {
            throw std::runtime_error("Output directory '" + directory + "' of " + mCurrentFile +
                                     " leaves the output folder");
        }
        mCurrentOutputPath = directory;
    }

    if (const YAML::Node manual = GetYamlEntry(view, "manual_segments"); manual.IsSequence() && manual.size() > 0) {
        for (const auto& item : manual) {
            if (!IsPair(item)) {
                throw std::runtime_error(kManualSegmentsSyntax);
            }
            // A repeated address keeps the last replacement.
            mManualSegments[item[0].as<uint32_t>()] = item[1].as<std::string>();
        }
    }

    if (const YAML::Node segments = GetYamlEntry(view, "segments"); segments.IsDefined()) {
        ReadFileSegments(segments, view);
    }

    if (const YAML::Node virtualStart = GetYamlEntry(view, "virtual"); virtualStart.IsDefined()) {
        // Keyed by file and not cleared by ResetFileState, so the entries of earlier files remain.
        mVirtualMap[mCurrentFile] = { virtualStart[0].as<uint32_t>(), virtualStart[1].as<uint32_t>() };
    }

    if (const YAML::Node header = GetYamlEntry(view, "header"); header.IsDefined() && header.IsMap()) {
        // Only header and code exports take lines from the section; for other export types key
        // stays null and mHeaderLines is not extended.
        const char* key = mExportType == ExportType::Header ? "header"
                          : mExportType == ExportType::Code ? "code"
                                                            : nullptr;
        if (key != nullptr) {
            if (const YAML::Node lines = GetYamlEntry(header, key); lines.IsSequence()) {
                for (const auto& line : lines) {
                    mHeaderLines += line.as<std::string>() + "\n";
                }
            }
        }
    }

    if (const YAML::Node tables = GetYamlEntry(view, "tables"); tables.IsDefined()) {
        ReadTables(tables);
    }

    if (GetYamlEntry(view, "vram").IsDefined()) {
        YAML::Node vram = GetYamlEntry(view, "vram");
        mVramTranslation = std::make_pair(GetRequiredYamlValue<uint32_t>(vram, "addr"),
                                          GetRequiredYamlValue<uint32_t>(vram, "offset"));
    }

    // These fallbacks equal the values set in ResetFileState, so a missing key and a missing
    // section give the same result. Change both places together.
    mAutopads = GetYamlValueOr(config, "autopads", true);
    mForce = GetYamlValueOr(config, "force", false);
    mIndividualDataIncs = GetYamlValueOr(config, "individual_data_incs", false);
    mDefaultAssetPath = GetYamlValueOr(config, "path", "");
}

void Companion::ProcessExternalFile(const std::string& path, std::atomic<uint64_t>* progress) {
    // Recorded before savedExternal is taken, so the path is still in the list after the restore,
    // although the nested run clears mExternalFiles.
    mExternalFiles.push_back(path);

    // Only description files of the asset directory, or of the common path when the
    // run has one, may be read this way.
    const std::string inAssets = CanonicalRelative(path, mAssetPath);
    // Without a common path the empty text counts as outside, which leaves the asset directory as
    // the only place allowed.
    const std::string inCommon = mCommonPath.empty() ? std::string() : CanonicalRelative(path, mCommonPath);
    if ((LiesOutside(inAssets) && LiesOutside(inCommon)) || inAssets.empty()) {
        throw std::runtime_error("External File " + path + " Not In Asset Directory " + mAssetPath);
    }

    // MapFileAddresses creates the entry before the file's own external files are read, so two
    // files that name each other stop here instead of recursing without end.
    if (mAddressMap.contains(path)) {
        KINDREL_LOG_INFO("Skipping external file {} as it has already been processed", path);
        return;
    }
    KINDREL_LOG_INFO("Dependency on external file {}. Now processing {}", path, path);

    // The nested ProcessFile overwrites these four fields, while the caller goes on with its own
    // file afterwards.
    const std::string savedFile = mCurrentFile;
    const std::filesystem::path savedOutput = mCurrentOutputPath;
    const std::vector<std::string> savedExternal = mExternalFiles;
    const std::string savedAssetPath = mDefaultAssetPath;

    mCurrentFile = path;
    // An inAssets of "actors/actor1.yaml" gives "actors/actor1".
    mCurrentOutputPath = std::filesystem::path(inAssets).replace_extension().generic_string();
    const YAML::Node document = YAML::LoadFile(path);
    if (!mProcessedFiles.contains(path)) {
        ProcessFile(document, progress);
        if (mWriteOutput) {
            mProcessedFiles.insert(path);
        }
    }
    KINDREL_LOG_INFO("Finishing processing of file: {}", savedFile);

    mCurrentFile = savedFile;
    mCurrentOutputPath = savedOutput;
    mExternalFiles = savedExternal;
    mDefaultAssetPath = savedAssetPath;
    // Header lines of the nested file must not end up in the caller's output; the caller reads its
    // own later.
    mHeaderLines.clear();
}

void Companion::ReadFileSegments(const YAML::Node& segments, const YAML::Node& config) {
    if (!segments.IsSequence() || segments.size() == 0) {
        return;
    }
    // Sets mFileOffset, which the compression check on the next line needs to know where in the
    // ROM to look.
    ReadFirstFileSegment(segments[0]);
    mCompressionType = static_cast<uint32_t>(Decompressor::GetCompressionType(mRomData, mFileOffset));
    if (GetYamlEntry(config, "no_compression").IsDefined()) {
        mCompressionType = 0;
    }
    // Starts at the first pair again, so the file's own segment is in the map too: [0x06,
    // 0x821D10] stores 0x821D10 under 6.
    for (const auto& item : segments) {
        if (!IsPair(item)) {
            throw std::runtime_error(kSegmentsSyntax);
        }
        mFileSegments[item[0].as<uint32_t>()] = ResolveSegmentValue(item[1].as<std::string>());
    }
}

// Shared by the first pass in ProcessFile and by ReadFileSegments, which needs it again because
// ResetFileState clears both fields in between.
void Companion::ReadFirstFileSegment(const YAML::Node& first) {
    if (!IsPair(first)) {
        throw std::runtime_error(kSegmentsSyntax);
    }
    mFileSegment = first[0].as<uint32_t>();
    mFileOffset = ResolveSegmentValue(first[1].as<std::string>());
}

void Companion::ReadTables(const YAML::Node& tables) {
    if (!tables.IsMap()) {
        return;
    }
    for (const auto& entry : tables) {
        const std::string name = entry.first.as<std::string>();
        YAML::Node table = entry.second;
        const YAML::Node range = GetYamlEntry(table, "range");
        if (!range.IsSequence() || range.size() < 2) {
            throw std::runtime_error("Table " + name + " needs a range of two numbers: range: [<start>, <end>]");
        }
        uint32_t start = range[0].as<uint32_t>();
        uint32_t end = range[1].as<uint32_t>();
        // With segment 6 a start of 0x1000 becomes 0x06001000. The numbers must be plain offsets
        // or already carry this segment, as OR would blend two different segment numbers.
        if (mFileSegment != 0) {
            start |= mFileSegment << 24;
            end |= mFileSegment << 24;
        }
        // The comparison is exact, so any mode other than "REFERENCE" counts as APPEND.
        const TableMode mode =
            GetYamlValueOr(table, "mode", "APPEND") == "REFERENCE" ? TableMode::REFERENCE : TableMode::APPEND;
        mTables.push_back({ name, start, end, mode, GetYamlValueOr<int32_t>(table, "index_size", -1) });
    }
}

} // namespace QZ64
