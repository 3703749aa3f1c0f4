// The sprite reader: a "QZSP" entry with the textures of its chunks and palettes read
// into a sprite resource, and the game's sprite record laid out from it.
#include "ResourceFixture.h"

#include "Resource/Alt/AltAssets.h"
#include "Resource/SpriteResource.h"
#include "support/GraphicsResources.h"
#include "support/SpriteEntries.h"

#include <cstring>

namespace sprite_reader_test {

namespace {

using namespace qztest;

// Resource path of the sprite under test. The paths of its textures are built from it with Part,
// so the entry and its parts agree on their prefix.
constexpr const char* kPath = "assets/sprite/ASSET_7_SPRITE";
// These three go into CountingTexture as the texture's type, and they set how many bytes a texel
// takes in the sizes below: 4, 2 and half a byte.
constexpr uint32_t kRgba32 = 1;
constexpr uint32_t kRgba16 = 2;
constexpr uint32_t kPalette4 = 3;

// A suffix is "_frame_chunk" for texels and "_frame_TLUT" for a palette, both counted from 0:
// "_1_0" is the first chunk of the second frame.
std::string Part(const std::string& suffix) {
    return kPath + suffix;
}

class SpriteReaderTest : public PortResourceTest {
  protected:
    // Takes parts by value because the sprite's own entry is put in front of them. The archive has
    // to be written before Mount opens it by name.
    void MountSprite(const SpriteFixture& sprite, std::vector<ZipEntry> parts = {}) {
        parts.insert(parts.begin(), { kPath, SpriteEntry(sprite) });
        WriteZip("sprites.v2k", parts);
        Mount({ "sprites.v2k" });
    }

    // Goes through the manager and so through its cache, unlike ReadEntry. It returns a value,
    // which rules out ASSERT macros here, so a failed load comes back as null and callers assert
    // on the pointer before using it.
    std::shared_ptr<Factories::Sprite> Load() {
        const auto sprite = std::dynamic_pointer_cast<Factories::Sprite>(Manager()->LoadResource(kPath));
        EXPECT_NE(sprite, nullptr) << log.Text();
        return sprite;
    }

