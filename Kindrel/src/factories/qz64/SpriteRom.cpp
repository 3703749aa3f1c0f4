// The console sprite: a 16-byte header, a table of frame positions, and per frame a
// 20-byte header, a palette for CI formats and its chunks, each an 8-byte header with
// its texels at the next multiple of 8. A frame count above 256 marks a plain picture:
// one RGBA16 chunk whose header stands at 8.
#include "Companion.h"
#include "bytestream/ByteFields.h"
#include "factories/qz64/SpriteFactory.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

namespace {

// Size in bytes of each fixed part. The positions handed between the functions below count from
// the start of the decoded bytes, not from the frame or chunk they belong to.
constexpr size_t kHeaderSize = 16;
constexpr size_t kFrameHeaderSize = 20;
constexpr size_t kChunkHeaderSize = 8;
// 256 frames still make a table; from 257 on ReadConsoleSprite declines the sprite and
// SpriteFactory::parse takes it as a plain picture.
constexpr int16_t kMaxFrames = 256;
constexpr size_t kPlainPictureChunk = 8;

// Rounds up and leaves a multiple of 8 as it is: 44 gives 48, and 48 stays 48.
uint64_t AlignTo8(uint64_t position) {
    return (position + 7) / 8 * 8;
}

struct ConsoleHeader {
    int16_t frameCount;
    int16_t formatCode;
    uint16_t unk4;
    uint16_t unk6;
    uint16_t displayWidth;
    uint16_t displayHeight;
    uint32_t animation;
};

// Reads 16 bytes without a length check, so callers compare the size with kHeaderSize first. The
// frame count is signed: 0xFFFF becomes -1, which passes the test against kMaxFrames and then
// walks no frames, since SpriteWalk raises it to 0.
ConsoleHeader ReadConsoleHeader(const uint8_t* bytes) {
    return { static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(bytes)),
             static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(bytes + 2)),
             Bytestream::LoadBigEndian<uint16_t>(bytes + 4),
             Bytestream::LoadBigEndian<uint16_t>(bytes + 6),
             Bytestream::LoadBigEndian<uint16_t>(bytes + 8),
             Bytestream::LoadBigEndian<uint16_t>(bytes + 10),
             Bytestream::LoadBigEndian<uint32_t>(bytes + 12) };
}

int16_t S16(const std::vector<uint8_t>& bytes, uint64_t at) {
    return static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(bytes.data() + at));
}

// Needs all 20 bytes at the position, which FramePosition has checked for both callers. They read
// the chunk count themselves with S16.
SpriteFrameHeader ReadFrameHeader(const std::vector<uint8_t>& bytes, uint64_t at) {
    // The chunk count at +8 is not part of the header record.
    return { S16(bytes, at),      S16(bytes, at + 2),  S16(bytes, at + 4),  S16(bytes, at + 6), S16(bytes, at + 10),
             S16(bytes, at + 12), S16(bytes, at + 14), S16(bytes, at + 16), S16(bytes, at + 18) };
}

// The record's fields from the console header, without tables or frames.
std::shared_ptr<SpriteData> SpriteOfHeader(const ConsoleHeader& header) {
    auto sprite = std::make_shared<SpriteData>();
    sprite->frameCount = header.frameCount;
    sprite->formatCode = header.formatCode;
    sprite->unk4 = header.unk4;
    sprite->unk6 = header.unk6;
    sprite->displayWidth = header.displayWidth;
    sprite->displayHeight = header.displayHeight;
    // The four fields are packed from the top bit down in 4, 3, 2 and 2 bits. The word 0x52A00000
    // gives speed 5, type 1, direction 1 and flip 1. The low 21 bits are not kept.
    sprite->animationSpeed = static_cast<uint8_t>(header.animation >> 28 & 0xF);
    sprite->animationType = static_cast<uint8_t>(header.animation >> 25 & 0x7);
    sprite->animationDirection = static_cast<uint8_t>(header.animation >> 23 & 0x3);
    sprite->flip = static_cast<uint8_t>(header.animation >> 21 & 0x3);
    return sprite;
}

