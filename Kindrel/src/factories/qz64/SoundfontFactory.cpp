/*
 * Finds a bank file in the ROM image, walks it into records and copies the sample area those
 * records point into. parse asks LocateSoundfontCtl for the place, which tests the expected offset
 * first and scans the whole ROM only when that test fails. The sample area is taken to have moved
 * by the same distance as the bank file, and its size comes from the wave tables, so the walk must
 * precede the copy. parse_modding is the other way in and hands the edited files to
 * ImportSoundfontModding.
 */
#include "factories/qz64/SoundfontFactory.h"

#include "Companion.h"
#include "bytestream/ByteFields.h"
#include "factories/qz64/SoundfontBinaryExporter.h"
#include "factories/qz64/SoundfontCtl.h"
#include "factories/qz64/SoundfontModdingExporter.h"
#include "factories/qz64/SoundfontModdingImport.h"
#include "factories/qz64/SoundfontRebuild.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

#include <stdexcept>

namespace QZ64 {

namespace {

constexpr uint16_t kBankFileRevision = 0x4231;
constexpr uint32_t kMaxBanks = 16;
constexpr uint32_t kCandidateStep = 8;

} // namespace

bool IsPlausibleBankFile(const uint8_t* bytes, size_t length) {
    // Eight bytes cover the revision, the bank count and the first list entry read below.
    if (length < 8 || Bytestream::LoadBigEndian<uint16_t>(bytes) != kBankFileRevision) {
        return false;
    }
    const uint32_t banks = Bytestream::LoadBigEndian<uint16_t>(bytes + 2);
    if (banks < 1 || banks > kMaxBanks) {
        return false;
    }
    const uint32_t first = Bytestream::LoadBigEndian<uint32_t>(bytes + 4);
    // The list starts at byte 4 with four bytes per bank, so with 3 banks a first offset below 16
    // would point into the list itself; 0 is an empty entry and passes.
    if (first != 0 && (first < 4 * banks + 4 || first >= length)) {
        return false;
    }
    // The walk reports a bad structure by throwing, which here only means that these bytes are no
    // bank file.
    try {
        return SoundfontSampleEnd(WalkSoundfontCtl(bytes, length)) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<uint32_t> FindSoundfontCtlCandidates(const std::vector<uint8_t>& rom, uint32_t size) {
    std::vector<uint32_t> candidates;
    for (uint64_t at = 0; at + 8 <= rom.size(); at += kCandidateStep) {
        // Comparing two bytes first spares offsets without the revision the full walk. The length
        // is cut to what is left of the ROM.
        if (rom[at] == 0x42 && rom[at + 1] == 0x31 &&
            IsPlausibleBankFile(rom.data() + at, std::min<uint64_t>(rom.size() - at, size))) {
            candidates.push_back(static_cast<uint32_t>(at));
        }
    }
    return candidates;
}

uint32_t LocateSoundfontCtl(const std::vector<uint8_t>& rom, uint32_t vanillaOffset, uint32_t size) {
    if (static_cast<uint64_t>(vanillaOffset) + size <= rom.size() &&
        IsPlausibleBankFile(rom.data() + vanillaOffset, size)) {
        return vanillaOffset;
    }
    const std::vector<uint32_t> candidates = FindSoundfontCtlCandidates(rom, size);
    if (candidates.empty()) {
        KINDREL_LOG_ERROR("SoundfontCtl: no valid ALBankFile found anywhere in ROM (vanilla ctl@0x{:X} size=0x{:X})",
                          vanillaOffset, size);
        throw std::runtime_error("SoundfontCtl: soundfont ctl not found in ROM");
    }
    const auto distance = [vanillaOffset](uint32_t candidate) {
        return candidate >= vanillaOffset ? candidate - vanillaOffset : vanillaOffset - candidate;
    };
    uint32_t chosen = candidates.front();
    for (uint32_t candidate : candidates) {
        // Candidates ascend, so the strict comparison keeps the lower of two equally near ones.
        if (distance(candidate) < distance(chosen)) {
            chosen = candidate;
        }
    }
    KINDREL_LOG_WARN(
        "SoundfontCtl: ctl not at vanilla offset 0x{:X}; relocated to 0x{:X} (delta 0x{:X}, {} candidates)",
        vanillaOffset, chosen, chosen - vanillaOffset, candidates.size());
    return chosen;
}

std::optional<std::shared_ptr<IParsedData>> SoundfontFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const uint32_t vanilla = GetRequiredYamlValue<uint32_t>(node, "offset");
    const uint32_t size = GetRequiredYamlValue<uint32_t>(node, "size");
    const uint32_t tblVanilla = GetRequiredYamlValue<uint32_t>(node, "tbl_offset");

    const uint32_t ctl = LocateSoundfontCtl(buffer, vanilla, size);
    // Unsigned arithmetic wraps, so a shift downwards works as well: vanilla 0x1000, ctl 0x800 and
    // tblVanilla 0x5000 give 0x4800.
    const uint32_t tbl = tblVanilla + ctl - vanilla;
    if (buffer.size() < static_cast<uint64_t>(ctl) + size) {
        throw std::runtime_error("SoundfontFactory: ctl exceeds ROM size");
    }
    auto data = std::make_shared<SoundfontData>(ParseSoundfontCtl(buffer.data() + ctl, size));
    const uint64_t sampleEnd = SoundfontSampleEnd(*data);
    if (sampleEnd == 0) {
        throw std::runtime_error("SoundfontFactory: ctl referenced no wavetables");
    }
    // Rounded up to a multiple of 16, so an end of 0x1234 copies 0x1240 bytes.
    const uint64_t tblSize = (sampleEnd + 15) / 16 * 16;
    if (buffer.size() < tbl + tblSize) {
        throw std::runtime_error("SoundfontFactory: computed tbl size exceeds ROM bounds");
    }
    data->tbl.assign(buffer.begin() + tbl, buffer.begin() + static_cast<ptrdiff_t>(tbl + tblSize));
    VerifySoundfont(*data, ctl);
    KINDREL_LOG_INFO("Soundfont ctl@0x{:X}: tbl@0x{:X} size 0x{:X}", ctl, tbl, tblSize);
    return data;
}

std::optional<std::shared_ptr<IParsedData>> SoundfontFactory::parse_modding(std::vector<uint8_t>& buffer, YAML::Node&) {
    std::filesystem::path directory;
    if (Companion::Instance != nullptr) {
        directory =
            std::filesystem::path(Companion::Instance->GetModdingPath()) / Companion::Instance->GetCurrentOutputPath();
    }
    return ImportSoundfontModding(buffer, directory);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> SoundfontFactory::GetExporter() {
    return {
        { ExportType::Binary, std::make_shared<SoundfontBinaryExporter>() },
        { ExportType::Modding, std::make_shared<SoundfontModdingExporter>() },
    };
}

} // namespace QZ64
