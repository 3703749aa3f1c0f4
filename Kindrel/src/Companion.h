#pragma once
// The extractor's driver: one object per extraction holds the ROM and its cartridge
// header, the run's configuration, the factory registry, the state of the asset
// description file being worked on, the parsed assets and the output writer.
// Factories, exporters and the byte layer reach the running driver through
// Companion::Instance, which the front end sets while the run lasts.
#include "Cartridge.h"
#include "RunStopped.h"
#include "factories/BaseFactory.h"
#include "utils/YamlValues.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

class BinaryWrapper;

enum class ArchiveType : uint32_t {
    None = 0,
    VRK = 1, // ".vrk", written by SWrapper (which this build cannot write)
    V2K = 2, // ".v2k", written by ZWrapper
};

// The display-list interface of the game.
enum class YgxVersion : uint32_t {
    Y3DB = 0,
    Y3D = 1,
    Y3DEX = 2,
    Y3DEXB = 3,
    Y3DEX2 = 4,
};

enum class YgxSubversion : uint32_t {
    None = 0,
    ZT64 = 1,
    WX64 = 3,
    JuV = 4,
    QZ64 = 5,
};

// One parsed asset of a file: its entry name (path inside the output), upper-case
// type, node, and what its factory made of it.
struct ParseResultData {
    std::string name;
    std::string type;
    YAML::Node node;
    std::optional<std::shared_ptr<IParsedData>> data;
};

// One block of Code or Header output: what an exporter wrote for one asset, with the
// place of the asset's bytes that orders the blocks and finds gaps between them.
struct ExportEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t alignment = 0;
    std::string text;
    std::optional<std::string> comment;
    std::optional<uint32_t> endOffset;
};

// The order of Code and Header output: a list of type names, or one mode text.
using SortOrder = std::variant<std::vector<std::string>, std::string>;

// An asset known at an address of a file: its node and its entry path.
using AddressEntry = std::pair<YAML::Node, std::string>;

// How a table of a file's ":config" treats its range in code output.
enum class TableMode : uint32_t {
    REFERENCE = 0,
    APPEND = 1,
};

// One entry of a file's ":config" "tables": the range is inclusive at both ends, in
// the address space of the file's "offset" values.
struct TableRange {
    std::string name;
    uint32_t start;
    uint32_t end;
    TableMode mode;
    int32_t indexSize;
};

// What an address of the current file turned out to be.
enum class AddressKind : uint32_t {
    Segmented = 0,
    RomOffset = 1, // a virtual address translated through the file's "virtual" setting
    Plain = 2,     // neither segmented nor virtual
    Virtual = 3,   // a virtual address the current file cannot translate
};

struct ResolvedAddress {
    uint32_t address;
    AddressKind kind;
};

// The run's filter of asset description files: not a directory, a path holding
// ".yaml" or ".yml" and neither "config.yml" nor "hashes.yaml".
bool IsAssetYamlFile(const std::filesystem::directory_entry& entry);

class Companion {
  public:
    static Companion* Instance;

    Companion(std::vector<uint8_t> rom, ArchiveType archiveType, bool debug, bool modding,
              const std::string& sourceDirectory, const std::string& destination);
    ~Companion();
    Companion(const Companion&) = delete;
    Companion& operator=(const Companion&) = delete;

    // --- Set by the front end before the run ---

    // The run then reads the ROM from this file (and hands it to the romhack fallback).
    void SetRomFilePath(const std::filesystem::path& path) { mRomFilePath = path; }
    // Receives the number of parsed assets; may be null.
    void SetTotalCounter(std::atomic<uint64_t>* total) { mTotal = total; }
    // The stage the run reports when it writes the archive; the progress and total
    // counters then count the entries written and the archive's entries.
    static constexpr int WritingArchiveStage = 4;