// The positions the walks visit, each checked against the end of the bytes.
class SpriteWalk {
  public:
    // Keeps references to the bytes and the format, so both must outlive the walk. A negative
    // frame count becomes 0 before it is stored unsigned; otherwise -1 would turn into a huge
    // number of frames.
    SpriteWalk(const std::vector<uint8_t>& bytes, const TexelFormat& format, int16_t frameCount)
        : mBytes(bytes), mFormat(format), mFrames(std::max<int16_t>(frameCount, 0)) {}

    // The sum is taken in 64 bits, so a position built from a 32-bit table entry cannot wrap round
    // and seem to fit.
    bool Fits(uint64_t at, uint64_t size) const { return at + size <= mBytes.size(); }

    // The position of frame i, or nothing when the table or the header does not fit.
    std::optional<uint64_t> FramePosition(size_t i) const {
        // Table entries count from the end of the table. With two frames the table ends at 16 + 8
        // = 24, so an entry of 0 puts its frame at 24. Checking the whole table covers the load of
        // entry i only while i is below FrameCount().
        const uint64_t tableEnd = kHeaderSize + 4 * uint64_t { mFrames };
        if (!Fits(kHeaderSize, 4 * uint64_t { mFrames })) {
            return std::nullopt;
        }
        const uint64_t at = tableEnd + Bytestream::LoadBigEndian<uint32_t>(mBytes.data() + kHeaderSize + 4 * i);
        return Fits(at, kFrameHeaderSize) ? std::optional<uint64_t>(at) : std::nullopt;
    }

    size_t FrameCount() const { return mFrames; }
    const TexelFormat& Format() const { return mFormat; }
    // Two bytes for each entry, so a palette of 16 entries takes 32 bytes. Formats without a
    // palette give 0.
    uint64_t PaletteBytes() const { return IsPaletteFormat(mFormat) ? 2 * uint64_t { PaletteEntryCount(mFormat) } : 0; }

  private:
    const std::vector<uint8_t>& mBytes;
    const TexelFormat& mFormat;
    size_t mFrames;
};

// The chunk header at cursor, its texels at the next multiple of 8; nothing, with the
// fault, when the header lies past the end or a size is negative.
struct ConsoleChunk {
    SpriteChunk chunk;
    uint64_t texelsAt;
    // First byte after the texels. The next chunk header starts right here without rounding; only
    // palettes and texels are aligned.
    uint64_t end;
};

// Checks that the header fits, but not the texels: end may lie past the bytes, and a caller that
// copies texels has to compare it first, as ReadConsoleSprite does. The registering walk needs
// only positions and sizes. With a header at 80 the texels start at 88, and a 4 x 4 RGBA16 chunk
// of 32 bytes ends at 120.
std::optional<ConsoleChunk> ReadChunkAt(const std::vector<uint8_t>& bytes, const TexelFormat& format, uint64_t cursor,
                                        std::string& fault) {
    if (cursor + kChunkHeaderSize > bytes.size()) {
        fault = fmt::format("lies past the end of its {} bytes", bytes.size());
        return std::nullopt;
    }
    ConsoleChunk read {
        { S16(bytes, cursor), S16(bytes, cursor + 2), S16(bytes, cursor + 4), S16(bytes, cursor + 6), {} },
        AlignTo8(cursor + kChunkHeaderSize),
        0
    };
    // Refused before end is worked out, because a negative size gives no usable byte count. A size
    // of 0 passes and leaves end equal to texelsAt.
    if (read.chunk.width < 0 || read.chunk.height < 0) {
        fault = fmt::format("has a negative size, {} x {}", read.chunk.width, read.chunk.height);
        return std::nullopt;
    }
    read.end = read.texelsAt + TexelByteSize(format, read.chunk.width, read.chunk.height);
    return read;
}

// Declares a texture asset found inside the sprite, when registering.
void DeclareTexture(bool registering, YAML::Node texture) {
    if (registering && Companion::Instance != nullptr) {
        Companion::Instance->AddAsset(texture);
    }
}

// The walk of SpriteFactory::parse: tables from the bytes, each palette and chunk
// declared as a texture. Stops, logged, at a part that lies past the end.
class RegisteringWalk {
  public:
    RegisteringWalk(const std::vector<uint8_t>& bytes, const std::string& symbol, uint32_t offset, bool registering)
        : mBytes(bytes), mSymbol(symbol), mOffset(offset), mRegistering(registering) {}

