/*
 * Writes an AnimData in its three own forms: a binary entry, C initialisers and an editable YAML
 * file. AnimToCode and AnimToYaml build their text from the animation and a symbol alone, while
 * the exporter classes take the symbol from the node and send the result to the stream. Each form
 * goes through the elements and their keyframes in stored order, and the counts it writes come
 * from the list sizes. The YAML keys and the order of the four keyframe numbers must match what
 * AnimFromYaml reads.
 */
#include "archive/ResourceHeader.h"
#include "factories/qz64/AnimFactory.h"
#include "streams/BinaryWriter.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

namespace {

// The 14 bits a frame number may use; in the binary entry a larger one loses its upper bits, so
// 16385 is written as 1.
constexpr uint16_t kFrameMask = 0x3FFF;

// The cast is unchecked: data must be non-null and hold an AnimData, which is what both parse
// methods of AnimFactory produce.
const AnimData& AnimOf(const std::shared_ptr<IParsedData>& data) {
    return static_cast<const AnimData&>(*data);
}

// An empty list is written "[]" on the line of its key.
void EmptyListOnItsKeyLine(YAML::Emitter& out, bool empty) {
    // The setting holds only for the sequence begun next, so the call belongs directly before
    // BeginSeq; a list with entries keeps the block style.
    if (empty) {
        out << YAML::Flow;
    }
}

} // namespace

std::string AnimToCode(const AnimData& anim, const std::string& symbol) {
    std::string code = fmt::format("AnimationFile {}_File = {{ {}, {}, {} }};\n\n", symbol, anim.startFrame,
                                   anim.endFrame, anim.elements.size());
    code += fmt::format("AnimationFileElement {}_Data[] = {{\n", symbol);
    for (const AnimElement& element : anim.elements) {
        code += "    {\n";
        code +=
            fmt::format("        {}, {}, {},\n", element.boneIndex, element.transformType, element.keyframes.size());
        for (const AnimKeyframe& key : element.keyframes) {
            // The value goes out as its raw fixed-point integer: with 6 fraction bits, 1.5 is
            // written as 96.
            code += fmt::format("        {{ {}, {}, {}, {} }},\n", key.flagA, key.flagB, key.frame, key.value);
        }
        code += "    },\n";
    }
    code += "};\n\n";
    return code;
}

std::string AnimToYaml(const AnimData& anim, const std::string& symbol) {
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap << YAML::Key << symbol << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "StartFrame" << YAML::Value << anim.startFrame;
    out << YAML::Key << "EndFrame" << YAML::Value << anim.endFrame;
    out << YAML::Key << "Elements" << YAML::Value;
    EmptyListOnItsKeyLine(out, anim.elements.empty());
    out << YAML::BeginSeq;
    for (const AnimElement& element : anim.elements) {
        out << YAML::BeginMap;
        out << YAML::Key << "BoneIndex" << YAML::Value << element.boneIndex;
        out << YAML::Key << "TransformType" << YAML::Value << element.transformType;
        out << YAML::Key << "Data" << YAML::Value;
        EmptyListOnItsKeyLine(out, element.keyframes.empty());
        out << YAML::BeginSeq;
        for (const AnimKeyframe& key : element.keyframes) {
            // The emitter writes a uint8_t as a character, so the flags are widened to come out as
            // numbers. Each keyframe takes one line, such as [0, 1, 12, 96].
            out << YAML::Flow << YAML::BeginSeq << static_cast<uint32_t>(key.flagA) << static_cast<uint32_t>(key.flagB)
                << key.frame << key.value << YAML::EndSeq;
        }
        out << YAML::EndSeq << YAML::EndMap;
    }
    out << YAML::EndSeq << YAML::EndMap << YAML::EndMap;
    // The emitter ends its text without a line break, so one is added.
    return std::string(out.c_str()) + "\n";
}

ExportResult AnimBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                        YAML::Node&, std::string*) {
    const AnimData& anim = AnimOf(data);
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Animation, 0);
    writer.Write(anim.startFrame);
    writer.Write(anim.endFrame);
    // Counts are written as 32 bits ahead of the items they count, although the console stores
    // them in 16.
    writer.Write(static_cast<uint32_t>(anim.elements.size()));
    for (const AnimElement& element : anim.elements) {
        writer.Write(static_cast<uint16_t>(element.boneIndex));
        writer.Write(static_cast<uint16_t>(element.transformType));
        writer.Write(static_cast<uint32_t>(element.keyframes.size()));
        for (const AnimKeyframe& key : element.keyframes) {
            writer.Write(key.flagA);
            writer.Write(key.flagB);
            writer.Write(static_cast<uint16_t>(key.frame & kFrameMask));
            writer.Write(key.value);
        }
    }
    writer.Finish(write);
    return std::nullopt;
}

ExportResult AnimCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                      YAML::Node& node, std::string*) {
    // Read before anything is written, so that a failure here leaves the stream untouched.
    const auto offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    write << AnimToCode(AnimOf(data), GetYamlValueOr(node, "symbol", entryName));
    return static_cast<size_t>(offset);
}

ExportResult AnimModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                         YAML::Node& node, std::string*) {
    // Must come before the suffix is added, because the entry name is the fallback symbol: an
    // entry "walk" without a symbol gives the key "walk" in "walk.yaml".
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    entryName += ".yaml";
    write << AnimToYaml(AnimOf(data), symbol);
    return std::nullopt;
}

} // namespace QZ64
