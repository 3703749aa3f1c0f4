/*
 * Registers assets that parsers discover and finds known ones by address, symbol or type. AddAsset
 * resolves a node's offset, looks for an entry there through GetNodeByAddr and registers a new one
 * only if none of the same type exists. AddSubFileAsset runs the same path with the per-file state
 * switched to the sub-file. The lookups start at mCurrentFile and may then widen to
 * mExternalFiles, so their answers depend on which file is current.
 */
#include "Companion.h"

#include "utils/Decompressor.h"
#include "utils/EntryPath.h"
#include "utils/ExtractorLog.h"
#include "utils/HexFormat.h"
#include "utils/SegmentAddress.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace QZ64 {

namespace {

std::string UpperType(const YAML::Node& node) {
    // A node without a type gives an empty string, which then matches no real type name. The node
    // is const, so testing for the key does not add it.
    std::string type = node.IsMap() && node["type"].IsDefined() ? node["type"].as<std::string>() : std::string();
    for (char& c : type) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return type;
}

// "QZ64:MODEL" gives "model", "TEXTURE" gives "texture".
std::string SymbolKind(const std::string& type) {
    const size_t colon = type.find(':');
    std::string kind = colon == std::string::npos ? type : type.substr(colon + 1);
    for (char& c : kind) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kind;
}

bool HasData(const ParseResultData& result) {
    return result.data.has_value();
}

} // namespace

// Returns the node already known at the address if the type agrees, else the newly registered one.
// Gives nothing when offset or type is absent, when no factory handles the type, or when
// registration fails.
std::optional<YAML::Node> Companion::AddAsset(YAML::Node node) {
    const auto given = FindYamlEntry(node, "offset");
    if (!given || !HasYamlEntry(node, "type")) {
        return std::nullopt;
    }
    const uint32_t offset = ResolveVirtualAddressValue(ReadYamlNumber<uint32_t>(*given));
    // Copies of a YAML::Node share their data, so this write and those below also reach the
    // caller's node. From here on the node holds the resolved address, not the one given.
    node["offset"] = std::to_string(offset);
    const std::string type = ReadNodeTypeUpper(node);
    std::string symbol = GetYamlValueOr(node, "symbol", "");

    // A found entry of another type is logged and the new asset still goes on to registration.
    // Strict mode throws only when nothing at all is known at the address.
    if (const auto found = GetNodeByAddr(offset)) {
        const std::string foundType = UpperType(found->first);
        if (foundType == type) {
            return found->first;
        }
        KINDREL_LOG_ERROR("Asset clash detected {} vs {} at 0x{:X}", type, foundType, offset);
    } else if (mStrictDeclarations) {
        throw std::runtime_error("AddAsset: undeclared " + type + " at " + FormatHex(offset) + " (symbol: " + symbol +
                                 ") in " + mCurrentFile + " \u2014 YAML declarations incomplete");
    }

    if (!GetFactory(type)) {
        return std::nullopt;
    }

    // Builds a name from file, segment, kind and address. In "levels/cave.yml", a "QZ64:MODEL" at
    // 0x06000040 becomes "cave_seg6_model_" plus the hex text of 0x40; an address without a
    // segment leaves out the "seg6_" part.
    if (symbol.empty()) {
        const std::string kind = SymbolKind(type);
        if (Decompressor::IsSegmented(offset)) {
            symbol = "seg" + std::to_string(SegmentOf(offset)) + "_" + kind + "_" + FormatHex(WithoutSegment(offset));
        } else {
            symbol = kind + "_" + FormatHex(offset);
        }
        symbol = std::filesystem::path(mCurrentFile).stem().string() + "_" + symbol;
    }
    // Applies to given symbols as well as built ones, so no registered symbol from here holds a
    // colon.
    std::replace(symbol.begin(), symbol.end(), ':', '_');

    // GetNodesByType tests only whether this key exists, so its value does not matter there.
    node["autogen"] = "true";
    node["symbol"] = symbol;
    if (!mDefaultAssetPath.empty()) {
        node["path"] = mDefaultAssetPath;
    }

    const auto registered = RegisterAsset(symbol, node);
    if (!registered) {
        return std::nullopt;
    }
    node["vpath"] = registered->second;
    return registered->first;
}