    // Fills chunkCounts, frameHeaders and chunkPositions in frame order. A fault ends the walk but
    // keeps what was gathered. A frame's count goes in before its chunks are read, so after a stop
    // the counts can promise more positions than there are; WriteSpriteLayoutYaml caps them.
    void Frames(SpriteData& sprite, const SpriteWalk& walk) {
        for (size_t i = 0; i < walk.FrameCount(); i++) {
            const auto at = walk.FramePosition(i);
            if (!at) {
                return Stop(fmt::format("frame {} lies past the end of its {} bytes", i, mBytes.size()));
            }
            const int16_t chunkCount = S16(mBytes, *at + 8);
            sprite.chunkCounts.push_back(static_cast<uint16_t>(chunkCount));
            sprite.frameHeaders.push_back(ReadFrameHeader(mBytes, *at));
            const std::string prefix = fmt::format("{}_{}_", mSymbol, i);
            uint64_t cursor = *at + kFrameHeaderSize;
            if (IsPaletteFormat(walk.Format())) {
                // For a frame at 24 the header ends at 44, the palette starts at 48 and, with 32
                // bytes, the first chunk header stands at 80.
                const uint64_t palette = AlignTo8(cursor);
                YAML::Node texture;
                texture["type"] = "TEXTURE";
                texture["offset"] = static_cast<uint32_t>(mOffset + palette);
                texture["format"] = "TLUT";
                texture["ctype"] = "u16";
                texture["colors"] = PaletteEntryCount(walk.Format());
                // Chunk builds the same name for tlut_symbol, which ties an indexed texture to its
                // palette, so the two must stay alike. Frame 2 of flame gives flame_2_TLUT, and
                // its chunk 1 gives flame_2_1.
                texture["symbol"] = prefix + "TLUT";
                DeclareTexture(mRegistering, texture);
                cursor = palette + walk.PaletteBytes();
            }
            for (int16_t j = 0; j < chunkCount; j++) {
                std::string fault;
                if (!Chunk(sprite, cursor, walk.Format(), prefix, j, mRegistering, fault)) {
                    return Stop(fmt::format("chunk {} of frame {} {}", j, i, fault));
                }
            }
        }
    }

    void PlainPicture(SpriteData& sprite) {
        // The header takes bytes 8 to 15, so the texels start at 16. The chunk is read as RGBA16
        // whatever format code the header holds, and it is declared without asking mRegistering.
        // chunkCounts stays empty.
        uint64_t cursor = kPlainPictureChunk;
        std::string fault;
        if (!Chunk(sprite, cursor, GetTexelFormat(TexelKind::RGBA16), mSymbol + "_0_", 0, true, fault)) {
            Stop("its picture " + fault);
        }
    }

  private:
    // Reads the chunk header at cursor, declares its texture and moves the cursor past
    // its texels; false, with the fault, when the chunk cannot be read.
    bool Chunk(SpriteData& sprite, uint64_t& cursor, const TexelFormat& format, const std::string& prefix,
               int16_t index, bool registering, std::string& fault) {
        const auto read = ReadChunkAt(mBytes, format, cursor, fault);
        if (!read) {
            return false;
        }
        // Recorded whether or not the texture is declared, so the tables come out the same in both
        // cases.
        sprite.chunkPositions.push_back({ read->chunk.x, read->chunk.y });
        YAML::Node texture;
        texture["type"] = "TEXTURE";
        texture["offset"] = static_cast<uint32_t>(mOffset + read->texelsAt);
        texture["format"] = format.name;
        if (IsPaletteFormat(format)) {
            texture["tlut_symbol"] = prefix + "TLUT";
        }
        texture["ctype"] = "u16";
        texture["width"] = read->chunk.width;
        texture["height"] = read->chunk.height;
        texture["symbol"] = prefix + std::to_string(index);
        DeclareTexture(registering, texture);
        cursor = read->end;
        return true;
    }

    void Stop(const std::string& fault) const {
        KINDREL_LOG_ERROR("Sprite {}: {}", mSymbol, fault);
    }

    const std::vector<uint8_t>& mBytes;
    const std::string& mSymbol;
    uint32_t mOffset;
    bool mRegistering;
};

} // namespace