    // Called with 2 when a file's export begins and with WritingArchiveStage.
    void SetStageCallback(std::function<void(int)> callback) { mStageCallback = std::move(callback); }
    // Asked before each asset file, asset and sub-file and while the archive is
    // written; once it answers true the run throws RunStopped and writes no archive.
    void SetStopCheck(StopCheck stopRequested) { mStopRequested = std::move(stopRequested); }
    // A language-pack run: only the nodes of factories that belong to it are parsed.
    void SetDialogPack(bool dialogPack) { mDialogPack = dialogPack; }
    // How many workers the run decodes and deflates on (the asset table's slots ahead
    // of their parse, the archive's entries); 0, the default, for
    // PredecompressionThreads().
    void SetWorkerThreads(size_t threads) { mWorkerThreads = threads; }
    size_t WorkerThreads() const;
    // What the run is doing ("Parsing: ...", "Exporting: ...", "Writing archive to
    // disk..."); safe to read from another thread.
    std::string GetStatusText() const;

    // --- The run ---

    // Stores the mode and the write-output flag, sets the extractor's log level to
    // debug and its pattern to the plain one, registers the factories (a factory
    // registered before keeps its type name) and runs Process.
    void Init(ExportType type, std::atomic<uint64_t>* progress, bool writeOutput);
    // One extraction. Configuration problems end it with an error line; the errors
    // of malformed configuration and of parsing and export are thrown.
    void Process(std::atomic<uint64_t>* progress);

    // Stores the factory under the type name, replacing one stored earlier.
    void RegisterFactory(const std::string& type, std::shared_ptr<BaseFactory> factory);
    // The factory registered under exactly that (upper-case) name.
    std::optional<std::shared_ptr<BaseFactory>> GetFactory(const std::string& type);
    // The factory's exporter for the run's mode.
    std::optional<std::shared_ptr<BaseExporter>> GetExporter(BaseFactory& factory) const;

    // --- Change detection and the modding configuration ---

    // True when the asset file at path is to be processed: with modding on always;
    // otherwise when its text changed since the cache entry was made or the run's mode
    // has not extracted it since. Records the file's hash in the cache.
    bool NodeHasChanges(const std::string& path);
    // "kindrel.hash.yml" of the destination, or an empty cache when it is missing.
    void LoadHashCache();
    // "modding.yml" of the modding directory into the modding map; throws
    // "No modding config found, please run in export mode first" when it is missing.
    void LoadModdingConfig();

    // --- Directory scans ---

    // Loads every ".yaml" or ".yml" file below directory (depth first) into out.
    void CollectYamlFiles(const std::filesystem::path& directory, std::vector<YAML::Node>& out);
    // Every entry below the assets path and the common path, in path order.
    std::vector<std::filesystem::path> ScanAssetDirectory();

    // --- File processing ---

    // Prepares, checks for changes, parses and exports the current file.
    void ProcessFile(YAML::Node root, std::atomic<uint64_t>* progress);
    // Parses every asset node of the document into the current file's parse results.
    void ProcessParseFile(YAML::Node root, std::atomic<uint64_t>* progress);
    // Parses one node through the factory of its type.
    std::optional<ParseResultData> ParseNode(YAML::Node& node, const std::string& name);
    // Registers a node discovered while parsing under the entry name (below the
    // current output path) and parses it. Empty for a node without "offset" or a name
    // that would leave the output folder.
    std::optional<AddressEntry> RegisterAsset(const std::string& name, YAML::Node& node);
    // Reads the current file's ":config" block into the per-file state; external files
    // it names are processed first. Malformed forms throw std::runtime_error.
    void ParseCurrentFileConfig(YAML::Node config, std::atomic<uint64_t>* progress);
    // A segment value: a single decimal digit or "0x" followed by hexadecimal digits is
    // a number; anything else names an entry of the file list (std::out_of_range when
    // the list lacks it).
    uint32_t ResolveSegmentValue(const std::string& value);
    // Fills the file-list map from the "Files" map of the YAML file at path.
    void LoadFileList(const std::filesystem::path& path);
    // path made relative (lexically) to the source directory or to the destination,
    // with '/' separators.
    std::string RelativeToSource(const std::string& path) const;
    std::string RelativeToDestination(const std::string& path) const;
    // The current output path joined with an asset name, '/' separators. Throws
    // std::runtime_error for a name that is absolute or climbs out of the output folder.
    std::string MakeAssetPath(const std::string& name) const;

