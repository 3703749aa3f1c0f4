/*
 * Turns one ROM matrix into two parallel forms, the raw halves and the floats computed from them,
 * and exports from whichever suits the target. The binary exporter picks between the forms by a
 * run setting, while the C exporter prints the floats. Parsing stores exactly one record; the C
 * exporter would loop over more, but the binary exporter writes just the first.
 */
#include "factories/MtxFactory.h"

#include "Companion.h"
#include "archive/ResourceHeader.h"
#include "factories/ExportText.h"
#include "factories/ExporterSet.h"
#include "streams/BinaryReader.h"
#include "utils/AssetRegion.h"
#include "utils/DriverState.h"
#include "utils/ExtractorLog.h"
#include "utils/HexFormat.h"
#include "utils/SegmentAddress.h"

#include <cmath>
#include <fmt/format.h>

namespace QZ64 {

namespace {

// Whole numbers with one decimal, the smallest fraction step with seven, others six.
std::string MatrixValueText(float value) {
    // 3.0 prints as "3.0" and 0.5 as "0.500000". The smallest step, 1/65536 or about 0.00001526,
    // would print with six decimals as 0.000015, which is below the step; seven decimals give
    // 0.0000153, just above it.
    int precision = 6;
    if (std::fabs(value - std::trunc(value)) < 1e-06) {
        precision = 1;
    } else if (std::fabs(value - 1.5e-05) < 1e-06) {
        precision = 7;
    }
    return fmt::format("{:.{}f}", value, precision);
}

} // namespace

std::optional<std::shared_ptr<IParsedData>> MtxFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    if (!RegionHolds(chunk, kMtxSize, node, "MTX")) {
        return std::nullopt;
    }
    QLN::BinaryReader reader(reinterpret_cast<const char*>(chunk.data), kMtxSize);
    reader.SetEndianness(QLN::Big);

    MtxRecord record {};
    for (uint16_t& half : record.halves) {
        half = reader.ReadUInt16();
    }
    for (size_t k = 0; k < record.values.size(); k++) {
        // An element's integer half and fraction half lie 16 entries apart. The join is done
        // unsigned, and the cast then restores the sign: 0x0001 with 0x8000 gives 98304, or 1.5,
        // and 0xFFFF with 0x8000 gives -32768, or -0.5.
        const auto fixed = static_cast<int32_t>(static_cast<uint32_t>(record.halves[k]) << 16 | record.halves[16 + k]);
        record.values[k] = static_cast<float>(fixed) * (1.0f / 65536.0f);
    }
    return std::make_shared<MtxData>(std::vector<MtxRecord> { record });
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> MtxFactory::GetExporter() {
    return CodeHeaderBinaryExporters<MtxCodeExporter, MtxHeaderExporter, MtxBinaryExporter>();
}

ExportResult MtxBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                       YAML::Node&, std::string*) {
    const MtxRecord& record = std::static_pointer_cast<MtxData>(data)->mMtxs.front();
    // Without a Companion instance the fixed-point form is written.
    const bool floats = Companion::Instance != nullptr && Companion::Instance->IsYgxFloats();
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Matrix, 0);
    if (floats) {
        for (const float value : record.values) {
            writer.Write(value);
        }
    } else {
        for (size_t k = 0; k < 16; k++) {
            // Pairs neighbouring halves, not an element's integer with its fraction. Word 0 holds
            // the integer halves of elements 0 and 1, and word 8 their fraction halves, so the
            // ROM's word layout is kept.
            writer.Write(static_cast<uint32_t>(record.halves[2 * k]) << 16 | record.halves[2 * k + 1]);
        }
    }
    writer.Finish(write);
    return std::nullopt;
}

ExportResult MtxCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                     YAML::Node& node, std::string*) {
    const auto& matrices = std::static_pointer_cast<MtxData>(data)->mMtxs;
    const std::string symbol = AssetSymbol(node, entryName);
    const uint32_t offset = WithoutSegment(GetRequiredYamlValue<uint32_t>(node, "offset"));
    // Counted from the offset without its segment: one matrix at 0x100 ends at 0x140.
    const size_t end = static_cast<size_t>(offset) + matrices.size() * kMtxSize;

    if (GetDriverState().IsDebug()) {
        write << "// 0x" << FormatHex(offset) << "\n";
    }
    write << "Mtx " << symbol << " = {\n";
    for (size_t m = 0; m < matrices.size(); m++) {
        write << "    toFixedPointMatrix(";
        for (size_t k = 0; k < 16; k++) {
            const float value = matrices[m].values[k];
            KINDREL_LOG_INFO("{}", value);
            if (k > 0) {
                write << ", ";
                // Breaks the line after every fourth element, so the text shows one matrix row per
                // line.
                if (k % 4 == 0) {
                    write << "\n                       ";
                }
            }
            write << MatrixValueText(value);
        }
        write << "),\n";
        if (m + 1 < matrices.size()) {
            write << "\n";
        }
    }
    write << "};\n";
    if (GetDriverState().IsDebug()) {
        write << "// count: " << matrices.size() << " Mtxs\n";
        write << "// 0x" << fmt::format("{:X}", end) << "\n";
    }
    write << "\n";
    return end;
}

ExportResult MtxHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                       YAML::Node& node, std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    if (!DeclareArchiveEntry(write, symbol, entryName, replacement)) {
        write << "extern Mtx " << symbol << ";\n";
    }
    return std::nullopt;
}

} // namespace QZ64