// Reads the sprite with its palettes and texels, all or nothing: too few bytes, an unknown format,
// a plain picture or one part that does not fit gives null. Nothing is logged here; parse walks
// the bytes again and reports what it finds.
std::shared_ptr<SpriteData> ReadConsoleSprite(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize) {
        return nullptr;
    }
    const ConsoleHeader header = ReadConsoleHeader(bytes.data());
    const TexelFormat* format = FindSpriteFormat(header.formatCode);
    if (header.frameCount > kMaxFrames || format == nullptr) {
        return nullptr;
    }
    const SpriteWalk walk(bytes, *format, header.frameCount);
    auto sprite = SpriteOfHeader(header);
    for (size_t i = 0; i < walk.FrameCount(); i++) {
        const auto at = walk.FramePosition(i);
        if (!at) {
            return nullptr;
        }
        SpriteFrame frame { ReadFrameHeader(bytes, *at), {}, {} };
        const int16_t chunkCount = S16(bytes, *at + 8);
        uint64_t cursor = *at + kFrameHeaderSize;
        if (IsPaletteFormat(*format)) {
            const uint64_t palette = AlignTo8(cursor);
            if (!walk.Fits(palette, walk.PaletteBytes())) {
                return nullptr;
            }
            frame.palette.assign(bytes.begin() + palette, bytes.begin() + palette + walk.PaletteBytes());
            cursor = palette + walk.PaletteBytes();
        }
        for (int16_t j = 0; j < chunkCount; j++) {
            std::string fault;
            auto read = ReadChunkAt(bytes, *format, cursor, fault);
            // ReadChunkAt leaves end unchecked, and without this comparison the assign below would
            // read past the buffer.
            if (!read || read->end > bytes.size()) {
                return nullptr;
            }
            read->chunk.texels.assign(bytes.begin() + read->texelsAt, bytes.begin() + read->end);
            // Only the chunk is moved out of read, so its end is still there to move the cursor.
            frame.chunks.push_back(std::move(read->chunk));
            cursor = read->end;
        }
        sprite->frames.push_back(std::move(frame));
    }
    sprite->RebuildTables();
    return sprite;
}

// Reads the bytes twice: ReadConsoleSprite tries for the whole sprite, then RegisteringWalk
// gathers the tables and declares textures. Nothing is returned for too few bytes or an unknown
// format; a walk that stops midway still yields the sprite with the tables it has.
std::optional<std::shared_ptr<IParsedData>> SpriteFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    const auto offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    // Null data gives an empty vector, which the size test below turns into an error.
    const std::vector<uint8_t> bytes(chunk.data, chunk.data + (chunk.data != nullptr ? chunk.size : 0));
    const std::shared_ptr<SpriteData> whole = ReadConsoleSprite(bytes);
    const bool moddingRun =
        Companion::Instance != nullptr && Companion::Instance->GetExportType() == ExportType::Modding;
    // A modding run that got the whole sprite exports its pictures with the sprite's YAML, so its
    // palettes and chunks need no textures of their own. In other runs, or when the whole read
    // failed, they are declared.
    const bool registering = whole == nullptr || !moddingRun;
    if (bytes.size() < kHeaderSize) {
        KINDREL_LOG_ERROR("Sprite {}: {} bytes are too few for a sprite header", symbol, bytes.size());
        return std::nullopt;
    }

    const ConsoleHeader header = ReadConsoleHeader(bytes.data());
    const TexelFormat* format = FindSpriteFormat(header.formatCode);
    if (format == nullptr) {
        KINDREL_LOG_WARN("UNRECOGNISED FORMAT 0x{:X}", static_cast<uint16_t>(header.formatCode));
        return std::nullopt;
    }
    auto sprite = SpriteOfHeader(header);
    RegisteringWalk registeringWalk(bytes, symbol, offset, registering);
    if (header.frameCount > kMaxFrames) {
        registeringWalk.PlainPicture(*sprite);
    } else {
        registeringWalk.Frames(*sprite, SpriteWalk(bytes, *format, header.frameCount));
    }
    // Frames come only from a complete read. When they stay empty, SpriteModdingExporter writes
    // the layout instead of pictures.
    if (whole != nullptr) {
        sprite->frames = whole->frames;
    }
    return sprite;
}

} // namespace QZ64