    // --- Addresses of the current file ---

    // Maps an address through the current file's "virtual" setting and segments.
    ResolvedAddress ResolveVirtualAddress(uint32_t address);
    uint32_t ResolveVirtualAddressValue(uint32_t address) { return ResolveVirtualAddress(address).address; }
    // The first table of the current file whose range holds offset.
    std::optional<TableRange> FindTableRange(uint32_t offset) const;
    // Records where a segment of the current file lies: {file offset, segment base}.
    void SetSegmentRange(uint32_t segment, uint32_t fileOffset, uint32_t segmentBase);

    // --- The asset registry ---

    // Declares an asset found inside another: it is registered and parsed at once
    // unless an asset of the same type is known at its address. The node is changed in
    // place ("offset", "autogen", "symbol", "path", "vpath"). Empty without "offset" or
    // "type", without a factory for the type, or when registration made nothing. Under
    // strict declarations an address nothing was declared at throws.
    std::optional<YAML::Node> AddAsset(YAML::Node node);
    // Declares an asset that starts a sub-file of the ROM (its "offset"), read with the
    // given compression (compressedSize is used only with compression type 5). The
    // current file's state is the sub-file's only for the declaration.
    std::optional<YAML::Node> AddSubFileAsset(YAML::Node node, const std::string& name, uint32_t compressionType,
                                              uint32_t compressedSize);
    // The asset at an address of the current file or, failing that, of its external files.
    std::optional<AddressEntry> GetNodeByAddr(uint32_t address);
    // The first parsed asset whose "offset" is exactly address (no translation), in the
    // current file, then its external files.
    std::optional<ParseResultData> GetParseDataByAddr(uint32_t address);
    // The first parsed asset with that "symbol": current file, external files, then
    // every file of the run.
    std::optional<ParseResultData> GetNodeBySymbol(const std::string& symbol);
    std::optional<ParseResultData> FindParseResultBySymbol(const std::string& file, const std::string& symbol);
    // The archive path of the asset at an address; a manual segment wins.
    std::optional<std::string> GetAssetPathByAddr(uint32_t address);
    // The same, but an asset found by address must have the expected (upper-case) type,
    // else std::runtime_error.
    std::optional<std::string> GetAssetPathByAddrChecked(uint32_t address, const std::string& type);
    // The current file's assets of a type, nodes marked "autogen" left out unless
    // includeAutogen. Built once and kept current as assets register; null when the
    // current file has no assets.
    std::vector<AddressEntry>* GetNodesByType(const std::string& type, bool includeAutogen);
    // True when the address's segment (1 to 31) has a range in the current file; the
    // address then becomes segment base + its low 24 bits.
    bool HasSegment(uint32_t& address);

    // --- Export ---

    // Queues an entry for the asset being exported; written under the current
    // output path. A later file of the same name replaces the earlier.
    void AddExtraFile(const std::string& name, std::vector<char> data);
    // An entry written after "version" at the end of the run, under its name as given.
    void AddOrderedExtraFile(const std::string& name, std::vector<char> data);
    // Exports the current file's parse results in the run's mode.
    void ProcessExportFile();
    // True once the run has completed its archive and moved it into place.
    bool WroteArchive() const { return mArchiveWritten; }
    // Assets the run left out after an error (each logged): nodes whose factory gave
    // no data, names that would leave the output folder, sub-files whose export failed.
    uint32_t GetFailedAssetCount() const { return mFailedAssets; }

    // --- What the byte layer reads ---