// Treats data inside a ROM block as a file of its own: name becomes the current file, and the
// asset sits at offset 0 of it. A name already parsed or processed is skipped with a warning,
// while one that leaves the output folder also counts as failed.
std::optional<YAML::Node> Companion::AddSubFileAsset(YAML::Node node, const std::string& name, uint32_t compressionType,
                                                     uint32_t compressedSize) {
    const auto given = FindYamlEntry(node, "offset");
    const auto type = FindYamlEntry(node, "type");
    if (!given || given->IsNull() || !type || type->IsNull()) {
        return std::nullopt;
    }
    if (mParseResults.contains(name) || mProcessedFiles.contains(name)) {
        KINDREL_LOG_WARN("File with name {} already exists, skipping..", name);
        return std::nullopt;
    }
    // The sub-file's name becomes a folder of the output.
    if (!EntryPathStaysInside(name)) {
        KINDREL_LOG_ERROR("Sub-file {} of {} would leave the output folder, skipping", name, mCurrentFile);
        mFailedAssets++;
        return std::nullopt;
    }

    // Must be read before the next line, since the entry belongs to the same node whose offset is
    // then overwritten with 0.
    const uint32_t romOffset = ReadYamlNumber<uint32_t>(*given);
    node["offset"] = "0";

    const std::string savedFile = mCurrentFile;
    const auto savedVram = mVramTranslation;
    const uint32_t savedCompression = mCompressionType;
    const auto savedCompressedSize = mCompressedSize;
    // Puts back the four fields that describe the current file. Both the normal return and the
    // catch block call it, so the parent file's parsing continues with its own state even after a
    // throw.
    auto restore = [&] {
        mCurrentFile = savedFile;
        mVramTranslation = savedVram;
        mCompressionType = savedCompression;
        mCompressedSize = savedCompressedSize;
    };

    // Added before parsing, so the sub-file stays in the list that ExportSubFiles walks even if
    // AddAsset throws or returns nothing.
    mSubFiles.push_back(name);
    SetStatusText("Parsing: " + name);
    if (mProgress != nullptr) {
        mProgress->fetch_add(1);
    }

    mCurrentFile = name;
    mVramTranslation = std::make_pair(0u, romOffset);
    mCompressionType = compressionType;
    // For other compression types the parent's size stays in place.
    if (compressionType == static_cast<uint32_t>(CompressionType::QZZIP)) {
        mCompressedSize = compressedSize;
    }
    try {
        auto result = AddAsset(node);
        restore();
        return result;
    } catch (...) {
        restore();
        throw;
    }
}

// Tries ever looser matches and returns the first: the resolved address, its ROM form, another
// segment's name for the same byte, then the external files. If the current file has no address
// table, it returns nothing without trying the external files.
std::optional<AddressEntry> Companion::GetNodeByAddr(uint32_t address) {
    const auto file = mAddressMap.find(mCurrentFile);
    if (file == mAddressMap.end()) {
        return std::nullopt;
    }
    const auto& addresses = file->second;
    const ResolvedAddress resolved = ResolveVirtualAddress(address);
    if (const auto found = addresses.find(resolved.address); found != addresses.end()) {
        return found->second;
    }

    // HasSegment changes its argument, so a copy is used and address keeps its value.
    if (uint32_t inRom = address; HasSegment(inRom)) {
        if (const auto found = addresses.find(inRom); found != addresses.end()) {
            return found->second;
        }
    }

    // Two segmented addresses may name the same ROM byte.
    if (resolved.kind == AddressKind::Segmented && mVirtualMap.contains(mCurrentFile)) {
        if (const auto segmentStart = FindSegment(static_cast<uint8_t>(SegmentOf(resolved.address)))) {
            const uint32_t romByte = WithoutSegment(resolved.address) + *segmentStart;
            // With segment 6 starting at 0x1000 and segment 7 at 0x1200, 0x06000240 and 0x07000040
            // both name byte 0x1240. This walks the whole table, so it comes after the direct
            // lookups.
            for (const auto& [key, entry] : addresses) {
                if (key == resolved.address || !IsSegmentAddress(key)) {
                    continue;
                }
                const auto keyStart = FindSegment(static_cast<uint8_t>(SegmentOf(key)));
                if (keyStart && WithoutSegment(key) + *keyStart == romByte) {
                    return entry;
                }
            }
        }
    }

    for (const std::string& external : mExternalFiles) {
        const auto other = mAddressMap.find(external);
        if (other == mAddressMap.end()) {
            KINDREL_LOG_WARN("GetNodeByAddr: External File {} Not Found.", external);
            continue;
        }
        if (const auto found = other->second.find(resolved.address); found != other->second.end()) {
            return found->second;
        }
        // The current file had no mapping, so the external file's own is tried. If that file
        // starts at 0x80200000, address 0x80200010 is looked up as 0x80000010.
        if (resolved.kind == AddressKind::Virtual) {
            const auto mapping = mVirtualMap.find(external);
            if (mapping != mVirtualMap.end() && mapping->second.first <= resolved.address) {
                const uint32_t inFile = (resolved.address - mapping->second.first) | 0x80000000;
                if (const auto found = other->second.find(inFile); found != other->second.end()) {
                    return found->second;
                }
            }
        }
    }
    return std::nullopt;
}

