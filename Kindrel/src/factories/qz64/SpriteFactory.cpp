// The sprite factory's exporters and its reading of modding files: the descriptor
// with pictures, or the layout-only file, which adds chunks to a sprite of the ROM or,
// for an "additive" asset, describes a sprite of its own from chunk pictures found
// among the modding files.
#include "factories/qz64/SpriteFactory.h"

#include "Companion.h"
#include "bytestream/ByteFields.h"
#include "bytestream/LogText.h"
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/SpriteModding.h"
#include "utils/ExtractorLog.h"
#include "utils/ModdingFiles.h"
#include "utils/YamlValues.h"

#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>

namespace QZ64 {

namespace {

// Textures of added chunks stand at offsets no asset of the ROM uses, one per chunk.
constexpr uint32_t kAddedChunkOffset = 0xF0000000;
// Stands in when a layout-only file has no "FormatCode"; FindSpriteFormat maps it to IA8, the same
// format whose name the added textures take when the code is unknown.
constexpr int16_t kDefaultFormatCode = 0x0100;

// An empty path when there is no Companion instance, so the callers need no null test of their
// own.
std::filesystem::path ModdingDirectory() {
    return Companion::Instance != nullptr ? std::filesystem::path(Companion::Instance->GetModdingPath())
                                          : std::filesystem::path();
}

// The modding file indexed under the virtual path, or one whose virtual path ends
// with "/" and it.
const std::string* FindModdingFile(const std::string& name) {
    if (Companion::Instance == nullptr) {
        return nullptr;
    }
    for (const auto& [vpath, file] : Companion::Instance->GetModdingMap()) {
        // The "/" keeps a match on whole path components: "hero_0_1" finds "sprites/hero_0_1" but
        // not "sprites/superhero_0_1". The first match in the map's order wins, so an exact path
        // gets no preference over a suffix match met earlier.
        if (vpath == name || (vpath.size() > name.size() && vpath.ends_with("/" + name))) {
            return &file;
        }
    }
    return nullptr;
}

struct ChunkSize {
    int32_t width = 0;
    int32_t height = 0;
};

// False covers three cases: no file is indexed under the name (silent, the caller decides whether
// to warn), the path doesn't resolve within the limits (logged here), or the file's header is not
// that of a PNG of usable size.
bool FindModdingPngSize(const std::string& name, int32_t& width, int32_t& height) {
    const std::string* file = FindModdingFile(name);
    if (file == nullptr) {
        return false;
    }
    std::string reason;
    const auto path = ResolveModdingFile(ModdingDirectory(), {}, *file, kMaxModdingFileBytes, reason);
    if (!path) {
        KINDREL_LOG_ERROR("Sprite modding: chunk picture {} is not read: {}", Bytestream::EscapeForLog(name),
                          Bytestream::EscapeForLog(reason));
        return false;
    }
    return ReadPngSize(path->string(), width, height);
}

// The size of the picture of chunk k of the sprite's only frame, when one is indexed.
std::optional<ChunkSize> FindChunkSize(const std::string& symbol, size_t k) {
    ChunkSize size;
    // The name is symbol, frame 0 and chunk index, such as "hero_0_2". parse_modding gives the
    // chunk's texture asset the same symbol, which ties picture and asset together, so the two
    // patterns have to change together.
    if (!FindModdingPngSize(fmt::format("{}_0_{}", symbol, k), size.width, size.height)) {
        return std::nullopt;
    }
    return size;
}

// The layout-only file's one frame: its chunk positions, checked against ChunkCount.
std::vector<SpriteChunkPosition> ReadLayoutChunks(YAML::Node& frame) {
    const auto count = GetRequiredYamlValue<uint16_t>(frame, "ChunkCount");
    std::vector<SpriteChunkPosition> positions;
    YAML::Node chunks = GetYamlEntry(frame, "Chunks");
    // A missing or scalar "Chunks" runs no iteration and ends in the mismatch error below.
    for (size_t i = 0; chunks.IsSequence() && i < chunks.size(); i++) {
        YAML::Node chunk = chunks[i];
        positions.push_back({ GetRequiredYamlValue<int16_t>(chunk, "X"), GetRequiredYamlValue<int16_t>(chunk, "Y") });
    }
    // An empty list is refused even when ChunkCount is 0, so the caller can rely on at least one
    // position and on a count that fits in 16 bits.
    if (positions.empty() || positions.size() != count) {
        throw std::runtime_error(
            fmt::format("Sprite modding: ChunkCount {} != Chunks listed {}", count, positions.size()));
    }
    return positions;
}

// Without a "FrameHeader" map the frame gets pivot 0, bounds 0 and the size worked out from its
// chunks. With one, each key overrides its own field and an absent key keeps that same default.
SpriteFrameHeader ReadAdditiveFrameHeader(YAML::Node& frame, int16_t width, int16_t height) {
    YAML::Node header = GetYamlEntry(frame, "FrameHeader");
    if (!header.IsMap()) {
        return { 0, 0, width, height, 0, 0, 0, 0, 0 };
    }
    const auto value = [&](const char* key, int16_t fallback) {
        return GetYamlValueOr<int16_t>(header, key, fallback);
    };
    // The values fill SpriteFrameHeader by position, so the order here has to follow its fields:
    // unkC, unkE, unk10 and unk12 land in boundsLeft, boundsTop, boundsRight and boundsBottom.
    return { value("x", 0),    value("y", 0),    value("w", width), value("h", height), value("unkA", 0),
             value("unkC", 0), value("unkE", 0), value("unk10", 0), value("unk12", 0) };
}

} // namespace

bool ReadPngSize(const std::string& path, int32_t& width, int32_t& height) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof(head))) {
        return false;
    }
    if (std::memcmp(head, PngSignature, sizeof(PngSignature)) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    // After the 8-byte signature come the chunk's length (4 bytes) and "IHDR" (4), which puts the
    // width at byte 16 and the height at 20. Bytes 00 00 01 40 give 320. A value of 2^31 or more
    // turns negative in the cast and fails the range test; the outputs are already written by
    // then, so they mean something only when the result is true.
    width = static_cast<int32_t>(Bytestream::LoadBigEndian<uint32_t>(head + 16));
    height = static_cast<int32_t>(Bytestream::LoadBigEndian<uint32_t>(head + 20));
    return width > 0 && height > 0 && width <= INT16_MAX && height <= INT16_MAX;
}