    // The ROM offset of a segment: per-node, then per-file, then configured segments.
    std::optional<uint32_t> FindSegment(uint8_t segment);
    // The current file's range of a segment: {base, extra}.
    std::optional<std::pair<uint32_t, uint32_t>> GetSegmentOffset(uint8_t segment);
    uint32_t GetCompressionType() { return mCompressionType; }
    std::optional<uint32_t> GetCompressedSize() { return mCompressedSize; }
    std::optional<std::pair<uint32_t, uint32_t>> GetVramTranslation() { return mVramTranslation; }
    bool IsDebug() { return mDebug; }
    ArchiveType GetArchiveType() const { return mArchiveType; }

    // --- The run's configuration, as read ---

    ExportType GetExportType() const { return mExportType; }
    bool IsWriteOutput() const { return mWriteOutput; }
    bool IsModding() const { return mModding; }
    bool IsDirectoryMode() const { return mDirectoryMode != 0; }
    bool IsDialogPack() const { return mDialogPack; }
    Q64::Cartridge* GetCartridge() const { return mCartridge.get(); }
    const std::string& GetGameTitle() const { return mGameTitle; }
    std::vector<uint8_t>& GetRomData() { return mRomData; }
    const std::string& GetAssetPath() const { return mAssetPath; }
    const std::string& GetCommonPath() const { return mCommonPath; }
    const std::string& GetOutputPath() const { return mOutputPath; }
    const std::string& GetModdingPath() const { return mModdingPath; }
    YgxVersion GetYgxVersion() const { return mYgxVersion; }
    YgxSubversion GetYgxSubversion() const { return mYgxSubversion; }
    bool IsYgxFloats() const { return mYgxFloats; }
    std::optional<uint32_t> GetPrimaryVirtualSegment() const { return mPrimaryVirtualSegment; }
    const std::string& GetDefaultShading() const { return mDefaultShading; }
    bool TexturesAsAdditionalDefines() const { return mTexturesAdditionalDefines; }
    bool IncludeAutogen() const { return mIncludeAutogen; }
    bool StrictDeclarations() const { return mStrictDeclarations; }
    const SortOrder& GetSortOrder() const { return mSortOrder; }
    const std::map<uint32_t, uint32_t>& GetConfigSegments() const { return mConfigSegments; }
    const std::map<std::string, std::vector<YAML::Node>>& GetMetadataTables() const { return mMetadataTables; }
    const std::unordered_map<std::string, std::string>& GetModdingMap() const { return mModdingMap; }
    // Names the modding file (relative to the modding directory) of an asset path.
    void SetModdingFile(const std::string& assetPath, const std::string& file) { mModdingMap[assetPath] = file; }
    // The current file's output location, '/' separators.
    std::string GetCurrentOutputPath() const { return mCurrentOutputPath.generic_string(); }
    const std::string& GetCurrentFile() const { return mCurrentFile; }
    // The edited file a factory's parse_modding is reading; empty otherwise.
    const std::string& GetCurrentModdedFile() const { return mCurrentModdedFile; }
    // The current file's ":config" node; undefined when the file has none.
    const YAML::Node& GetFileConfig() const { return mFileConfig; }
    // The SHA-1 of the asset file last given to the change test.
    const std::string& GetFileHash() const { return mFileHash; }
    // The current file's ":config" settings that shape its code and header output.
    const std::string& GetHeaderLines() const { return mHeaderLines; }
    bool IsAutopads() const { return mAutopads; }
    bool IsIndividualDataIncs() const { return mIndividualDataIncs; }
    const std::vector<std::string>& GetExternalFiles() const { return mExternalFiles; }
    const std::vector<std::string>& GetSubFiles() const { return mSubFiles; }

