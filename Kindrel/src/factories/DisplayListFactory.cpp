/*
 * Reads a display list from big-endian ROM data into words, and registers the sub-lists, light
 * blocks and vertex arrays it refers to as assets on the way. Registering a sub-list walks it
 * inside the current walk, so a per-thread record limits the depth and the total commands read.
 * Vertex loads that fall inside a known array are filed as overlaps, which the binary exporter
 * later looks up to write an array hash and an offset. The words themselves are kept as read;
 * rewriting references is left to the exporter.
 */
#include "factories/DisplayListFactory.h"

#include "Companion.h"
#include "factories/DisplayListExporters.h"
#include "factories/DisplayListOverrides.h"
#include "factories/OpcodeTables.h"
#include "factories/VtxFactory.h"
#include "streams/BinaryReader.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/SegmentAddress.h"

#include <filesystem>

namespace QZ64 {

namespace {

// Whether a memory move loads a light block.
bool MovesLight(uint32_t w0) {
    bool light = false;
    // The dialect decides where the block's index is found. A dialect without a case, such as
    // Y3DEXB, throws, which ends the parse at its first memory move.
    switch (Companion::Instance->GetYgxVersion()) {
        case YgxVersion::Y3D:
        case YgxVersion::Y3DEX:
            light = ((w0 >> 16) & 0xFF) == GfxOpcode("G_MV_L1");
            break;
        case YgxVersion::Y3DEX2:
            break;
        default:
            throw std::runtime_error("Unsupported YGX version");
    }
    return light || ((w0 & 0xFF) == GfxOpcode("G_MV_LIGHT") && ((w0 >> 8) & 0x1F) == 9);
}

// These bit fields must match those in ListWriter::Vertices, or the arrays registered here would
// differ in length from the loads written to the archive.
uint32_t VertexCount(uint32_t w0) {
    switch (Companion::Instance->GetYgxVersion()) {
        case YgxVersion::Y3DEX:
        case YgxVersion::Y3DEXB:
            return (w0 >> 10) & 0x3F;
        case YgxVersion::Y3DEX2:
            return (w0 >> 12) & 0xFF;
        default:
            return (w0 >> 4) & 0xFFF;
    }
}

// The walks in progress on this thread: a sub-list is walked inside the list that
// calls it, so the nesting is held to kMaxDisplayListNesting, and all the lists one
// outermost walk reaches read at most kMaxDisplayListCommandsPerWalk commands
// together (lists that start inside one another would otherwise each read the rest).
struct NestedWalks {
    size_t depth = 0;
    uint64_t commandsRead = 0;
};
// One record per thread, so lists parsed on different threads do not use up each other's limits.
thread_local NestedWalks nestedWalks;

class NestedWalk {
  public:
    // Only the outermost walk resets the command count; nested walks go on adding to it. The
    // destructor restores the depth on every exit, exceptions included.
    NestedWalk() {
        if (nestedWalks.depth++ == 0) {
            nestedWalks.commandsRead = 0;
        }
    }
    ~NestedWalk() { nestedWalks.depth--; }
    NestedWalk(const NestedWalk&) = delete;
    NestedWalk& operator=(const NestedWalk&) = delete;
};

// Tells whether address lies past the start of a vertex array. The start is excluded, as a load
// from there needs no offset. With start 0x1000 and count 4 the range is 0x1001 to 0x103F, and
// inclusiveEnd adds 0x1040. The 64-bit sums keep a large count from wrapping.
bool Holds(const YAML::Node& node, uint32_t address, bool inclusiveEnd) {
    const uint64_t start = node["offset"].as<uint32_t>();
    const uint64_t end = start + static_cast<uint64_t>(node["count"].as<uint32_t>()) * kVtxSize;
    return inclusiveEnd ? start < address && address <= end : start < address && address < end;
}

// Makes sure the vertices of a load can be found at export: an address already registered is left
// alone, one outside the known arrays becomes a new VTX asset, and one inside an array is filed as
// an overlap with it.
void RegisterVertices(uint32_t w0, uint32_t w1) {
    Companion& driver = *Companion::Instance;
    const uint32_t count = VertexCount(w0);
    if (driver.GetNodeByAddr(w1)) {
        KINDREL_LOG_INFO("Found registered vtx at 0x{:X}", w1);
        return;
    }
    const uint32_t address = driver.ResolveVirtualAddressValue(w1);
    const auto found = SearchVtx(address);
    if (!found) {
        YAML::Node vtx;
        vtx["type"] = "VTX";
        vtx["offset"] = address;
        vtx["count"] = count;
        driver.AddAsset(vtx);
        return;
    }

    KINDREL_LOG_INFO("Path: {}", found->symbol);
    const GFXDOverride::VtxOverlap overlap { found->node, found->symbol, found->path };
    const uint32_t start = found->node["offset"].as<uint32_t>();
    if (Holds(found->node, address, true)) {
        KINDREL_LOG_INFO("Found vtx at 0x{:X} matching last vtx at 0x{:X}", address, start);
        GFXDOverride::RegisterVTXOverlap(address, overlap);
    }
    uint32_t romOffset = address;
    // The array's offset may be a ROM offset while the load uses a segment address, so the
    // translated address is tested and filed as well.
    if (IsSegmentAddress(address) && driver.HasSegment(romOffset) && Holds(found->node, romOffset, false)) {
        KINDREL_LOG_INFO("Found vtx at 0x{:X} matching last vtx at 0x{:X}", romOffset, start);
        GFXDOverride::RegisterVTXOverlap(romOffset, overlap);
    }
}

} // namespace

uint8_t GfxOpcode(const std::string& name) {
    // Without a Companion there is no dialect to look the name up in, so the answer is 0.
    if (Companion::Instance == nullptr) {
        return 0;
    }
    return LookUpOpcode(DisplayListOpcodeNames, static_cast<uint32_t>(Companion::Instance->GetYgxVersion()), name);
}

// Finds the first registered array that holds the address, directly or after segment translation.
// The start counts and the end does not: 4 vertices at 0x1000 match 0x1000 to 0x103F.
std::optional<FoundVtx> SearchVtx(uint32_t address) {
    Companion& driver = *Companion::Instance;
    const auto* nodes = driver.GetNodesByType("VTX", driver.IncludeAutogen());
    if (nodes == nullptr) {
        return std::nullopt;
    }
    std::optional<uint32_t> romOffset;
    if (uint32_t translated = address; IsSegmentAddress(address) && driver.HasSegment(translated)) {
        romOffset = translated;
    }
    for (const auto& [node, path] : *nodes) {
        const uint64_t start = node["offset"].as<uint32_t>();
        const uint64_t end = start + static_cast<uint64_t>(node["count"].as<uint32_t>()) * kVtxSize;
        const auto inside = [&](uint64_t value) { return start <= value && value < end; };
        if (inside(address) || (romOffset && inside(*romOffset))) {
            // The clone keeps the caller's node independent of the registered one.
            YAML::Node copy = YAML::Clone(node);
            const std::string name = std::filesystem::path(path).filename().string();
            return FoundVtx { copy, GetYamlValueOr(copy, "symbol", name), path };
        }
    }
    return std::nullopt;
}

std::optional<std::shared_ptr<IParsedData>> DListFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    Companion& driver = *Companion::Instance;
    // Reading through a const node keeps yaml-cpp's operator[] from adding a missing "count" key.
    const YAML::Node& view = node;
    const int64_t count = view["count"].IsDefined() ? view["count"].as<int32_t>() : -1;
    const uint32_t listOffset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    QLN::BinaryReader reader(reinterpret_cast<const char*>(chunk.data), chunk.size);
    reader.SetEndianness(QLN::Big);