// Compares address with the stored offsets as they stand, without resolving it, so callers must
// pass the form that the node holds. Results without data, or with an offset that does not decode
// as a number, are passed over.
std::optional<ParseResultData> Companion::GetParseDataByAddr(uint32_t address) {
    // Assets parsed without an "offset" have no address to match.
    auto matches = [address](const ParseResultData& result) {
        const YAML::Node& node = result.node;
        uint32_t offset = 0;
        return HasData(result) && node.IsMap() && node["offset"].IsDefined() &&
               YAML::convert<uint32_t>::decode(node["offset"], offset) && offset == address;
    };
    if (const auto results = mParseResults.find(mCurrentFile); results != mParseResults.end()) {
        const auto found = std::find_if(results->second.begin(), results->second.end(), matches);
        if (found != results->second.end()) {
            return *found;
        }
    }
    for (const std::string& external : mExternalFiles) {
        const auto results = mParseResults.find(external);
        if (results == mParseResults.end()) {
            KINDREL_LOG_INFO("GetParseDataByAddr: External File {} Not Found.", external);
            continue;
        }
        const auto found = std::find_if(results->second.begin(), results->second.end(), matches);
        if (found != results->second.end()) {
            return *found;
        }
    }
    return std::nullopt;
}

std::optional<ParseResultData> Companion::FindParseResultBySymbol(const std::string& file, const std::string& symbol) {
    const auto results = mParseResults.find(file);
    if (results == mParseResults.end()) {
        return std::nullopt;
    }
    for (const ParseResultData& result : results->second) {
        const YAML::Node& node = result.node;
        if (HasData(result) && node.IsMap() && node["symbol"].IsDefined() &&
            node["symbol"].as<std::string>() == symbol) {
            return result;
        }
    }
    return std::nullopt;
}

// Searches the current file, then the external files in order, then all parse results. When
// several files use one symbol, the nearest in that order wins.
std::optional<ParseResultData> Companion::GetNodeBySymbol(const std::string& symbol) {
    if (auto found = FindParseResultBySymbol(mCurrentFile, symbol)) {
        return found;
    }
    for (const std::string& external : mExternalFiles) {
        if (auto found = FindParseResultBySymbol(external, symbol)) {
            return found;
        }
    }
    for (const auto& [file, results] : mParseResults) {
        if (auto found = FindParseResultBySymbol(file, symbol)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Companion::GetAssetPathByAddr(uint32_t address) {
    if (const auto manual = mManualSegments.find(address); manual != mManualSegments.end()) {
        return manual->second;
    }
    if (const auto entry = GetNodeByAddr(address)) {
        return entry->second;
    }
    return std::nullopt;
}

// Manual segments are keyed by the raw address and win over the table; they carry no type, so the
// check is skipped for them. The type must be given in upper case, because the found one is
// upper-cased before comparing.
std::optional<std::string> Companion::GetAssetPathByAddrChecked(uint32_t address, const std::string& type) {
    if (const auto manual = mManualSegments.find(address); manual != mManualSegments.end()) {
        return manual->second;
    }
    const auto entry = GetNodeByAddr(address);
    if (!entry) {
        return std::nullopt;
    }
    const std::string found = UpperType(entry->first);
    if (found != type) {
        throw std::runtime_error("Requested node type does not match with the target node type at " +
                                 FormatHex(address) + " Found: " + found + " Expected: " + type);
    }
    return entry->second;
}

// Null means the current file has no address table; an empty list means no node matched. The
// pointer leads into mNodeTypeCache and dies with that file's cache entry.
std::vector<AddressEntry>* Companion::GetNodesByType(const std::string& type, bool includeAutogen) {
    const auto file = mAddressMap.find(mCurrentFile);
    if (file == mAddressMap.end()) {
        return nullptr;
    }
    NodeTypeLists& lists = mNodeTypeCache[mCurrentFile][type];
    auto& list = includeAutogen ? lists.all : lists.withoutAutogen;
    // The list is optional so that a built but empty one is told apart from one not yet built and
    // is not scanned for again. The two variants, with and without autogen nodes, are filled
    // separately on first request.
    if (!list) {
        list.emplace();
        for (const auto& [address, entry] : file->second) {
            const YAML::Node& node = entry.first;
            if (UpperType(node) != type || (!includeAutogen && node["autogen"].IsDefined())) {
                continue;
            }
            list->push_back(entry);
        }
    }
    return &*list;
}

} // namespace QZ64
