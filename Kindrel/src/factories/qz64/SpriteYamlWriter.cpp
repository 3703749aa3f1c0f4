/*
 * Turns a sprite into YAML text for modding, with PNG pictures where the frames were read. The
 * exporter picks the form: a sprite with frames becomes a descriptor that ReadSpriteYaml can read
 * back, and one without becomes a plain list of chunk counts and positions. Picture files are
 * gathered in a list while the frames are written, and the exporter hands them to Companion
 * afterwards. The keys and the two shapes of Chunks must stay in step with DescriptorReader, which
 * refuses keys it does not know.
 */
#include "Companion.h"
#include "factories/qz64/SpriteFactory.h"
#include "factories/qz64/SpriteModding.h"
#include "factories/qz64/TexelPictures.h"
#include "utils/YamlValues.h"

#include <filesystem>

namespace QZ64 {

namespace {

// The text after the symbol's last '/' or '\'.
std::string LastComponent(const std::string& symbol) {
    const size_t slash = symbol.find_last_of("/\\");
    return slash == std::string::npos ? symbol : symbol.substr(slash + 1);
}

// Writes a key with its list on one line. The emitter must stand inside an open map, as the key
// goes straight into it.
void FlowNumbers(YAML::Emitter& out, const char* key, std::initializer_list<int16_t> numbers) {
    out << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginSeq;
    for (const int16_t number : numbers) {
        out << number;
    }
    out << YAML::EndSeq;
}

void WriteSpriteKeys(YAML::Emitter& out, const SpriteData& sprite, const TexelFormat& format) {
    out << YAML::Key << "Format" << YAML::Value << format.name;
    FlowNumbers(out, "DisplaySize",
                { static_cast<int16_t>(sprite.displayWidth), static_cast<int16_t>(sprite.displayHeight) });
    if (sprite.unk4 != 0) {
        // Written as signed because the reader takes a signed 16-bit number: 0xFFFF goes out as
        // -1. Zero is left out, as an absent key reads as 0.
        out << YAML::Key << "Unk4" << YAML::Value << static_cast<int16_t>(sprite.unk4);
    }
    if (sprite.unk6 != 0) {
        out << YAML::Key << "Unk6" << YAML::Value << static_cast<int16_t>(sprite.unk6);
    }
    if (sprite.animationSpeed != 0 || sprite.animationType != 0 || sprite.animationDirection != 0 || sprite.flip != 0) {
        out << YAML::Key << "Animation" << YAML::Value << YAML::Flow << YAML::BeginMap;
        // The fields are 8-bit, and yaml-cpp would emit such a value as a character, so each is
        // widened to be written as a number.
        out << YAML::Key << "Speed" << YAML::Value << static_cast<uint32_t>(sprite.animationSpeed);
        out << YAML::Key << "Type" << YAML::Value << static_cast<uint32_t>(sprite.animationType);
        out << YAML::Key << "Direction" << YAML::Value << static_cast<uint32_t>(sprite.animationDirection);
        out << YAML::Key << "Flip" << YAML::Value << static_cast<uint32_t>(sprite.flip);
        out << YAML::EndMap;
    }
}

// Writes one whole picture when the chunks compose without conflict, and otherwise a picture for
// each chunk. The Image key is present only in the first case, and that is how the reader tells
// the two apart. Pictures are added to files under the same names the YAML gives them.
void WriteFrame(YAML::Emitter& out, const TexelFormat& format, const SpriteFrame& frame, const std::string& name,
                SpritePictureFiles& files) {
    const SpriteFrameHeader& header = frame.header;
    const SpriteCanvas canvas = ComposeSpriteFrame(format, frame);
    out << YAML::BeginMap;
    if (!canvas.conflict) {
        files.emplace_back(name + ".png",
                           EncodeTexelFramePng(format, canvas.cells, canvas.width, canvas.height, frame.palette));
        out << YAML::Key << "Image" << YAML::Value << name + ".png";
    }
    FlowNumbers(out, "Size", { header.width, header.height });
    FlowNumbers(out, "Pivot", { header.pivotX, header.pivotY });
    // Written for every frame, so the reader takes these bounds back and does not compute them
    // from the visible texels.
    FlowNumbers(out, "Bounds", { header.boundsLeft, header.boundsTop, header.boundsRight, header.boundsBottom });
    if (header.unkA != 0) {
        out << YAML::Key << "UnkA" << YAML::Value << header.unkA;
    }
    out << YAML::Key << "Chunks" << YAML::Value;
    if (!canvas.conflict) {
        out << YAML::Flow << YAML::BeginSeq;
        for (const SpriteChunk& chunk : frame.chunks) {
            // Four numbers per chunk, x, y, width and height, from which the reader cuts the whole
            // picture up again.
            out << YAML::Flow << YAML::BeginSeq << chunk.x << chunk.y << chunk.width << chunk.height << YAML::EndSeq;
        }
        out << YAML::EndSeq;
    } else {
        out << YAML::BeginSeq;
        for (size_t j = 0; j < frame.chunks.size(); j++) {
            const SpriteChunk& chunk = frame.chunks[j];
            // The texels are unpacked to one number each, the form EncodeTexelFramePng takes; a
            // chunk with a side of 0 gives an empty list.
            std::vector<int64_t> texels(static_cast<size_t>(std::max(0, chunk.width * chunk.height)));
            for (size_t t = 0; t < texels.size(); t++) {
                texels[t] = ReadTexel(format, chunk.texels, t);
            }
            // Chunk 1 of frame 2 of flame becomes flame_2_1.png.
            const std::string file = name + "_" + std::to_string(j) + ".png";
            files.emplace_back(file, EncodeTexelFramePng(format, texels, chunk.width, chunk.height, frame.palette));
            out << YAML::Flow << YAML::BeginMap;
            out << YAML::Key << "Position" << YAML::Value << YAML::Flow << YAML::BeginSeq << chunk.x << chunk.y
                << YAML::EndSeq;
            out << YAML::Key << "Image" << YAML::Value << file;
            out << YAML::EndMap;
        }
        out << YAML::EndSeq;
    }
    out << YAML::EndMap;
}

} // namespace

// Returns an empty text and adds no files when the format code is unknown. The outer map has the
// full symbol as its key, while picture names use only its last part: for fire/flame, frame 0 is
// flame_0.png.
std::string WriteSpriteYaml(const SpriteData& sprite, const std::string& symbol, SpritePictureFiles& files) {
    const TexelFormat* format = FindSpriteFormat(sprite.formatCode);
    if (format == nullptr) {
        return "";
    }
    const std::string name = LastComponent(symbol);
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap << YAML::Key << symbol << YAML::Value << YAML::BeginMap;
    WriteSpriteKeys(out, sprite, *format);
    out << YAML::Key << "Frames" << YAML::Value << YAML::BeginSeq;
    for (size_t i = 0; i < sprite.frames.size(); i++) {
        WriteFrame(out, *format, sprite.frames[i], name + "_" + std::to_string(i), files);
    }
    out << YAML::EndSeq << YAML::EndMap << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

std::string WriteSpriteLayoutYaml(const SpriteData& sprite, const std::string& symbol) {
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap << YAML::Key << symbol << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "FrameCount" << YAML::Value << sprite.frameCount;
    out << YAML::Key << "FormatCode" << YAML::Value << sprite.formatCode;
    out << YAML::Key << "Frames" << YAML::Value;
    // An empty list is set to flow style so that it is written as [].
    if (sprite.chunkCounts.empty()) {
        out << YAML::Flow;
    }
    out << YAML::BeginSeq;
    // chunkPositions is one flat list over all frames, so this index runs on from frame to frame.
    // With counts 2 and 3, the first frame takes positions 0 and 1 and the second takes 2 to 4.
    size_t next = 0;
    for (const uint16_t count : sprite.chunkCounts) {
        out << YAML::BeginMap << YAML::Key << "ChunkCount" << YAML::Value << count << YAML::Key << "Chunks"
            << YAML::Value;
        // Capped at the positions there are, since a registering walk that stopped early leaves a
        // count larger than what was read.
        const size_t end = std::min(sprite.chunkPositions.size(), next + count);
        if (next == end) {
            out << YAML::Flow;
        }
        out << YAML::BeginSeq;
        for (; next < end; next++) {
            const SpriteChunkPosition& position = sprite.chunkPositions[next];
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "X" << YAML::Value << position.x << YAML::Key << "Y"
                << YAML::Value << position.y << YAML::EndMap;
        }
        out << YAML::EndSeq << YAML::EndMap;
    }
    out << YAML::EndSeq << YAML::EndMap << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

ExportResult SpriteModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                           std::string& entryName, YAML::Node& node, std::string*) {
    const auto& sprite = static_cast<const SpriteData&>(*data);
    // Taken before the suffix is added below, because entryName is the fallback for the symbol and
    // would otherwise carry .yaml into it.
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    entryName += ".yaml";
    if (sprite.frames.empty()) {
        write << WriteSpriteLayoutYaml(sprite, symbol);
        return std::nullopt;
    }
    SpritePictureFiles files;
    write << WriteSpriteYaml(sprite, symbol, files);
    // The YAML names its pictures without a directory, so the symbol's directory is put back here:
    // fire/flame gives fire/flame_0.png.
    const std::filesystem::path directory = std::filesystem::path(symbol).parent_path();
    for (auto& [name, bytes] : files) {
        // Without a Companion instance only the YAML is written and the pictures are dropped.
        if (Companion::Instance != nullptr) {
            Companion::Instance->AddExtraFile((directory / name).string(),
                                              std::vector<char>(bytes.begin(), bytes.end()));
        }
    }
    return std::nullopt;
}

} // namespace QZ64
