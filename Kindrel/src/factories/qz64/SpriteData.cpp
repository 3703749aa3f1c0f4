/*
 * Converts a sprite between its frame objects and the flat tables that are stored, and serializes
 * both. The tables go into one payload, while palettes and chunk textures become separate entries
 * named by suffix. Format codes are translated through a single table that serves both directions.
 * Frames must be flattened before the payload is written, because the payload is built from the
 * tables and does not look at the frames.
 */
#include "factories/qz64/SpriteData.h"

#include "Companion.h"
#include "archive/ResourceHeader.h"

#include <algorithm>

namespace QZ64 {

namespace {

// The list order is the stored order, and the braces need every field to have the same type, here
// int16_t.
void WriteFrameHeader(QLN::BinaryWriter& writer, const SpriteFrameHeader& header) {
    for (const int16_t value : { header.pivotX, header.pivotY, header.width, header.height, header.unkA,
                                 header.boundsLeft, header.boundsTop, header.boundsRight, header.boundsBottom }) {
        writer.Write(value);
    }
}

} // namespace

// Replaces the tables wholesale, so repeated calls do not pile up entries. Frames with 2 and 1
// chunks give counts {2, 1}, three positions in frame order and two headers.
void SpriteData::RebuildTables() {
    frameCount = static_cast<int16_t>(frames.size());
    chunkCounts.clear();
    chunkPositions.clear();
    frameHeaders.clear();
    for (const SpriteFrame& frame : frames) {
        chunkCounts.push_back(static_cast<uint16_t>(frame.chunks.size()));
        for (const SpriteChunk& chunk : frame.chunks) {
            chunkPositions.push_back({ chunk.x, chunk.y });
        }
        frameHeaders.push_back(frame.header);
    }
}

namespace {

// Each code and each kind appears once, so the two lookups below are inverses for everything
// listed.
constexpr std::pair<int16_t, TexelKind> kSpriteFormatCodes[] = {
    { 0x0001, TexelKind::CI4 },    { 0x0004, TexelKind::CI8 },    { 0x0020, TexelKind::I4 },
    { 0x0040, TexelKind::I8 },     { 0x0080, TexelKind::IA4 },    { 0x0100, TexelKind::IA8 },
    { 0x0400, TexelKind::RGBA16 }, { 0x0800, TexelKind::RGBA32 },
};

} // namespace

// The code is compared at full width: 0x10001 is not cut down to 0x0001 and gives null.
const TexelFormat* FindSpriteFormat(int32_t code) {
    for (const auto& [known, kind] : kSpriteFormatCodes) {
        if (code == known) {
            return &GetTexelFormat(kind);
        }
    }
    return nullptr;
}

int16_t SpriteFormatCode(TexelKind kind) {
    for (const auto& [code, known] : kSpriteFormatCodes) {
        if (kind == known) {
            return code;
        }
    }
    // 0 is not a listed code, so looking it up again gives null.
    return 0;
}

// The order of the writes is the format, so a reader has to follow it field by field. Each of the
// three lists is preceded by its length as a 32-bit count, written even when the list is empty.
std::vector<char> WriteSpritePayload(const SpriteData& sprite) {
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Sprite, 0);
    writer.Write(static_cast<uint16_t>(sprite.formatCode));
    writer.Write(sprite.unk4);
    writer.Write(sprite.unk6);
    writer.Write(sprite.displayWidth);
    writer.Write(sprite.displayHeight);
    writer.Write(sprite.animationSpeed);
    writer.Write(sprite.animationType);
    writer.Write(sprite.animationDirection);
    writer.Write(sprite.flip);
    writer.Write(static_cast<uint32_t>(sprite.chunkPositions.size()));
    for (const SpriteChunkPosition& position : sprite.chunkPositions) {
        writer.Write(position.x);
        writer.Write(position.y);
    }
    writer.Write(static_cast<uint32_t>(sprite.chunkCounts.size()));
    for (const uint16_t count : sprite.chunkCounts) {
        writer.Write(count);
    }
    writer.Write(static_cast<uint32_t>(sprite.frameHeaders.size()));
    for (const SpriteFrameHeader& header : sprite.frameHeaders) {
        WriteFrameHeader(writer, header);
    }
    return writer.ToVector();
}

std::vector<std::pair<std::string, std::vector<char>>> BuildSpriteArchiveFiles(const SpriteData& sprite) {
    SpriteData copy = sprite;
    // Works on a copy because the argument is const. A sprite without frames keeps the tables it
    // came with; rebuilding would empty them.
    if (!copy.frames.empty()) {
        copy.RebuildTables();
    }
    std::vector<std::pair<std::string, std::vector<char>>> files;
    // The empty suffix marks the sprite's own payload, and it comes first.
    files.emplace_back("", WriteSpritePayload(copy));
    const TexelFormat* format = FindSpriteFormat(copy.formatCode);
    // Without a known format the texels cannot be described, so the payload is the sole entry.
    if (format == nullptr) {
        return files;
    }
    for (size_t i = 0; i < copy.frames.size(); i++) {
        const SpriteFrame& frame = copy.frames[i];
        const std::string frameSuffix = "_" + std::to_string(i);
        if (IsPaletteFormat(*format)) {
            std::vector<uint8_t> palette = frame.palette;
            // Pads a short palette with zeros and cuts a long one, at two bytes per entry: 16
            // entries give 32 bytes.
            palette.resize(PaletteEntryCount(*format) * 2, 0);
            files.emplace_back(frameSuffix + "_TLUT", WriteTlutEntry(palette));
        }
        for (size_t j = 0; j < frame.chunks.size(); j++) {
            const SpriteChunk& chunk = frame.chunks[j];
            // Chunk 1 of frame 0 becomes "_0_1", beside that frame's "_0_TLUT". Negative sizes are
            // raised to 0 first, as -1 cast to unsigned would become 4294967295.
            files.emplace_back(frameSuffix + "_" + std::to_string(j),
                               WriteTextureEntry(*format, static_cast<uint32_t>(std::max<int16_t>(chunk.width, 0)),
                                                 static_cast<uint32_t>(std::max<int16_t>(chunk.height, 0)),
                                                 chunk.texels));
        }
    }
    return files;
}

ExportResult SpriteBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                          std::string& entryName, YAML::Node& node, std::string* replacement) {
    const auto sprite = std::static_pointer_cast<SpriteData>(data);
    const std::vector<char> payload = WriteSpritePayload(*sprite);
    write.write(payload.data(), static_cast<std::streamsize>(payload.size()));
    // The extra entries are registered when the sprite owns its frames, and Companion::Instance
    // must be set by then.
    if (sprite->ownFrames) {
        for (auto& [suffix, bytes] : BuildSpriteArchiveFiles(*sprite)) {
            // The payload already went to the stream, so its empty suffix is skipped here.
            if (!suffix.empty()) {
                Companion::Instance->AddOrderedExtraFile(entryName + suffix, std::move(bytes));
            }
        }
    }
    return std::nullopt;
}

} // namespace QZ64
