#pragma once
// "QZ64:ASSET_TABLE": the game's compressed asset table. Each slot is classified by
// its run of the table (the mode counter) and, where needed, its first bytes, named,
// and handed to the driver as a sub-file asset of its kind's type. Compressed slots
// are decompressed ahead on worker threads; a romhack's unchanged slots are skipped
// by their SHA-1; a language-pack run keeps only the text slots. The parse keeps the
// map from asset id to archive name that the asset-id manifest carries, and hands a
// romhack's game-config blob to the driver as "aGameConfig".
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace QZ64 {

struct QZAssetTableEntry {
    uint32_t offset;   // relative to the data start
    uint16_t compFlag; // non-zero: one of the game's zip blocks
    uint16_t tFlag;    // 4: an empty slot
    uint32_t mode;     // the run of the table the entry belongs to
    uint32_t index;
};

class QZAssetData : public IParsedData {
  public:
    std::vector<QZAssetTableEntry> entries;
    std::unordered_map<uint32_t, std::string> assetPaths; // asset id -> the slot's symbol
    std::vector<uint32_t> removedIds;                     // ids of empty slots, in table order
};

// What a slot holds: 0 animation, 1 blob, 2 demo, 3 dialog, 4 model, 5 sprite, 6 map,
// 7 music, 8 the villain's question, 9 quiz question.
struct AssetKind {
    const char* type;        // the driver's type name
    std::string_view folder; // below "assets/" (AssetNames.h)
    std::string_view word;   // ends default symbols
};
extern const std::array<AssetKind, 10> AssetKindNames;
inline constexpr uint32_t kAssetKindBlob = 1;
inline constexpr uint32_t kAssetKindDemo = 2;
inline constexpr uint32_t kAssetKindDialog = 3;
inline constexpr uint32_t kAssetKindModel = 4;
bool IsTextAssetKind(uint32_t kind);

// The n entries of a table (its bytes from the table's offset: u32 n, u32, then per
// entry u32 offset, u16 compFlag, u16 tFlag), with their modes and indexes.
// std::runtime_error for a table of no entries or one cut short.
std::vector<QZAssetTableEntry> ReadAssetTableEntries(const uint8_t* table, size_t size);

// The kind of a slot of mode mode whose data are size bytes at data (data may be null
// where the mode alone decides).
uint32_t ClassifyAssetSlot(uint32_t mode, const uint8_t* data, size_t size);
// Whether the mode alone decides the kind.
bool AssetModeNeedsData(uint32_t mode);

// One compressed slot to decode ahead.
struct PredecompressJob {
    uint32_t romOffset;
    uint32_t size;
};
// Runs decode for every job on threads workers, each over one consecutive range of
// ceil(jobs / threads) jobs; whatever a job throws is dropped. Returns the number of
// threads started.
size_t RunPredecompression(const std::vector<PredecompressJob>& jobs, size_t threads,
                           const std::function<void(const PredecompressJob&)>& decode);
// max(1, hardware threads - 1).
size_t PredecompressionThreads();

// The asset-id manifest: an "OBLB" entry listing each asset id with its archive path
// (the manifest's directory and the slot's symbol), then each removed id with an
// empty path.
class QZAssetBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The table as C data, one entry a line; returns the table's end in the ROM.
class QZAssetCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The archive declaration in a run that writes an archive, else an extern.
class QZAssetHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class QZAssetFactory : public BaseFactory {
  public:
    // threads: how many workers decompress ahead; 0 for the driver's WorkerThreads().
    explicit QZAssetFactory(size_t threads = 0) : mThreads(threads) {}

    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool ParseWithoutExporter() override { return true; }
    bool BelongsToDialogPack() override { return true; }
    void ApplyConfig(YAML::Node& config, Q64::Cartridge* cartridge) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;

  private:
    size_t mThreads;
};

} // namespace QZ64