  private:
    // Throws RunStopped once the stop check answers true.
    void ThrowIfStopped() const;
    void RegisterFactories();
    // Fills the run's exporters from the registered factories.
    void FindRunExporters();
    void RunProcess();
    void ProcessTables(YAML::Node& rom);
    void BuildCartridge();
    // Reads the output names, interface settings, sort order, logging and flags of
    // the configuration block; false when the run is to end (logged).
    bool ReadRunSettings(YAML::Node& config);
    bool ReadYgxVersion(YAML::Node& config);
    void ReadSortOrder(YAML::Node& config);
    void LogBanner(YAML::Node& romEntry);
    void ResetFileState();
    // The first pass over a document: every asset node by its offset.
    void MapFileAddresses(YAML::Node& root, const YAML::Node& config);
    void ProcessExternalFile(const std::string& path, std::atomic<uint64_t>* progress);
    void ReadFileSegments(const YAML::Node& segments, const YAML::Node& config);
    // The first pair of ":config" "segments": the file segment and the file offset.
    void ReadFirstFileSegment(const YAML::Node& first);
    // A first-pass "offset": a number, or a file-list name.
    uint32_t ReadFirstPassOffset(const YAML::Node& offset);
    void ReadTables(const YAML::Node& tables);
    void ExportSubFiles(const std::filesystem::path& basePath);
    struct ParallelExportContext;
    void ParallelExportWorker(ParallelExportContext& context, size_t first, size_t last);
    // While it lives, AddExtraFile on this thread queues into files: the workers of the
    // parallel export write each asset's extra files beside it.
    struct WorkerExtraFiles {
        WorkerExtraFiles();
        ~WorkerExtraFiles();
        WorkerExtraFiles(const WorkerExtraFiles&) = delete;
        WorkerExtraFiles& operator=(const WorkerExtraFiles&) = delete;
        std::map<std::string, std::vector<char>> files;
    };
    // Takes the file's parsed assets, addresses and type lists out of the run (those of
    // external files stay) for the next DisposeReleasedData.
    void ReleaseFileData(const std::string& file);
    // Destroys what was released on a thread of its own (after the batch before it),
    // so that freeing a file's many small nodes overlaps the run's next step.
    void DisposeReleasedData();
    void WaitForDisposal();
    void ExportAsset(ParseResultData& result, BaseFactory& factory, BaseExporter& exporter);
    void WriteArchiveEntry(const std::string& name, std::vector<char> data);
    // Adds every queued extra file to the archive below directory and empties the queue.
    void WriteQueuedExtraFiles(const std::filesystem::path& directory);
    void FinishArchive();
    void WriteModdingConfig();
    // Header and Code output of the current file: one entry per exported asset, then
    // the assembled text; true when a file was written.
    void AddSourceEntry(const ParseResultData& result, BaseFactory& factory, std::string text,
                        const ExportResult& exportResult);
    bool WriteSourceOutput();
    std::vector<ExportEntry> CollectExportEntries();
    // The text between an entry ending at end and the next one at next: a warning
    // comment, a padding array or nothing.
    std::string DescribeGap(uint32_t end, uint32_t next, uint32_t alignment, bool& upperHex);
    void WriteIndividualInclude(const ExportEntry& entry, const std::string& text);
    void SetStatusText(std::string text);

    // ROM and cartridge
    std::vector<uint8_t> mRomData;
    std::optional<std::filesystem::path> mRomFilePath;
    std::shared_ptr<Q64::Cartridge> mCartridge;
    std::string mGameTitle;
    uint32_t mDirectoryMode = 0;

    // Run configuration
    ExportType mExportType = ExportType::Header;
    bool mWriteOutput = false;
    ArchiveType mArchiveType;
    bool mDebug;
    bool mModding;
    std::filesystem::path mSourceDirectory;
    std::filesystem::path mDestination;
    std::string mAssetPath;
    std::string mCommonPath;
    std::string mOutputPath;
    std::string mModdingPath;
    YgxVersion mYgxVersion = YgxVersion::Y3D;
    YgxSubversion mYgxSubversion = YgxSubversion::None;
    bool mYgxFloats = false;
    std::optional<uint32_t> mPrimaryVirtualSegment;
    std::string mDefaultShading;
    bool mTexturesAdditionalDefines = false;
    bool mStrictDeclarations = false;
    bool mIncludeAutogen = false;
    bool mDialogPack = false;
    SortOrder mSortOrder = std::vector<std::string>();
    std::map<uint32_t, uint32_t> mConfigSegments;
    std::map<std::string, std::vector<YAML::Node>> mMetadataTables;
    std::unordered_map<std::string, std::shared_ptr<BaseFactory>> mFactories;
    // Each factory's exporter for the run's mode, found once when the run starts: a
    // factory makes its exporters anew at each call. Emptied when a factory is
    // registered and when the run ends.
    std::unordered_map<const BaseFactory*, std::shared_ptr<BaseExporter>> mRunExporters;
    YAML::Node mHashCache;
    std::unordered_map<std::string, std::string> mModdingMap;

