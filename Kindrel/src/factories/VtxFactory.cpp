/*
 * Reads vertex arrays and writes them as a binary entry, C source or a C declaration. Parsing
 * limits the count to what the region holds, and the exporters then rely on the size of the stored
 * vector instead of the count in the node. The Code and Header exporters look the offset up among
 * the running tables: assets inside such a range together form one two-dimensional C array, and
 * the others get an array of their own. The text of a table is therefore spread over several
 * Export calls, which have to come in offset order.
 */
#include "factories/VtxFactory.h"

#include "Companion.h"
#include "RunningTableRange.h"
#include "archive/ResourceHeader.h"
#include "factories/ExportText.h"
#include "factories/ExporterSet.h"
#include "streams/BinaryReader.h"
#include "utils/Decompressor.h"
#include "utils/DriverState.h"
#include "utils/ExtractorLog.h"

#include <fmt/format.h>

namespace QZ64 {

namespace {

// Three braces are left open after the colour bytes, and each caller closes them with "}}},".
// Width 6 holds the longest 16-bit value, -32768, and width 3 the largest colour, 255. The colours
// are bytes, which fmt prints as numbers.
std::string VertexText(const Vtx& v) {
    return fmt::format("{{{{{{{:6}, {:6}, {:6}}}, {}, {{{:6}, {:6}}}, {{{:3}, {:3}, {:3}, {:3}", v.x, v.y, v.z, v.flag,
                       v.s, v.t, v.r, v.g, v.b, v.a);
}

} // namespace

std::optional<std::shared_ptr<IParsedData>> VtxFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    uint32_t count = GetRequiredYamlValue<uint32_t>(node, "count");
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // The product is formed in 64 bits: a count of 0x10000000 needs 2^32 bytes, which would wrap
    // to 0 in 32 bits and pass the check.
    const uint64_t needed = static_cast<uint64_t>(count) * kVtxSize;
    if (chunk.size < needed) {
        // The division drops a partial vertex at the end: 40 bytes hold 2 vertices. The result is
        // below count, so it fits 32 bits, and it may be 0, which gives an empty array.
        const auto clamped = static_cast<uint32_t>(chunk.size / kVtxSize);
        KINDREL_LOG_WARN("VTX at 0x{:X}: count {} needs 0x{:X} bytes but segment holds 0x{:X}; clamping to {}",
                         GetRequiredYamlValue<uint32_t>(node, "offset"), count, needed, chunk.size, clamped);
        count = clamped;
    }

    QLN::BinaryReader reader(reinterpret_cast<const char*>(chunk.data), static_cast<size_t>(count) * kVtxSize);
    reader.SetEndianness(QLN::Big);
    std::vector<Vtx> vertices;
    vertices.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        Vtx v {};
        v.x = reader.ReadInt16();
        v.y = reader.ReadInt16();
        v.z = reader.ReadInt16();
        v.flag = reader.ReadUInt16();
        v.s = reader.ReadInt16();
        v.t = reader.ReadInt16();
        // The reader returns signed bytes; the cast restores 0 to 255, so 0xFF, read as -1,
        // becomes 255.
        v.r = static_cast<uint8_t>(reader.ReadInt8());
        v.g = static_cast<uint8_t>(reader.ReadInt8());
        v.b = static_cast<uint8_t>(reader.ReadInt8());
        v.a = static_cast<uint8_t>(reader.ReadInt8());
        vertices.push_back(v);
    }
    return std::make_shared<VtxData>(std::move(vertices));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> VtxFactory::GetExporter() {
    return CodeHeaderBinaryExporters<VtxCodeExporter, VtxHeaderExporter, VtxBinaryExporter>();
}

ExportResult VtxBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                       YAML::Node&, std::string*) {
    // The cast pointer is a temporary, but the reference stays valid because data keeps the record
    // alive during the call.
    const auto& vertices = std::static_pointer_cast<VtxData>(data)->mVtxs;
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Vertex, 0);
    writer.Write(static_cast<uint32_t>(vertices.size()));
    for (const Vtx& v : vertices) {
        writer.Write(v.x);
        writer.Write(v.y);
        writer.Write(v.z);
        writer.Write(v.flag);
        writer.Write(v.s);
        writer.Write(v.t);
        writer.Write(v.r);
        writer.Write(v.g);
        writer.Write(v.b);
        writer.Write(v.a);
    }
    writer.Finish(write);
    return std::nullopt;
}

ExportResult VtxCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                     YAML::Node& node, std::string*) {
    const auto& vertices = std::static_pointer_cast<VtxData>(data)->mVtxs;
    const std::string symbol = AssetSymbol(node, entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");

    // Inside a range the asset's own symbol is not used. The asset at start opens the table, each
    // asset adds one row, and the one at end closes it, so end is the offset of the last row and
    // not the byte after it. The first asset's vertex count becomes the row length: C fills
    // shorter rows with zeros and rejects longer ones.
    if (const auto range = FindRunningTableRange(offset)) {
        if (offset == range->start) {
            write << "Vtx " << range->name << "[][" << vertices.size() << "] = {\n";
        }
        write << "    {";
        for (const Vtx& v : vertices) {
            write << "\n        " << VertexText(v) << "}}},";
        }
        write << "\n    },\n";
        if (offset == range->end) {
            write << "};\n\n";
        }
    } else {
        write << "Vtx " << symbol << "[] = {\n";
        for (const Vtx& v : vertices) {
            write << "    " << VertexText(v) << "}}},\n";
        }
        write << "};\n";
        if (GetDriverState().IsDebug()) {
            write << "// count: " << vertices.size() << " Vtxs\n";
        } else {
            write << "\n";
        }
    }
    // The end follows the vertices kept after clamping: 3 vertices at 0x400 end at 0x430.
    return static_cast<size_t>(offset) + vertices.size() * kVtxSize;
}

ExportResult VtxHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                       YAML::Node& node, std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    // The archive form takes precedence, and running tables are then not looked up.
    if (DeclareArchiveEntry(write, symbol, entryName, replacement)) {
        return std::nullopt;
    }
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    if (const auto range = FindRunningTableRange(offset)) {
        // Only the first asset of a range declares the table; the others write nothing, which
        // avoids repeated declarations.
        if (offset == range->start) {
            write << "extern Vtx " << range->name << "[][" << std::static_pointer_cast<VtxData>(data)->mVtxs.size()
                  << "];\n";
        }
        return std::nullopt;
    }
    write << "extern Vtx " << symbol << "[];\n";
    return std::nullopt;
}

} // namespace QZ64