    // The built record's bytes from its start to the end of its last frame.
    static std::vector<uint8_t> Bytes(Factories::Sprite& sprite, size_t size) {
        // The size comes from the caller because GetPointerSize covers just the header and the
        // frame table, not the frames behind them.
        const auto* base = reinterpret_cast<const uint8_t*>(sprite.GetPointer());
        return { base, base + size };
    }
};

// The little-endian bytes of 16-bit words.
void Words(std::vector<uint8_t>& out, std::initializer_list<int> words) {
    // Negative words come out in two's complement: -2 becomes FE FF.
    for (const int word : words) {
        out.push_back(static_cast<uint8_t>(word));
        out.push_back(static_cast<uint8_t>(word >> 8));
    }
}

// The record holds real 64-bit pointers, so expected addresses are computed from the built
// record's base and written lowest byte first.
void Address(std::vector<uint8_t>& out, const void* address) {
    const auto value = reinterpret_cast<uint64_t>(address);
    for (int i = 0; i < 8; i++) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void Zeros(std::vector<uint8_t>& out, size_t count) {
    out.insert(out.end(), count, 0);
}

// Values wrap after 255, as the cast keeps the low byte.
void Counting(std::vector<uint8_t>& out, size_t count, uint8_t first) {
    for (size_t i = 0; i < count; i++) {
        out.push_back(static_cast<uint8_t>(first + i));
    }
}

TEST_F(SpriteReaderTest, ACI4SpriteIsLaidOutAsTheGameReadsIt) {
    SpriteFixture fixture;
    fixture.format = 0x0001;
    fixture.unk4 = 0x0A0B;
    fixture.unk6 = 0x0C0D;
    fixture.displayWidth = 20;
    fixture.displayHeight = 30;
    // Five bits are set, but the expected animation word keeps the low four, 0xF. With type 5 from
    // bit 4, direction 2 from bit 7 and flip 3 from bit 9 the word is 0x75F.
    fixture.speed = 0x1F;
    fixture.type = 5;
    fixture.direction = 2;
    fixture.flip = 3;
    fixture.positions = { { -2, 3 }, { 4, 5 }, { 6, 7 } };
    // Positions are dealt out in order across the frames: frame 0 takes the first two, frame 1 the
    // third, { 6, 7 }.
    fixture.chunkCounts = { 2, 1 };
    // An entry's frame header has nine values and the built one ten: the chunk count is slipped in
    // as the fifth, so { 1, 2, 8, 4, 9, ... } becomes { 1, 2, 8, 4, 2, 9, ... }.
    fixture.frameHeaders = { { 1, 2, 8, 4, 9, -1, -2, 3, 4 }, { 10, 20, 4, 2, 0, 0, 0, 0, 0 } };
    // Distinct first bytes (0x80, 0x10, 0x20, 0xA0, 0x30) show which texture landed where. The 3 ×
    // 1 chunk needs one and a half bytes at 4 bits a texel and is given 2.
    MountSprite(fixture, { { Part("_0_TLUT"), CountingTexture(kRgba16, 16, 1, 32, 0x80) },
                           { Part("_0_0"), CountingTexture(kPalette4, 4, 2, 4, 0x10) },
                           { Part("_0_1"), CountingTexture(kPalette4, 2, 2, 2, 0x20) },
                           { Part("_1_TLUT"), CountingTexture(kRgba16, 16, 1, 32, 0xA0) },
                           { Part("_1_0"), CountingTexture(kPalette4, 3, 1, 2, 0x30) } });
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    const auto* base = reinterpret_cast<const uint8_t*>(sprite->GetPointer());
    // The padding below is counted in offsets from the base, so it aligns real addresses only if
    // the base itself is aligned.
    ASSERT_EQ(reinterpret_cast<uintptr_t>(base) % 16, 0u);

    std::vector<uint8_t> expected;
    // Header: frame count, format, unk4, unk6, display size, animation bits; the
    // frame table.
    const int animation = 0xF | 5 << 4 | 2 << 7 | 3 << 9;
    Words(expected, { 2, 0x0001, 0x0A0B, 0x0C0D, 20, 30, animation, 0 });
    Address(expected, base + 32);
    Address(expected, base + 114);
    // Frame 0 at 32: header with its chunk count, palette at 56, chunks at 88 and 100
    // with their texels at 96 and 112.
    Words(expected, { 1, 2, 8, 4, 2, 9, -1, -2, 3, 4 });
    // The frame header is 20 bytes and ends at 52; four bytes of padding bring the palette to 56,
    // a multiple of 8.
    Zeros(expected, 4);
    Counting(expected, 32, 0x80);
    Words(expected, { -2, 3, 4, 2 });
    Counting(expected, 4, 0x10);
    Words(expected, { 4, 5, 2, 2 });
    // Texels start on a multiple of 8 too: this chunk's header ends at 108, so its texels move to
    // 112. The first chunk's header ended at 96 and needed no padding.
    Zeros(expected, 4);
    Counting(expected, 2, 0x20);
    // Frame 1 right behind, at 114: palette at 136, chunk at 168.
    Words(expected, { 10, 20, 4, 2, 1, 0, 0, 0, 0, 0 });
    // Frame 1 starts at 114 without alignment of its own, so its header ends at 134 and two bytes
    // are enough to reach 136.
    Zeros(expected, 2);
    Counting(expected, 32, 0xA0);
    Words(expected, { 6, 7, 3, 1 });
    Counting(expected, 2, 0x30);
    EXPECT_EQ(Bytes(*sprite, expected.size()), expected);
    // 16 bytes of header and two 8-byte frame pointers.
    EXPECT_EQ(sprite->GetPointerSize(), 32u);
}

// One RGBA32 frame of the given chunk textures, a position per chunk.
SpriteFixture Rgba32Frame(size_t chunks) {
    SpriteFixture fixture;
    fixture.format = 0x0800;
    for (size_t i = 0; i < chunks; i++) {
        fixture.positions.push_back({ static_cast<int16_t>(10 * i), static_cast<int16_t>(i) });
    }
    fixture.chunkCounts = { static_cast<uint16_t>(chunks) };
    return fixture;
}

std::string Rgba32(uint32_t width, uint32_t height, uint8_t first = 0) {
    return CountingTexture(kRgba32, width, height, width * height * 4, first);
}

// Uses at(), so a missing frame or chunk throws and fails the test instead of reading past the
// vector.
const Factories::Sprite::Chunk& ChunkOf(const Factories::Sprite& sprite, size_t frame, size_t chunk) {
    return sprite.Frames.at(frame).chunks.at(chunk);
}

TEST_F(SpriteReaderTest, AFrameTableOfThreeFramesMakesAPointerSizeOf40) {
    SpriteFixture fixture = Rgba32Frame(0);
    // Three counts of zero give three frames without chunks, which need neither positions nor
    // textures. The size is then 16 + 3 * 8 = 40.
    fixture.chunkCounts = { 0, 0, 0 };
    MountSprite(fixture);
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPointerSize(), 40u);
    EXPECT_EQ(sprite->GetPointer()->frameCount, 3);
}

TEST_F(SpriteReaderTest, APlainPictureBecomesOneFrameOfItsPositions) {
    SpriteFixture fixture;
    fixture.format = 0x0400;
    // No chunk counts are set here, so the frame has to come from the positions: three of them
    // make one frame with three chunks.
    fixture.positions = { { 0, 0 }, { 0, 8 }, { 0, 16 } };
    MountSprite(fixture, { { Part("_0_0"), CountingTexture(kRgba16, 4, 8, 64) },
                           { Part("_0_1"), CountingTexture(kRgba16, 4, 8, 64) },
                           { Part("_0_2"), CountingTexture(kRgba16, 4, 8, 64) } });
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->Frames.size(), 1u);
    EXPECT_EQ(sprite->Format, 0x0400);
    ASSERT_EQ(sprite->Frames[0].chunks.size(), 3u);
    EXPECT_EQ(ChunkOf(*sprite, 0, 2).header.y, 16);
    EXPECT_EQ(sprite->Frames[0].header.chunkCount, 3);
    const std::string line = std::string("[port] Special sprite detected: fmt=0x400 positions=3 path='") + kPath + "'";
    // Adds up matches, so a line logged twice fails as well as a missing one.
    size_t seen = 0;
    for (const auto& message : log.Messages()) {
        seen += message.level == spdlog::level::info && message.text == line;
    }
    EXPECT_EQ(seen, 1u) << log.Text();
}

// The parameter is a sprite format and the palette size in bytes it calls for: 32 is 16 colours of
// two bytes, 512 is 256 colours.
class SpritePalette : public SpriteReaderTest, public testing::WithParamInterface<std::pair<uint16_t, size_t>> {};

TEST_P(SpritePalette, AMissingPaletteIsZeroAndAShortOneIsFilledUp) {
    const auto [format, size] = GetParam();
    SpriteFixture fixture;
    fixture.format = format;
    fixture.chunkCounts = { 0, 0 };
    // Frame 0 has no palette entry at all. Frame 1 has four colours, bytes 1 to 8, so byte 7 is
    // the last one from the texture and byte 8 the first filled in.
    MountSprite(fixture, { { Part("_1_TLUT"), CountingTexture(kRgba16, 4, 1, 8, 1) } });
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Frames[0].palette, std::vector<uint8_t>(size, 0));
    ASSERT_EQ(sprite->Frames[1].palette.size(), size);
    EXPECT_EQ(sprite->Frames[1].palette[7], 8);
    EXPECT_EQ(sprite->Frames[1].palette[8], 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, SpritePalette,
                         testing::Values(std::pair<uint16_t, size_t> { 0x0001, 32 },
                                         std::pair<uint16_t, size_t> { 0x0004, 512 }));

TEST_F(SpriteReaderTest, RowsOfA32BitChunkAreWidenedToFourTexels) {
    // Six texels are 24 bytes a row, widened to eight texels or 32 bytes. Source bytes count from
    // 1, so row 1 starts with 25, which must move from offset 24 to 32.
    MountSprite(Rgba32Frame(1), { { Part("_0_0"), Rgba32(6, 2, 1) } });
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    const auto& chunk = ChunkOf(*sprite, 0, 0);
    EXPECT_EQ(chunk.header.width, 8);
    ASSERT_EQ(chunk.texels.size(), 8u * 2 * 4);
    EXPECT_EQ(chunk.texels[23], 24) << "the last byte of row 0";
    EXPECT_EQ(chunk.texels[24], 0);
    EXPECT_EQ(chunk.texels[31], 0);
    EXPECT_EQ(chunk.texels[32], 25) << "row 1 starts at its new width";
}

// A strip holds 64 rows here, as 64 * 64 = 4096, and the next one starts 63 rows further on,
// sharing one row. 128 rows give strips from rows 0, 63 and 126, the last with 2 rows.
TEST_F(SpriteReaderTest, ChunksOfMoreThan4096TexelsAreCutIntoOverlappingStrips) {
    MountSprite(
        Rgba32Frame(3),
        { { Part("_0_0"), Rgba32(64, 64) }, { Part("_0_1"), Rgba32(64, 65) }, { Part("_0_2"), Rgba32(64, 128) } });
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    const auto& chunks = sprite->Frames[0].chunks;
    struct Strip {
        int16_t y;
        int16_t height;
    };
    // Position y of chunk i is i.
    const std::vector<Strip> expected = {
        { 0, 64 }, { 1, 64 }, { 1 + 63, 2 }, { 2, 64 }, { 2 + 63, 64 }, { 2 + 126, 2 }
    };
    ASSERT_EQ(chunks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(chunks[i].header.y, expected[i].y) << i;
        EXPECT_EQ(chunks[i].header.height, expected[i].height) << i;
        EXPECT_EQ(chunks[i].texels.size(), 64u * 4 * static_cast<size_t>(expected[i].height)) << i;
        // A chunk that was cut loses its name in all its strips, including the first; the uncut 64
        // × 64 chunk keeps its own.
        EXPECT_EQ(chunks[i].name.empty(), i != 0) << i;
    }
    // The second strip of the 64 × 65 chunk starts with its row 63.
    EXPECT_EQ(chunks[2].texels[0], static_cast<uint8_t>(63 * 64 * 4));
    EXPECT_EQ(sprite->Frames[0].header.chunkCount, 6);
}

TEST_F(SpriteReaderTest, AMissingChunkTextureGivesItsPositionToTheNextChunk) {
    MountSprite(Rgba32Frame(3), { { Part("_0_0"), Rgba32(4, 1) }, { Part("_0_2"), Rgba32(4, 1) } });
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->Frames[0].chunks.size(), 2u);
    // Positions are used up by the textures found, not by chunk number: the chunk from "_0_2" sits
    // at x 10, the position of the missing "_0_1", not at 20.
    EXPECT_EQ(ChunkOf(*sprite, 0, 1).header.x, 10);
    EXPECT_EQ(ChunkOf(*sprite, 0, 1).name, "__VRK__" + Part("_0_2"));
    EXPECT_EQ(sprite->Frames[0].header.chunkCount, 2);
}

