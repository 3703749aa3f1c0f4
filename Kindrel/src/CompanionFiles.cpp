#include "Companion.h"

#include "utils/ExtractorLog.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace QZ64 {

namespace {

constexpr const char* kSeparatorLine = "------------------------------------------------";

// path relative to base, both in canonical form with missing parts allowed, without
// the extension, with '/' separators.
std::string RelativeStem(const std::filesystem::path& path, const std::filesystem::path& base) {
    std::filesystem::path relative =
        std::filesystem::weakly_canonical(path).lexically_relative(std::filesystem::weakly_canonical(base));
    return relative.replace_extension().generic_string();
}

// Logs a line in the plain pattern and goes back to the indented one.
template <typename... Args> void LogPlain(spdlog::format_string_t<Args...> format, Args&&... args) {
    ExtractorLogSetPattern(ExtractorLogPattern);
    KINDREL_LOG_INFO(format, std::forward<Args>(args)...);
    ExtractorLogSetPattern(ExtractorRunLogPattern);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

void Companion::ResetFileState() {
    mFileSegments.clear();
    mSegmentRanges.clear();
    mVramTranslation.reset();
    mDefaultAssetPath.clear();
    mFileOffset = 0;
    mFileSegment = 0;
    mCompressionType = 0;
    mExternalFiles.clear();
    mSubFiles.clear();
    mForce = false;
    mFileConfig = YAML::Node();
}

void Companion::ProcessFile(YAML::Node root, std::atomic<uint64_t>* progress) {
    mFileOffset = 0;
    mFileSegment = 0;
    mCompressionType = 0;

    std::string output = RelativeStem(mCurrentFile, mAssetPath);
    if (output.starts_with("../")) {
        output = RelativeStem(mCurrentFile, mCommonPath);
    }
    const YAML::Node config = root.IsMap() ? std::as_const(root)[":config"] : YAML::Node(YAML::NodeType::Undefined);
    if (config.IsDefined() && config.IsMap() && config["directory"].IsDefined()) {
        output = config["directory"].as<std::string>();
    }
    mCurrentOutputPath = output;

    ResetFileState();
    if (config.IsDefined()) {
        ParseCurrentFileConfig(config, progress);
    }

    if (!NodeHasChanges(mCurrentFile) && !mForce) {
        return;
    }

    LogPlain("{}", kSeparatorLine);
    ProcessParseFile(YAML::Clone(root), progress);

    if (mStageCallback) {
        mStageCallback(2);
    }
    if (progress != nullptr) {
        progress->store(0);
    }
    if (mTotal != nullptr) {
        uint64_t parsed = 0;
        for (const auto& [file, results] : mParseResults) {
            parsed += results.size();
        }
        mTotal->store(parsed);
    }
    ProcessExportFile();
}

void Companion::ProcessParseFile(YAML::Node root, std::atomic<uint64_t>* progress) {
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string key = it->first.as<std::string>();
        YAML::Node node = it->second;
        const YAML::Node& view = node;
        if (key.find(":config") != std::string::npos) {
            continue;
        }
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
            if (top == 0 || top >= 32) {
                node["offset"] = offset | (mFileSegment << 24);
            }
        }
        if (!mDefaultAssetPath.empty() && node.IsMap()) {
            node["path"] = mDefaultAssetPath;
        }

        const std::string name = (mCurrentOutputPath / key).generic_string();
        mNodeSegments.clear();
        if (auto result = ParseNode(node, name)) {
            mParseResults[mCurrentFile].push_back(std::move(*result));
        }
        LogPlain("{}", kSeparatorLine);
    }
}

std::optional<ParseResultData> Companion::ParseNode(YAML::Node& node, const std::string& name) {
    // A node that cannot be read fails alone: the error is logged and the file goes
    // on with its other nodes.
    try {
        const std::string type = ReadNodeTypeUpper(node);
        const YAML::Node& view = node;
        if (view["offset"].IsDefined()) {
            LogPlain("- [{}] Processing {} at 0x{:X}", type, name, view["offset"].as<uint32_t>());
        } else {
            LogPlain("- [{}] Processing {}", type, name);
        }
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
        const auto modded = mModding && impl.SupportsModding() ? mModdingMap.find(name) : mModdingMap.end();
        if (modded != mModdingMap.end()) {
            const std::filesystem::path file = std::filesystem::path(mModdingPath) / modded->second;
            if (std::filesystem::exists(file)) {
                std::vector<uint8_t> bytes = ReadWholeFile(file.string());
                mCurrentModdedFile = modded->second;
                data = impl.parse_modding(bytes, node);
                mCurrentModdedFile.clear();
            } else {
                KINDREL_LOG_ERROR("Modded asset {} not found", modded->second);
            }
        }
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
            return std::nullopt;
        }
        KINDREL_LOG_INFO("Processed {}", name);
        return ParseResultData { name, type, node, data };
    } catch (const std::exception& error) {
        KINDREL_LOG_ERROR("Exception parsing {}: {}", name, error.what());
        return std::nullopt;
    }
}

} // namespace QZ64
