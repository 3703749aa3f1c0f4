/*
 * Connects geometry layouts to the asset pipeline: parsing turns ROM bytes or an edited modding
 * file into a GeoLayoutData, which the binary and modding exporters turn into output. The binary
 * path goes over the commands twice, first to measure the image and then to write each command at
 * its own offset into a zero-filled buffer. Both exporters finish their result in memory before
 * they touch the stream, so a failure while building it leaves no partial entry behind.
 */
#include "factories/qz64/GeoLayoutFactory.h"

#include "archive/ResourceHeader.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "streams/BinaryWriter.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace QZ64 {

namespace {

// Writes the low width bytes, lowest first: 0x1234 with width 4 becomes 34 12 00 00. The image
// must already reach to at + width, since it is not grown here.
void PutLittleEndian(std::vector<uint8_t>& image, uint64_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; i++) {
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The value's bits, after checking that it holds the kind the field takes.
uint64_t FieldBits(const GeoValue& value, GeoKind kind) {
    // The comparison works because the variant's alternatives stand in the order of GeoKind; a
    // kind added to one must be added to the other at the same place.
    if (value.index() != static_cast<size_t>(kind)) {
        throw std::bad_variant_access();
    }
    if (kind == GeoKind::F32) {
        // A float is stored by its bit pattern, 1.0 as 0x3F800000, whereas GeoValueNumber would
        // cut it to a whole number.
        return std::bit_cast<uint32_t>(std::get<float>(value));
    }
    // A negative number is sign-extended to 64 bits, and the writer then keeps only the field's
    // low bytes: an S16 of -1 is written as FF FF.
    return static_cast<uint64_t>(GeoValueNumber(value));
}

void WriteCommand(std::vector<uint8_t>& image, const GeoCommand& command) {
    if (command.opcode > kGeoLastOpcode) {
        throw std::runtime_error("QZ64::GeoLayoutBinaryExporter: Unknown OpCode Found " +
                                 std::to_string(command.opcode));
    }
    const uint64_t at = command.offset;
    PutLittleEndian(image, at, command.opcode, 4);
    PutLittleEndian(image, at + 4, command.next, 4);
    const GeoCommandShape& shape = GeoShapeOf(command.opcode);
    for (size_t i = 0; i < shape.fields.size(); i++) {
        const GeoField& field = shape.fields[i];
        // A command with fewer values than its shape has fields throws std::out_of_range here. The
        // kind is checked even for a field that is then written as 0.
        const uint64_t bits = FieldBits(command.values.at(i), field.kind);
        // The width may exceed the kind's own size: a Sort order of 1 is a u8 value but fills two
        // bytes, 01 00.
        PutLittleEndian(image, at + field.at, field.consoleAt == kGeoNotKept ? 0 : bits, field.width);
    }
    // Tail entries follow the fixed fields; a Skinning list keeps its 0 terminator
    // from the zero-filled image.
    const auto tail = [&](uint64_t from, GeoKind kind, size_t width) {
        for (size_t i = shape.fields.size(); i < command.values.size(); i++) {
            // Entries are numbered from the first value behind the fixed fields: in a Selector,
            // value 2 lands at +12 and value 3 at +16.
            const uint64_t entryAt = from + width * (i - shape.fields.size());
            PutLittleEndian(image, entryAt, FieldBits(command.values[i], kind), width);
        }
    };
    switch (shape.tail) {
        case GeoTail::DlOffsets:
            tail(at + 10, GeoKind::U16, 2);
            break;
        case GeoTail::ChildOptions:
            tail(at + 12, GeoKind::U32, 4);
            break;
        case GeoTail::Ids:
            tail(at + 12, GeoKind::U8, 1);
            break;
        case GeoTail::None:
            break;
    }
}

} // namespace

// The image ends where the furthest command ends, and an empty layout gives an empty image. The
// ROM walk can record a command more than once, but at the same position, so its bytes are simply
// written again.
std::vector<uint8_t> GeoLayoutImage(const GeoLayoutData& layout) {
    uint64_t length = 0;
    for (const GeoCommand& command : layout.commands) {
        // Tested before the size is asked for, because GeoCommandSize would otherwise throw
        // std::out_of_range without this message.
        if (command.opcode > kGeoLastOpcode) {
            throw std::runtime_error("QZ64::GeoLayoutBinaryExporter: Unknown OpCode Found " +
                                     std::to_string(command.opcode));
        }
        // Added in 64 bits so that an offset close to the 32-bit limit cannot wrap to a small
        // length.
        length = std::max(length, uint64_t { command.offset } + GeoCommandSize(command));
    }
    std::vector<uint8_t> image(length, 0);
    for (const GeoCommand& command : layout.commands) {
        WriteCommand(image, command);
    }
    return image;
}

ExportResult GeoLayoutBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                             YAML::Node&, std::string*) {
    const std::vector<uint8_t> image = GeoLayoutImage(static_cast<const GeoLayoutData&>(*data));
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Blob, 0);
    // The byte count goes between the resource header and the image bytes.
    writer.Write(static_cast<uint32_t>(image.size()));
    writer.Write(reinterpret_cast<const char*>(image.data()), image.size());
    writer.Finish(write);
    return std::nullopt;
}

ExportResult GeoLayoutCodeExporter::Export(std::ostream&, std::shared_ptr<IParsedData>, std::string&, YAML::Node& node,
                                           std::string*) {
    return static_cast<size_t>(GetRequiredYamlValue<uint32_t>(node, "offset"));
}

ExportResult GeoLayoutModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                              std::string& entryName, YAML::Node& node, std::string*) {
    // Taken before ".yaml" is appended to entryName below, so that the fallback symbol does not
    // carry the file extension.
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    std::string text;
    try {
        text = GeoLayoutToYaml(static_cast<const GeoLayoutData&>(*data), symbol);
    } catch (const std::length_error& tooLong) {
        // Only an oversized layout is handled here, with the entry name and the stream still
        // untouched; other exceptions go on to the caller.
        KINDREL_LOG_ERROR("[QZ64:GEO] {}: no modding file written: {}", symbol, tooLong.what());
        return std::nullopt;
    }
    entryName += ".yaml";
    write << text;
    return std::nullopt;
}

std::optional<std::shared_ptr<IParsedData>> GeoLayoutFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // The walk takes a vector, so the decoded chunk is copied; positions in the layout then count
    // from the start of this copy.
    const std::vector<uint8_t> bytes(chunk.data, chunk.data + chunk.size);
    return ReadGeoLayout(bytes, GetYamlValueOr(node, "symbol", std::string()));
}

std::optional<std::shared_ptr<IParsedData>> GeoLayoutFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                            YAML::Node& node) {
    // The buffer is the text of the modding file and goes to the reader as it is, without the
    // decoding step of parse.
    return GeoLayoutFromYaml(buffer, GetYamlValueOr(node, "symbol", std::string()));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GeoLayoutFactory::GetExporter() {
    return {
        { ExportType::Code, std::make_shared<GeoLayoutCodeExporter>() },
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Binary, std::make_shared<GeoLayoutBinaryExporter>() },
        { ExportType::Modding, std::make_shared<GeoLayoutModdingExporter>() },
    };
}

} // namespace QZ64
