// The asset table's parse: read the table, decode its compressed slots ahead, then
// hand every slot to the driver under its kind's type and its symbol.
#include "factories/qz64/QZAssetFactory.h"

#include "Companion.h"
#include "factories/qz64/AssetNames.h"
#include "factories/qz64/AssetTableWalk.h"
#include "factories/qz64/BaselineData.h"
#include "factories/qz64/GameConfigHandOff.h"
#include "factories/qz64/LanguagePack.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/Sha1.h"
#include "utils/YamlValues.h"

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace QZ64 {

namespace {

constexpr uint64_t kVanillaRomSize = 0x1000000;
// The tFlag value of a slot without data; parse never hands such a slot to the driver and reports
// its id as removed unless the node drops it.
constexpr uint16_t kEmptySlot = 4;

// What the table node says about slots: renumbered ids, dropped slots, symbols.
struct SlotNaming {
    bool hasSymbolMap = false;
    // Keyed by the slot number in the table, whereas names below is keyed by the id after
    // renumbering.
    YAML::Node symbolMap;
    // Holds only the slots that get another id; IdOf gives every other slot its own number.
    std::map<uint32_t, uint32_t> ids;
    // Slots whose entry under "ids" is null. They are neither extracted nor listed as removed.
    std::set<uint32_t> dropped;
    std::map<uint32_t, std::string> names;

    uint32_t IdOf(uint32_t slot) const {
        const auto found = ids.find(slot);
        return found != ids.end() ? found->second : slot;
    }
};

SlotNaming ReadSlotNaming(YAML::Node& node, const Companion& driver) {
    SlotNaming naming;
    naming.symbolMap = GetYamlEntry(node, "symbol_map");
    naming.hasSymbolMap = naming.symbolMap.IsDefined();
    const YAML::Node ids = GetYamlEntry(node, "ids");
    if (ids.IsDefined()) {
        for (const auto& pair : ids) {
            const uint32_t slot = pair.first.as<uint32_t>();
            if (pair.second.IsNull()) {
                naming.dropped.insert(slot);
            } else {
                naming.ids[slot] = pair.second.as<uint32_t>();
            }
        }
    }
    const YAML::Node names = GetYamlEntry(node, "names");
    if (names.IsDefined()) {
        const YAML::Node file =
            YAML::LoadFile((std::filesystem::path(driver.GetAssetPath()) / names.as<std::string>()).string());
        // Only the file's asset table nodes count. Both of their sections go into one map, so a
        // name in region_names replaces one for the same id from symbol_map.
        for (const auto& top : file) {
            const YAML::Node type = top.second["type"];
            if (!type.IsDefined() || type.as<std::string>() != "QZ64:ASSET_TABLE") {
                continue;
            }
            for (const char* key : { "symbol_map", "region_names" }) {
                for (const auto& pair : top.second[key]) {
                    naming.names[pair.first.as<uint32_t>()] = pair.second.as<std::string>();
                }
            }
        }
    }
    return naming;
}

// The node's own symbol_map comes first, then the names file, then a symbol generated from kind
// and id. With slot 12 renumbered to 40, the first lookup uses "12" and the other two use 40.
std::string SymbolOf(const SlotNaming& naming, uint32_t slot, uint32_t id, uint32_t kind) {
    const std::string key = std::to_string(slot);
    // The flag keeps the lookup away from an undefined node when the table has no symbol_map.
    if (naming.hasSymbolMap && naming.symbolMap[key].IsDefined()) {
        return naming.symbolMap[key].as<std::string>();
    }
    const auto named = naming.names.find(id);
    if (named != naming.names.end()) {
        return named->second;
    }
    return AssetNames::SlotSymbol(AssetKindNames[kind].folder, AssetKindNames[kind].word, id);
}

// The slot's kind, decoding its data only when the mode alone does not decide.
uint32_t ClassifySlot(const QZAssetTableEntry& entry, std::vector<uint8_t>& rom, uint32_t romOffset, uint32_t size) {
    if (!AssetModeNeedsData(entry.mode)) {
        return ClassifyAssetSlot(entry.mode, nullptr, 0);
    }
    if (entry.compFlag == 0) {
        // Uncompressed data is inspected in place in the ROM buffer. The caller must have checked
        // that romOffset + size lies inside it.
        return ClassifyAssetSlot(entry.mode, rom.data() + romOffset, size);
    }
    const auto decoded = Decompressor::Decode(rom, romOffset, CompressionType::QZZIP, size, false);
    return ClassifyAssetSlot(entry.mode, decoded->data, decoded->size);
}

// Compares slots of an oversized ROM with the recorded hashes of the original game and keeps the
// tallies for the log.
struct HashSkip {
    uint64_t hits = 0;
    uint64_t misses = 0;

    // True when the slot's bytes are still the game's.
    bool Unchanged(const std::vector<uint8_t>& image, uint32_t slot, uint64_t romOffset, uint64_t size) {
        const std::string baseline = GetBaselineAssetHash(slot);
        // Without a recorded hash, or with a range past the image's end, the slot is treated as
        // changed but counted neither as hit nor as miss.
        if (baseline.empty() || romOffset + size > image.size()) {
            return false;
        }
        if (sha1::HashHex(image.data() + romOffset, size) != baseline) {
            misses++;
            return false;
        }
        hits++;
        if (hits % 500 == 0) {
            KINDREL_LOG_WARN("Romhack hash-skip progress: {} hits, {} misses so far", hits, misses);
        }
        return true;
    }
};

} // namespace

// Runs in a fixed order: naming, table entries, decoding ahead, one pass over the slots, then
// removed ids, aliases and language assets. The later steps work on the paths that the slot pass
// has filled in.
std::optional<std::shared_ptr<IParsedData>> QZAssetFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    Companion& driver = *Companion::Instance;
    const DataChunk table = Decompressor::AutoDecode(node, buffer);
    const uint32_t tableOffset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const SlotNaming naming = ReadSlotNaming(node, driver);

    WriteLanguagePack(node);
    const bool languagePack = driver.IsDialogPack();
    const std::string region = languagePack ? ReadLangInfoRegion() : std::string();
    // With no cartridge the ROM counts as not Japanese.
    const bool japanese =
        driver.GetCartridge() != nullptr && driver.GetCartridge()->GetCountry() == Q64::CountryCode::JP;
    if (buffer.size() > kVanillaRomSize) {
        node["no_export"] = true;
    }

    auto data = std::make_shared<QZAssetData>();
    data->entries = ReadAssetTableEntries(table.data, table.size);
    const uint32_t count = static_cast<uint32_t>(data->entries.size());
    // Entry offsets count from the end of the table, not from the ROM's start. A table at 0x1000
    // with 100 entries puts the data at 0x1000 + 8 + 800 = 0x1328, so an entry offset of 0x40
    // means ROM 0x1368.
    const uint32_t dataStart = tableOffset + 8 + 8 * count;
    std::vector<uint32_t> offsets;
    for (const QZAssetTableEntry& entry : data->entries) {
        offsets.push_back(entry.offset);
    }
    const AssetSlotIndex slots(offsets, dataStart, buffer.size());
    // Stray entries are only reported here; the loops below do not test for them.
    if (slots.StrayCount() != 0) {
        for (const QZAssetTableEntry& entry : data->entries) {
            if (slots.IsStray(entry.index)) {
                KINDREL_LOG_WARN("  stray table entry {} at offset 0x{:X}", entry.index, entry.offset);
            }
        }
    }

    std::vector<PredecompressJob> jobs;
    // The last entry is left out of both slot loops. Writing the test as i + 1 < count also covers
    // an empty table, where count - 1 would wrap.
    for (uint32_t i = 0; i + 1 < count; i++) {
        const QZAssetTableEntry& entry = data->entries[i];
        const uint32_t size = slots.SlotLength(entry.offset);
        // Added in 64 bits so that the bounds test below cannot wrap.
        const uint64_t romOffset = static_cast<uint64_t>(entry.offset) + dataStart;
        if (entry.tFlag != kEmptySlot && entry.compFlag != 0 && size != 0 && romOffset + size <= buffer.size()) {
            jobs.push_back({ static_cast<uint32_t>(romOffset), size });
        }
    }
    // A thread count set on the factory takes precedence over the driver's; 0 means that none was
    // set.
    const size_t threads = mThreads != 0 ? mThreads : driver.WorkerThreads();
    KINDREL_LOG_INFO("Pre-decompressing {} assets using {} threads", jobs.size(), threads);
    // The decoded data is not used here. ClassifySlot later asks Decompressor for the same offset,
    // type and size.
    RunPredecompression(jobs, threads, [&buffer](const PredecompressJob& job) {
        Decompressor::Decode(buffer, job.romOffset, CompressionType::QZZIP, job.size, false);
    });
    KINDREL_LOG_INFO("Pre-decompression complete");

    const std::vector<uint8_t>& image = driver.GetRomData();
    // Decides whether slots are compared with the original game's hashes; a ROM of normal size has
    // all its slots extracted.
    const bool oversized = image.size() > kVanillaRomSize;
    HashSkip hashSkip;
    uint64_t failures = 0;
    for (uint32_t i = 0; i + 1 < count; i++) {
        const QZAssetTableEntry& entry = data->entries[i];
        const uint32_t romOffset = entry.offset + dataStart;
        // The try block lies inside the loop, so a slot that throws is logged and counted while
        // the others still go through.
        try {
            const uint32_t size = slots.SlotLength(entry.offset);
            // These slots are passed over without a message and get no path.
            if (entry.tFlag == kEmptySlot || naming.dropped.contains(i) || size == 0) {
                continue;
            }
            if (static_cast<uint64_t>(romOffset) + size > buffer.size()) {
                KINDREL_LOG_ERROR("Asset {} offset 0x{:X} + size 0x{:X} = 0x{:X} exceeds ROM buffer 0x{:X}", i,
                                  romOffset, size, static_cast<uint64_t>(romOffset) + size, buffer.size());
                continue;
            }
            // Done before the slot is classified, so an unchanged slot needs no decoding. It gets
            // no path either, which leaves it out of the exported manifest.
            if (oversized && hashSkip.Unchanged(image, i, romOffset, size)) {
                continue;
            }
            const uint32_t kind = ClassifySlot(entry, buffer, romOffset, size);
            // A language pack takes text kinds and a few extra slots, whose numbers depend on
            // whether the ROM is Japanese.
            if (languagePack && !IsTextAssetKind(kind) && !IsLanguagePackExtraSlot(i, japanese)) {
                continue;
            }
            // Kinds whose factory is not built in are skipped like a failed slot.
            if (!driver.GetFactory(AssetKindNames[kind].type)) {
                // Caught at the end of this same iteration, before the slot's path is recorded, so
                // the manifest does not name an asset that nothing can parse.
                throw std::runtime_error(std::string("no factory for ") + AssetKindNames[kind].type);
            }
            const uint32_t id = naming.IdOf(i);
            std::string symbol = SymbolOf(naming, i, id, kind);
            if (languagePack) {
                symbol = AssetNames::LanguageSymbol(region, symbol);
            }
            // Stored under the renumbered id; if two slots are given the same id, the later one's
            // symbol stays.
            data->assetPaths[id] = symbol;
            // Numbers go in as the text the library would write for them.
            YAML::Node slot;
            slot["offset"] = std::to_string(romOffset);
            slot["symbol"] = symbol;
            slot["type"] = AssetKindNames[kind].type;
            if (kind == kAssetKindModel) {
                // This is the slot number in the table, not the renumbered id used for the path.
                slot["asset_id"] = std::to_string(i);
            }
            // A stored slot ends where the next one starts, not at the ROM's end.
            if (entry.compFlag == 0) {
                slot["size"] = std::to_string(size);
            }
            const uint32_t compression =
                static_cast<uint32_t>(entry.compFlag != 0 ? CompressionType::QZZIP : CompressionType::None);
            driver.AddSubFileAsset(slot, symbol, compression, size);
        } catch (const std::exception& error) {
            failures++;
            KINDREL_LOG_ERROR("[QZAssetFactory] skipping slot {} (compFlag={} tFlag={} mode={} offset=0x{:X}): {}", i,
                              entry.compFlag, entry.tFlag, entry.mode, romOffset, error.what());
        }
    }
    if (oversized) {
        KINDREL_LOG_WARN("Romhack hash-skip: {} slots matched v1.0 baseline (skipped), {} differed (extracted), {} "
                         "failed",
                         hashSkip.hits, hashSkip.misses, failures);
    } else if (failures != 0) {
        KINDREL_LOG_WARN("[QZAssetFactory] {} slot(s) failed to parse and were skipped", failures);
    }

    // Goes over all entries, the last one included, and lists empty slots under their renumbered
    // ids; slots that the node drops are left out.
    for (const QZAssetTableEntry& entry : data->entries) {
        if (entry.tFlag == kEmptySlot && !naming.dropped.contains(entry.index)) {
            data->removedIds.push_back(naming.IdOf(entry.index));
        }
    }
    const YAML::Node aliases = GetYamlEntry(node, "aliases");
    if (aliases.IsDefined()) {
        // Each alias maps a new id to an existing one: 900: 12 gives id 900 the path of id 12. An
        // alias whose target has no path is ignored, and one may point to an alias listed before
        // it.
        for (const auto& pair : aliases) {
            const auto target = data->assetPaths.find(pair.second.as<uint32_t>());
            if (target != data->assetPaths.end()) {
                const std::string path = target->second;
                data->assetPaths[pair.first.as<uint32_t>()] = path;
            }
        }
    }
    // Added after the aliases, so an alias cannot refer to an id that only the language assets
    // bring in.
    if (languagePack) {
        AddLanguageAssets(data->assetPaths);
    }
    HandOffGameConfig(buffer);
    return data;
}

void QZAssetFactory::ApplyConfig(YAML::Node& config, Q64::Cartridge* cartridge) {
    ApplyLanguagePackConfig(config, cartridge);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> QZAssetFactory::GetExporter() {
    return {
        { ExportType::Code, std::make_shared<QZAssetCodeExporter>() },
        { ExportType::Header, std::make_shared<QZAssetHeaderExporter>() },
        { ExportType::Binary, std::make_shared<QZAssetBinaryExporter>() },
    };
}

} // namespace QZ64
