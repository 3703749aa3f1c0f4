// The sprite reader: a "QZSP" entry with the textures of its chunks and palettes read
// into a sprite resource, and the game's sprite record laid out from it.
#include "ResourceFixture.h"

#include "Resource/Alt/AltAssets.h"
#include "Resource/SpriteResource.h"
#include "support/GraphicsResources.h"
#include "support/SpriteEntries.h"

#include <cstring>

namespace {

using namespace qztest;

constexpr const char* kPath = "assets/sprite/ASSET_7_SPRITE";
constexpr uint32_t kRgba32 = 1;
constexpr uint32_t kRgba16 = 2;
constexpr uint32_t kPalette4 = 3;

std::string Part(const std::string& suffix) {
    return kPath + suffix;
}

class SpriteReaderTest : public PortResourceTest {
  protected:
    void MountSprite(const SpriteFixture& sprite, std::vector<ZipEntry> parts = {}) {
        parts.insert(parts.begin(), { kPath, SpriteEntry(sprite) });
        WriteZip("sprites.v2k", parts);
        Mount({ "sprites.v2k" });
    }

    std::shared_ptr<Factories::Sprite> Load() {
        const auto sprite = std::dynamic_pointer_cast<Factories::Sprite>(Manager()->LoadResource(kPath));
        EXPECT_NE(sprite, nullptr) << log.Text();
        return sprite;
    }

    // The built record's bytes from its start to the end of its last frame.
    static std::vector<uint8_t> Bytes(Factories::Sprite& sprite, size_t size) {
        const auto* base = reinterpret_cast<const uint8_t*>(sprite.GetPointer());
        return { base, base + size };
    }
};

// The little-endian bytes of 16-bit words.
void Words(std::vector<uint8_t>& out, std::initializer_list<int> words) {
    for (const int word : words) {
        out.push_back(static_cast<uint8_t>(word));
        out.push_back(static_cast<uint8_t>(word >> 8));
    }
}

void Address(std::vector<uint8_t>& out, const void* address) {
    const auto value = reinterpret_cast<uint64_t>(address);
    for (int i = 0; i < 8; i++) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void Zeros(std::vector<uint8_t>& out, size_t count) {
    out.insert(out.end(), count, 0);
}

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
    fixture.speed = 0x1F;
    fixture.type = 5;
    fixture.direction = 2;
    fixture.flip = 3;
    fixture.positions = { { -2, 3 }, { 4, 5 }, { 6, 7 } };
    fixture.chunkCounts = { 2, 1 };
    fixture.frameHeaders = { { 1, 2, 8, 4, 9, -1, -2, 3, 4 }, { 10, 20, 4, 2, 0, 0, 0, 0, 0 } };
    MountSprite(fixture, { { Part("_0_TLUT"), CountingTexture(kRgba16, 16, 1, 32, 0x80) },
                           { Part("_0_0"), CountingTexture(kPalette4, 4, 2, 4, 0x10) },
                           { Part("_0_1"), CountingTexture(kPalette4, 2, 2, 2, 0x20) },
                           { Part("_1_TLUT"), CountingTexture(kRgba16, 16, 1, 32, 0xA0) },
                           { Part("_1_0"), CountingTexture(kPalette4, 3, 1, 2, 0x30) } });
    const auto sprite = Load();
    ASSERT_NE(sprite, nullptr);
    const auto* base = reinterpret_cast<const uint8_t*>(sprite->GetPointer());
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
    Zeros(expected, 4);
    Counting(expected, 32, 0x80);
    Words(expected, { -2, 3, 4, 2 });
    Counting(expected, 4, 0x10);
    Words(expected, { 4, 5, 2, 2 });
    Zeros(expected, 4);
    Counting(expected, 2, 0x20);
    // Frame 1 right behind, at 114: palette at 136, chunk at 168.
    Words(expected, { 10, 20, 4, 2, 1, 0, 0, 0, 0, 0 });
    Zeros(expected, 2);
    Counting(expected, 32, 0xA0);
    Words(expected, { 6, 7, 3, 1 });
    Counting(expected, 2, 0x30);
    EXPECT_EQ(Bytes(*sprite, expected.size()), expected);
    EXPECT_EQ(sprite->GetPointerSize(), 32u);
}

} // namespace