TEST_F(SpriteReaderTest, ABuiltSpriteNamesItsWholeChunksUntilItGoes) {
    MountSprite(Rgba32Frame(2), { { Part("_0_0"), Rgba32(4, 1) }, { Part("_0_1"), Rgba32(64, 65) } });
    std::vector<const void*> chunks;
    {
        auto sprite = Load();
        ASSERT_NE(sprite, nullptr);
        const auto* base = reinterpret_cast<const uint8_t*>(sprite->GetPointer());
        // Header 16, one frame pointer 8, frame header 20: the first chunk is at offset 44, as
        // this format has no palette to align.
        const uint8_t* first = base + 16 + 8 + 20;
        // The first chunk's header ends at 52 and its texels are padded to 56, hence 12, plus 16
        // bytes of texels. The second chunk is a full strip whose texels need no padding.
        chunks = { first, first + 12 + 16, first + 12 + 16 + 8 + 64 * 64 * 4 };
        EXPECT_EQ(ChunkNameRegistry_Lookup(chunks[0]), HdPathPool_Intern("__VRK__" + Part("_0_0")));
        EXPECT_EQ(ChunkNameRegistry_Lookup(chunks[1]), nullptr) << "a strip has no name";
        EXPECT_EQ(ChunkNameRegistry_Lookup(chunks[2]), nullptr);
        // The manager's reference has to go too, or the sprite would outlive the block and its
        // names would stay registered. Afterwards the addresses serve just as lookup keys and are
        // not read through.
        Manager()->UnloadResource(kPath);
    }
    EXPECT_EQ(ChunkNameRegistry_Lookup(chunks[0]), nullptr);
}

