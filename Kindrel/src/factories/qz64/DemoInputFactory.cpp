/*
 * Converts demo recordings between the ROM bytes, an editable YAML document, C source and the
 * binary resource, with a vector of DemoInput as the common form. parse fills it from the decoded
 * ROM chunk, parse_modding from an edited document, and each data exporter only reads it.
 * DemoInputsToYaml and DemoInputsFromYaml have to agree on key names and nesting, or an exported
 * document no longer loads.
 */
#include "factories/qz64/DemoInputFactory.h"

#include "archive/ResourceHeader.h"
#include "bytestream/ByteFields.h"
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "streams/BinaryWriter.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <fmt/format.h>

namespace QZ64 {

namespace {
// Bytes per record in the ROM, used both to read the recording and to compute the byte count in
// the C text.
constexpr size_t kRecordSize = 6;
}

std::vector<DemoInput> ReadDemoInputs(const uint8_t* bytes, size_t size) {
    // Too short for the count itself; without this exit size - 4 below would wrap to a huge value.
    if (size < 4) {
        return {};
    }
    // The count is in bytes; a count past the recording's bytes reads what is there.
    const size_t records = std::min<size_t>(Bytestream::LoadBigEndian<uint32_t>(bytes) / kRecordSize, (size - 4) / kRecordSize);
    std::vector<DemoInput> inputs;
    inputs.reserve(records);
    for (size_t i = 0; i < records; i++) {
        const uint8_t* at = bytes + 4 + kRecordSize * i;
        inputs.push_back({ static_cast<int8_t>(at[0]), static_cast<int8_t>(at[1]), Bytestream::LoadBigEndian<uint16_t>(at + 2), at[4], at[5] });
    }
    return inputs;
}

std::string DemoInputsToYaml(const std::vector<DemoInput>& inputs, const std::string& symbol) {
    YAML::Emitter out;
    out.SetIndent(2);
    // Two nested maps: the outer one has the symbol as its single key, under which
    // DemoInputsFromYaml looks the asset up again.
    out << YAML::BeginMap << YAML::Key << symbol << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "ControllerInputs" << YAML::Value << YAML::BeginSeq;
    for (const DemoInput& input : inputs) {
        out << YAML::BeginMap;
        // The 8-bit fields are widened so that they are emitted as numbers and not as characters.
        out << YAML::Key << "StickX" << YAML::Value << static_cast<int>(input.stickX);
        out << YAML::Key << "StickY" << YAML::Value << static_cast<int>(input.stickY);
        // The hex format holds for this one value; Frames and UnkFlag come out in decimal again.
        out << YAML::Key << "Buttons" << YAML::Value << YAML::Hex << input.buttons;
        out << YAML::Key << "Frames" << YAML::Value << static_cast<unsigned>(input.frames);
        out << YAML::Key << "UnkFlag" << YAML::Value << static_cast<unsigned>(input.unkFlag);
        out << YAML::EndMap;
    }
    out << YAML::EndSeq << YAML::EndMap << YAML::EndMap;
    return out.c_str();
}

std::vector<DemoInput> DemoInputsFromYaml(const std::vector<uint8_t>& bytes, const std::string& symbol) {
    const YAML::Node asset = LoadModdingAssetNode(bytes, symbol);
    std::vector<DemoInput> inputs;
    for (const YAML::Node& record : asset["ControllerInputs"]) {
        // Read as 32-bit numbers and then narrowed, because a direct 8-bit read could take the
        // text for a character. A missing field throws instead of defaulting to 0.
        inputs.push_back({ static_cast<int8_t>(record["StickX"].as<int32_t>()),
                           static_cast<int8_t>(record["StickY"].as<int32_t>()), record["Buttons"].as<uint16_t>(),
                           static_cast<uint8_t>(record["Frames"].as<uint32_t>()),
                           static_cast<uint8_t>(record["UnkFlag"].as<uint32_t>()) });
    }
    return inputs;
}

std::optional<std::shared_ptr<IParsedData>> DemoInputFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    KINDREL_LOG_INFO("START SYMBOL {}", symbol);
    auto data = std::make_shared<DemoInputData>();
    // The records are copied out, so the parsed data does not depend on the chunk afterwards.
    data->inputs = ReadDemoInputs(chunk.data, chunk.size);
    return data;
}

std::optional<std::shared_ptr<IParsedData>> DemoInputFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                            YAML::Node& node) {
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    auto data = std::make_shared<DemoInputData>();
    // The buffer is the edited document itself, so nothing is decompressed and only the symbol is
    // needed from the node.
    data->inputs = DemoInputsFromYaml(buffer, symbol);
    return data;
}

// Apart from the shared header exporter, these cast the parsed data to DemoInputData without a
// check, so they must be given only what this factory's parse methods return.
std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> DemoInputFactory::GetExporter() {
    return {
        { ExportType::Code, std::make_shared<DemoInputCodeExporter>() },
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Binary, std::make_shared<DemoInputBinaryExporter>() },
        { ExportType::Modding, std::make_shared<DemoInputModdingExporter>() },
    };
}

ExportResult DemoInputBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                             YAML::Node&, std::string*) {
    const auto& inputs = std::static_pointer_cast<DemoInputData>(data)->inputs;
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::DemoInput, 0);
    // Counts records, where the ROM and the C text count bytes: three records are 3 here and 18
    // there.
    writer.Write(static_cast<uint32_t>(inputs.size()));
    for (const DemoInput& input : inputs) {
        writer.Write(input.stickX);
        writer.Write(input.stickY);
        writer.Write(input.buttons);
        writer.Write(input.frames);
        writer.Write(input.unkFlag);
    }
    writer.Finish(write);
    return std::nullopt;
}

ExportResult DemoInputCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                           std::string& entryName, YAML::Node& node, std::string*) {
    const auto& inputs = std::static_pointer_cast<DemoInputData>(data)->inputs;
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    // Fetched before anything is written, so a failure here leaves the stream untouched.
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    write << "DemoFileHeader " << symbol << " = {\n";
    // Computed from the records actually read, not copied from the ROM, so it always matches the
    // list below even when the stored count was too large or uneven.
    write << "    " << kRecordSize * inputs.size() << ",\n";
    for (const DemoInput& input : inputs) {
        // The casts print the sticks as numbers; streamed as int8_t, 65 would come out as the
        // letter A. Buttons are padded to four digits, 0x20 becoming 0x0020.
        write << "    { " << static_cast<int>(input.stickX) << ", " << static_cast<int>(input.stickY) << ", "
              << fmt::format("0x{:04X}", input.buttons) << ", ";
        write << std::dec << std::nouppercase << static_cast<unsigned>(input.frames) << ", "
              << static_cast<unsigned>(input.unkFlag) << " },\n";
    }
    write << "};\n\n";
    return static_cast<size_t>(offset);
}

ExportResult DemoInputModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                              std::string& entryName, YAML::Node& node, std::string*) {
    // Has to come before the suffix is added: without a "symbol" in the node the entry's name is
    // the document key, so demo1 gives the key demo1 in a file demo1.yaml.
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    // entryName is a reference, so this is how the caller learns the output's file name.
    entryName += ".yaml";
    write << DemoInputsToYaml(std::static_pointer_cast<DemoInputData>(data)->inputs, symbol);
    return std::nullopt;
}

} // namespace QZ64