    // The asset description file being worked on
    std::string mCurrentFile;
    std::filesystem::path mCurrentOutputPath;
    std::string mCurrentModdedFile;
    uint32_t mFileSegment = 0;
    uint32_t mFileOffset = 0;
    uint32_t mCompressionType = 0;
    std::optional<std::pair<uint32_t, uint32_t>> mVramTranslation;
    std::optional<uint32_t> mCompressedSize;
    std::map<uint32_t, uint32_t> mFileSegments;
    std::map<uint32_t, uint32_t> mNodeSegments;
    std::map<std::string, std::map<uint32_t, std::pair<uint32_t, uint32_t>>> mSegmentRanges;
    std::vector<std::string> mSubFiles;
    std::vector<std::string> mExternalFiles;
    std::string mDefaultAssetPath;
    bool mForce = false;
    bool mAutopads = true;
    bool mIndividualDataIncs = false;
    std::string mHeaderLines;
    int32_t mPadCounter = 0;
    std::vector<TableRange> mTables;
    std::map<uint32_t, std::string> mManualSegments;
    YAML::Node mFileConfig;
    std::string mFileHash;

    // Name to ROM offset, from the run's file list.
    std::unordered_map<std::string, uint32_t> mFileList;
    // Each file's "virtual" setting: {virtual start, ROM offset}.
    std::map<std::string, std::pair<uint32_t, uint32_t>> mVirtualMap;

    // Known assets by file and address, in address order.
    std::map<std::string, std::map<uint32_t, AddressEntry>> mAddressMap;
    // GetNodesByType's lists of a file and type; absent until asked for.
    struct NodeTypeLists {
        std::optional<std::vector<AddressEntry>> all;
        std::optional<std::vector<AddressEntry>> withoutAutogen;
    };
    std::map<std::string, std::map<std::string, NodeTypeLists>> mNodeTypeCache;
    // Parsed assets, by file
    std::map<std::string, std::vector<ParseResultData>> mParseResults;
    struct ReleasedFile {
        decltype(mParseResults)::node_type results;
        decltype(mAddressMap)::node_type addresses;
        decltype(mNodeTypeCache)::node_type typeLists;
    };
    std::vector<ReleasedFile> mReleased;
    std::future<void> mDisposal;
    // Code and Header output of a file, by type name; emptied after each file.
    std::map<std::string, std::map<std::string, std::vector<ExportEntry>>> mExportEntries;
    std::set<std::string> mProcessedFiles;
    std::set<std::string> mRunExternalFiles;

    // Output
    // Set while a Binary run writes; destroyed without Close when the run fails.
    std::unique_ptr<BinaryWrapper> mArchive;
    std::map<std::string, std::vector<char>> mExtraFiles;
    std::vector<std::pair<std::string, std::vector<char>>> mOrderedExtraFiles;
    mutable std::mutex mStatusMutex;
    std::string mStatusText;
    std::atomic<uint64_t>* mProgress = nullptr;
    std::atomic<uint64_t>* mTotal = nullptr;
    std::function<void(int)> mStageCallback;
    StopCheck mStopRequested;
    size_t mWorkerThreads = 0;
    // The "version" entry, prepared before the asset files and written at the end.
    std::vector<char> mVersionEntry;
    bool mArchiveWritten = false;
    // Counted from the extraction thread and the parallel export's workers.
    std::atomic<uint32_t> mFailedAssets = 0;
};

} // namespace QZ64