using SpriteEntryRefusal = SpriteReaderTest;

TEST_F(SpriteEntryRefusal, CutsAndCountsBeyondTheEntryAreRefused) {
    SpriteFixture fixture = Rgba32Frame(2);
    fixture.frameHeaders = { { 1, 2, 3, 4, 5, 6, 7, 8, 9 } };
    MountSprite(fixture);
    const std::string entry = SpriteEntry(fixture);
    // The whole entry must be readable first; otherwise the refusals below would prove nothing
    // about the cuts.
    ASSERT_NE(ReadEntry(kPath, entry), nullptr);
    for (size_t size = 64; size < entry.size(); size++) {
        EXPECT_EQ(ReadEntry(kPath, entry.substr(0, size)), nullptr) << size;
    }
    // A count word replaced by a huge one, at each of the three tables.
    const size_t positions = 64 + 14;
    // Each table is a 4-byte count and its items: two positions of 4 bytes, then one chunk count
    // of 2 bytes. The counts sit at 78, 90 and 96.
    const size_t counts = positions + 4 + 2 * 4;
    const size_t headers = counts + 4 + 2;
    for (const size_t at : { positions, counts, headers }) {
        std::string hostile = entry;
        // Little-endian 0x7FFFFFF0, or 2147483632: huge, yet still positive as a signed 32-bit
        // number.
        hostile.replace(at, 4, std::string("\xF0\xFF\xFF\x7F", 4));
        // Clearing the log ties the message found below to this table and not to an earlier round.
        log.Clear();
        EXPECT_EQ(ReadEntry(kPath, hostile), nullptr) << at;
        EXPECT_NE(log.Text().find("claims 2147483632"), std::string::npos) << at << "\n" << log.Text();
    }
}

TEST_F(SpriteEntryRefusal, MoreFramesThanTheGameCountsAreRefused) {
    SpriteFixture fixture = Rgba32Frame(0);
    fixture.chunkCounts.assign(32768, 0);
    // A small sprite is mounted just to have the readers in place; the large entries go straight
    // to ReadEntry.
    MountSprite(Rgba32Frame(0));
    EXPECT_EQ(ReadEntry(kPath, SpriteEntry(fixture)), nullptr);
    EXPECT_NE(log.Text().find("lists 32768 frames"), std::string::npos) << log.Text();
    // 32767 is the largest signed 16-bit number, so this pair of sizes tests both sides of the
    // limit.
    fixture.chunkCounts.resize(32767);
    const auto sprite = std::dynamic_pointer_cast<Factories::Sprite>(ReadEntry(kPath, SpriteEntry(fixture)));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPointer()->frameCount, 32767);
}

} // namespace

}  // namespace sprite_reader_test