// The file's content picks the path. A "Format" entry marks a descriptor with pictures, which
// ReadSpriteYaml reads whole. Otherwise exactly one entry in "Frames" marks a layout to apply,
// either as a sprite of its own or on top of the ROM's.
std::optional<std::shared_ptr<IParsedData>> SpriteFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                         YAML::Node& node) {
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    YAML::Node sprite = LoadModdingAssetNode(buffer, symbol);

    const YAML::Node format = GetYamlEntry(sprite, "Format");
    if (format.IsDefined() && !format.IsNull()) {
        const std::string vpath = GetYamlValueOr(node, "vpath", "");
        // Picture names in the descriptor are relative to its own directory, which comes from its
        // indexed file, or from Companion's current file when the virtual path isn't indexed. A
        // descriptor at "sprites/hero.yaml" has its pictures looked up from "sprites".
        const std::string* indexed = FindModdingFile(vpath);
        const std::string relative = indexed != nullptr               ? *indexed
                                     : Companion::Instance != nullptr ? Companion::Instance->GetCurrentFile()
                                                                      : std::string();
        const std::filesystem::path directory = std::filesystem::path(relative).parent_path();
        auto read = std::make_shared<SpriteData>();
        std::string error;
        const auto reader = [&](const std::string& name, std::vector<uint8_t>& bytes) {
            std::string reason;
            if (!ReadModdingFile(ModdingDirectory(), directory, name, bytes, reason)) {
                // ReadSpriteYaml learns only that the read failed, so the detailed reason has to
                // be logged here.
                KINDREL_LOG_ERROR("Sprite modding: {}: {}", Bytestream::EscapeForLog(vpath),
                                  Bytestream::EscapeForLog(reason));
                return false;
            }
            return true;
        };
        if (!ReadSpriteYaml(std::string(buffer.begin(), buffer.end()), reader, *read, error)) {
            throw std::runtime_error(fmt::format("Sprite modding: {}: {}", vpath, error));
        }
        return read;
    }

    YAML::Node frames = GetYamlEntry(sprite, "Frames");
    // With no frame or several, the result is the sprite as parsed from the ROM and nothing else
    // in the file is applied.
    if (!frames.IsSequence() || frames.size() != 1) {
        return parse(Companion::Instance->GetRomData(), node);
    }
    YAML::Node frame = frames[0];
    const std::vector<SpriteChunkPosition> positions = ReadLayoutChunks(frame);
    // Chunks without a picture keep their position but get no texture: there is
    // nothing to read one from.
    std::vector<std::optional<ChunkSize>> sizes(positions.size());
    // Index of the first chunk that needs a texture asset: 0 for an additive sprite, the ROM
    // sprite's chunk count otherwise. If the ROM has 4 chunks and the file lists 6, only chunks 4
    // and 5 get one.
    size_t firstNew = 0;
    auto result = std::make_shared<SpriteData>();
    if (GetYamlValueOr(node, "additive", false)) {
        int64_t width = 0, height = 0;
        for (size_t k = 0; k < positions.size(); k++) {
            sizes[k] = FindChunkSize(symbol, k);
            if (!sizes[k]) {
                KINDREL_LOG_WARN("Sprite modding: no PNG found for additive chunk {}_0_{}; frame size may be wrong",
                                 symbol, k);
            }
            // The frame reaches to the furthest right and bottom edge: chunks of 32 x 32 at (0, 0)
            // and 16 x 32 at (32, 0) give 48 x 32. A chunk without a picture counts as 0 x 0, so
            // just its position adds to the extent.
            const ChunkSize size = sizes[k].value_or(ChunkSize {});
            width = std::max<int64_t>(width, int64_t { positions[k].x } + size.width);
            height = std::max<int64_t>(height, int64_t { positions[k].y } + size.height);
        }
        // The frame's size is a signed 16-bit field of the sprite.
        if (width > INT16_MAX || height > INT16_MAX) {
            throw std::runtime_error(fmt::format(
                "Sprite modding: additive sprite {} would be {} x {} texels, more than a sprite frame holds", symbol,
                width, height));
        }
        if (width < 1 || height < 1) {
            throw std::runtime_error(
                fmt::format("Sprite modding: additive sprite {} has no readable chunk artwork", symbol));
        }
        // These four are read as signed and stored unsigned, so -1 in the file becomes 65535. The
        // display size falls back to the computed frame size, which the checks above have brought
        // within 16 bits.
        result->unk4 = static_cast<uint16_t>(GetYamlValueOr<int16_t>(sprite, "Unk4", 0));
        result->unk6 = static_cast<uint16_t>(GetYamlValueOr<int16_t>(sprite, "Unk6", 0));
        result->displayWidth = static_cast<uint16_t>(GetYamlValueOr<int16_t>(sprite, "Unk8", width));
        result->displayHeight = static_cast<uint16_t>(GetYamlValueOr<int16_t>(sprite, "UnkA", height));
        result->frameHeaders = { ReadAdditiveFrameHeader(frame, static_cast<int16_t>(width),
                                                         static_cast<int16_t>(height)) };
    } else {
        const auto rom = parse(Companion::Instance->GetRomData(), node);
        if (!rom) {
            throw std::runtime_error("Sprite modding: " + symbol + " isn't in the ROM to build on");
        }
        // The sprite of the ROM with its header fields and frame headers, without its
        // pictures.
        const auto& base = static_cast<const SpriteData&>(**rom);
        // Taken from the ROM's sprite, because the result's own positions are replaced by the
        // file's list further down.
        firstNew = base.chunkPositions.size();
        *result = base;
        // The ROM's pictures don't cover the added chunks. With no frames, the tables set below
        // stand by themselves instead of being derived from frames.
        result->frames.clear();
        for (size_t k = firstNew; k < positions.size(); k++) {
            sizes[k] = FindChunkSize(symbol, k);
            if (!sizes[k]) {
                KINDREL_LOG_WARN("Sprite modding: no PNG found for added chunk {}_0_{}", symbol, k);
            }
        }
    }
    // From here on both branches share the code. An absent key gives 1 frame and the default
    // format, not the values copied from the ROM's sprite.
    result->frameCount = GetYamlValueOr<int16_t>(sprite, "FrameCount", 1);
    result->formatCode = GetYamlValueOr<int16_t>(sprite, "FormatCode", kDefaultFormatCode);
    // One entry for the one frame; it equals the number of chunk positions, which ReadLayoutChunks
    // has matched against a 16-bit count.
    result->chunkCounts = { static_cast<uint16_t>(positions.size()) };
    result->chunkPositions = positions;

    const TexelFormat* texelFormat = FindSpriteFormat(result->formatCode);
    // The sprite keeps an unknown format code unchanged, but a texture needs a format name, so IA8
    // is used for it.
    const char* formatName = texelFormat != nullptr ? texelFormat->name : GetTexelFormat(TexelKind::IA8).name;
    for (size_t k = firstNew; k < positions.size(); k++) {
        if (!sizes[k]) {
            continue;
        }
        YAML::Node texture;
        texture["type"] = "TEXTURE";
        // Chunk 5 gets 0xF0000005, so the chunks of one sprite never share an offset.
        texture["offset"] = kAddedChunkOffset + static_cast<uint32_t>(k);
        texture["format"] = formatName;
        texture["ctype"] = "u16";
        texture["width"] = sizes[k]->width;
        texture["height"] = sizes[k]->height;
        texture["symbol"] = fmt::format("{}_0_{}", symbol, k);
        Companion::Instance->AddAsset(texture);
    }
    return result;
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> SpriteFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Code, std::make_shared<SpriteCodeExporter>() },
        { ExportType::Binary, std::make_shared<SpriteBinaryExporter>() },
        { ExportType::Modding, std::make_shared<SpriteModdingExporter>() },
    };
}

} // namespace QZ64
