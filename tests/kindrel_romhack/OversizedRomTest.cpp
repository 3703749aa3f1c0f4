#include "RomhackRoms.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace oversized_rom_test {

namespace {

using namespace romhacktest;

constexpr uint32_t kOverlayAt = 0x1010000;

TEST(OversizedRom, SixteenMebibytesIsTheGamesOwnSize) {
    EXPECT_EQ(QZ64::ClassifyOversizedRom(Bytes(16 * kMiB, 0)), 0);
    EXPECT_EQ(QZ64::ClassifyOversizedRom(Bytes(16 * kMiB + 1, 0)), 3);
}

TEST(OversizedRom, TheToolsOverlaySizeMakesClassOneAnyOtherClassTwo) {
    Bytes tool(20 * kMiB, 0);
    PlaceOverlay(tool, kOverlayAt, ToolOverlay());
    EXPECT_EQ(QZ64::ClassifyOversizedRom(tool), 1);

    Bytes rebuilt(20 * kMiB, 0);
    PlaceOverlay(rebuilt, kOverlayAt, Bytes(0xDC604, 0));
    EXPECT_EQ(QZ64::ClassifyOversizedRom(rebuilt), 2);

    // 799999 bytes lie below the sizes an overlay can have.
    Bytes tooSmall(20 * kMiB, 0);
    PlaceOverlay(tooSmall, kOverlayAt, Bytes(799999, 0));
    EXPECT_EQ(QZ64::ClassifyOversizedRom(tooSmall), 3);
}

TEST(OversizedRom, EveryAddressPairIsTriedAndTheLowHalfIsSigned) {
    // The last pair, and an address whose low half reads as a negative number.
    Bytes rom(20 * kMiB, 0);
    const uint32_t address = 0x101A000;
    Put(rom, address, qztest::MakeZipBlock(ToolOverlay()));
    PointOverlayPair(rom, address, 0x290E, 0x2912);
    const auto overlay = QZ64::FindPatchedOverlay(rom);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->romOffset, address);
    EXPECT_EQ(overlay->bytes.size(), 0xDC600u);
}

TEST(OversizedRom, AnOverlayThatDoesNotInflateToItsSizeIsNone) {
    Bytes rom(20 * kMiB, 0);
    Bytes block = qztest::MakeZipBlock(ToolOverlay());
    PutWord(block, 2, 0xDC601); // the header promises one byte more
    Put(rom, kOverlayAt, block);
    PointOverlayPair(rom, kOverlayAt);
    EXPECT_FALSE(QZ64::FindPatchedOverlay(rom));
}

TEST(RelocatedGameData, TheFirstPlausibleBlockDecides) {
    qztest::LogCapture log;
    Bytes rom(4 * kMiB, 0);
    Put(rom, 0x100100, qztest::MakeZipBlock(Bytes(90000, 5)));
    auto found = QZ64::FindRelocatedF9CAE0(rom, 0x100000);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->romOffset, 0x100100u);
    EXPECT_EQ(found->bytes, Bytes(90000, 5));
    EXPECT_TRUE(log.Has("info", "[ConfigFactory] Found relocated F9CAE0 at ROM 0x100100 (90000 bytes)")) << log.Text();

    // A broken block before it: nothing, although the later one would inflate.
    Bytes broken = qztest::MakeZipBlock(Bytes(90000, 5));
    PutWord(broken, 2, 90001);
    Put(rom, 0x100080, broken);
    EXPECT_FALSE(QZ64::FindRelocatedF9CAE0(rom, 0x100000));
}

TEST(RelocatedGameData, ABlockCutByTheRomEndIsReadNoFurther) {
    // The block's stream runs past the end of the ROM: the inflater is given only the
    // bytes that are there.
    const Bytes block = qztest::MakeZipBlock(qztest::SyntheticRom().Image());
    Bytes rom(0x1000 + block.size() / 2, 0);
    std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(rom.size() - 0x1000), rom.begin() + 0x1000);
    PutWord(rom, 0x1002, 90000);
    EXPECT_FALSE(QZ64::FindRelocatedF9CAE0(rom, 0x0));

    Bytes exact(0x1000, 0);
    const Bytes whole = qztest::MakeZipBlock(Bytes(90000, 9));
    exact.insert(exact.end(), whole.begin(), whole.end());
    const auto found = QZ64::FindRelocatedF9CAE0(exact, 0x0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bytes.size(), 90000u);
}

} // namespace

}  // namespace oversized_rom_test