    const uint8_t endOpcode = GfxOpcode("G_ENDDL");
    const uint8_t callOpcode = GfxOpcode("G_DL");
    const uint8_t moveOpcode = GfxOpcode("G_MOVEMEM");
    const uint8_t vertexOpcode = GfxOpcode("G_VTX");
    // Has to live until the walk ends, since the AddAsset calls in the loop can start nested walks
    // that rely on its depth.
    const NestedWalk nested;
    size_t unfollowed = 0;
    std::vector<uint32_t> words;
    uint64_t kept = 0;
    bool walking = true;
    while (walking) {
        if (++nestedWalks.commandsRead > kMaxDisplayListCommandsPerWalk) {
            KINDREL_LOG_ERROR("DL at 0x{:X}: the lists reached from one list read more than {} commands; this one "
                              "ends here",
                              listOffset, kMaxDisplayListCommandsPerWalk);
            // An end command is added so that a list cut short still terminates; running off the
            // buffer is handled the same way.
            words.push_back(static_cast<uint32_t>(endOpcode) << 24);
            words.push_back(0);
            break;
        }
        if (reader.GetPosition() + 8 > chunk.size) {
            KINDREL_LOG_WARN("DL at 0x{:X} ran off the end of its buffer without G_ENDDL; truncating", listOffset);
            words.push_back(static_cast<uint32_t>(endOpcode) << 24);
            words.push_back(0);
            break;
        }
        const uint32_t w0 = reader.ReadUInt32();
        const uint32_t w1 = reader.ReadUInt32();
        const uint8_t op = w0 >> 24;

        // The loop is not left at once, because the end command still has to be stored below.
        if (op == endOpcode) {
            walking = false;
        }
        if (op == callOpcode) {
            if ((w0 >> 16) & 1) {
                KINDREL_LOG_INFO("Branch List Command Found");
                walking = false;
            }
            // A call is followed only within the list's own segment. At the nesting limit it is
            // counted for the message after the loop, and its words are still stored.
            if ((listOffset >> 24) == (w1 >> 24) && nestedWalks.depth >= kMaxDisplayListNesting) {
                unfollowed++;
            } else if ((listOffset >> 24) == (w1 >> 24)) {
                YAML::Node sub;
                sub["type"] = "GFX";
                sub["offset"] = w1;
                driver.AddAsset(sub);
            }
        }
        if (op == moveOpcode && MovesLight(w0)) {
            YAML::Node lights;
            lights["type"] = "LIGHTS";
            lights["offset"] = w1;
            driver.AddAsset(lights);
        }
        if (op == vertexOpcode) {
            RegisterVertices(w0, w1);
        }

        // The limit is tested after the references are registered: with count 2, the third command
        // is read and its assets are added, but its words are not stored. A list stopped here gets
        // no end command added.
        if (count != -1) {
            if (kept >= static_cast<uint64_t>(count)) {
                break;
            }
            kept++;
        }
        words.push_back(w0);
        words.push_back(w1);
    }
    if (unfollowed != 0) {
        KINDREL_LOG_ERROR("DL at 0x{:X}: {} list call(s) nest deeper than {} lists and are not followed", listOffset,
                          unfollowed, kMaxDisplayListNesting);
    }
    return std::make_shared<DListData>(std::move(words));
}

// There is no Code exporter, so display lists have only a declaration and an archive entry.
std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> DListFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<DListHeaderExporter>() },
        { ExportType::Binary, std::make_shared<DListBinaryExporter>() },
    };
}

} // namespace QZ64
