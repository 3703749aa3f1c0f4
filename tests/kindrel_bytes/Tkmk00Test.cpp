/*
 * Runs the TKMK00 decoder on small blocks drawn by Tkmk00Painter and compares the resulting 16-bit
 * colours. A test describes the pixels in scan order, Build turns them into a block, and Decode
 * returns the colours or nothing on refusal. The painter must account for every pixel, including
 * those filled by an earlier run, or the bits it writes no longer line up with the pixels being
 * decoded. Most tests pass 0xFFFF as alpha: its lowest bit is set, so it matches no colour whose
 * alpha bit is still clear.
 */
#include "codecs/Tkmk00.h"
#include "ByteFixtures.h"
#include "Tkmk00Painter.h"

#include <gtest/gtest.h>

namespace tkmk00_test {

namespace {

using Bytes = std::vector<uint8_t>;
using Painter = qztest::Tkmk00Painter;

// The decoded pixels, or nothing when the decoder refuses the block.
std::optional<std::vector<uint16_t>> Decode(const Bytes& block, size_t pixels, uint32_t alpha) {
    // The decoder gets one zeroed hint byte per pixel as working space and two output bytes per
    // pixel.
    Bytes hints(pixels);
    Bytes out(pixels * 2);
    if (QZ64::Tkmk00Decode(block.data(), block.size(), hints.data(), out.data(), out.size(), alpha) == 0) {
        return std::nullopt;
    }
    std::vector<uint16_t> colours(pixels);
    for (size_t i = 0; i < pixels; i++) {
        // Colours come out high byte first, whatever the byte order of the host.
        colours[i] = static_cast<uint16_t>(out[i * 2] << 8 | out[i * 2 + 1]);
    }
    return colours;
}

struct AlphaCase {
    uint32_t alpha;
    uint16_t stored;
};

// Red 31 is 0xF800 before the alpha bit is added. Only an alpha of exactly 0xF800 matches; 0xF801
// does not, because the comparison precedes setting the bit.
TEST(Tkmk00Decode, ANewColourEqualToAlphaKeepsItsAlphaBitClear) {
    // Pure red: every prediction is 0, so the residuals are the values themselves.
    for (const AlphaCase c :
         { AlphaCase { 0xF800, 0xF800 }, AlphaCase { 0x0000, 0xF801 }, AlphaCase { 0xF801, 0xF801 } }) {
        Painter painter(1, 1);
        painter.New(0, 31, 0);
        EXPECT_EQ(Decode(painter.Build(), 1, c.alpha), std::vector<uint16_t> { c.stored }) << std::hex << c.alpha;
    }
}

// Small residuals alternate around the prediction: from 10, 1 gives 11 and 2 gives 9. Once one
// side runs out of values, the residual counts from the opposite end of the range: from 10, 21
// gives 21, and from 16, 31 gives 0.
struct ResidualCase {
    uint32_t predicted;
    uint32_t residual;
    uint32_t green;
};

class Tkmk00Residual : public testing::TestWithParam<ResidualCase> {};

TEST_P(Tkmk00Residual, AppliesToThePrediction) {
    // A column: the second pixel's left and upper neighbours are both the first pixel,
    // so its green is predicted as the first pixel's green.
    Painter painter(1, 2);
    // The first pixel has a prediction of 0, so its residual is simply the green value wanted.
    painter.New(GetParam().predicted, 0, 0);
    painter.New(GetParam().residual, 0, 0);
    const auto pixels = Decode(painter.Build(), 2, 0xFFFF);
    ASSERT_TRUE(pixels.has_value());
    // Green occupies bits 6 to 10. Checking the first pixel too confirms that the second really
    // had the intended prediction.
    EXPECT_EQ(((*pixels)[0] >> 6) & 31, GetParam().predicted);
    EXPECT_EQ(((*pixels)[1] >> 6) & 31, GetParam().green);
}

INSTANTIATE_TEST_SUITE_P(Predictions, Tkmk00Residual,
                         testing::Values(ResidualCase { 10, 0, 10 }, ResidualCase { 10, 1, 11 },
                                         ResidualCase { 10, 2, 9 }, ResidualCase { 10, 21, 21 },
                                         ResidualCase { 31, 1, 30 }, ResidualCase { 2, 7, 7 },
                                         ResidualCase { 16, 31, 0 }, ResidualCase { 20, 3, 22 }));

TEST(Tkmk00Decode, RecentColoursMoveToTheFrontWhenChosen) {
    // A column of six new colours whose blue climbs 1, 3, 7, 15, 31 and falls to 30.
    Painter painter(1, 10);
    // Each residual is large enough to be taken as the value itself, except the last: from 31, a
    // residual of 1 gives 30. With blue in bits 1 to 5 and alpha set, 1 becomes 0x0003 and 30
    // becomes 0x003D.
    for (const uint32_t residual : { 1, 3, 7, 15, 31, 1 }) {
        painter.New(0, 0, residual);
    }
    painter.Pick(5); // the oldest, 0x0003, comes to the front
    painter.Pick(0); // the front again, the list unchanged
    painter.Pick(1); // the newest before, 0x003D
    painter.Same();
    const std::vector<uint16_t> expected = { 0x0003, 0x0007, 0x000F, 0x001F, 0x003F,
                                             0x003D, 0x0003, 0x0003, 0x003D, 0x003D };
    EXPECT_EQ(Decode(painter.Build(), 10, 0xFFFF), expected);
}

TEST(Tkmk00Decode, ColoursRunDownLeftAndRight) {
    // A = 0x0003 at (0,0); B = 0x000B at (1,0) runs to (2,1), (2,2) and (4,3).
    Painter painter(6, 4);
    painter.New(0, 0, 1);
    painter.New(0, 0, 5, { Painter::kRight, Painter::kStraight, Painter::kTwoRight });
    // B is now the front entry and A the second. Picking A moves it to the front, so entry 0 means
    // A from here on.
    painter.Pick(1);
    for (int pixel = 3; pixel < 24; pixel++) {
        // Scan positions are y * 6 + x, so (2,1), (2,2) and (4,3) are 8, 14 and 22.
        if (pixel == 8 || pixel == 14 || pixel == 22) {
            painter.Skip();
        } else {
            // Still A right after a pixel of the run, since landing run pixels do not reorder the
            // list. Same would depend on the previous pixel instead.
            painter.Pick(0);
        }
    }
    std::vector<uint16_t> expected(24, 0x0003);
    for (const int b : { 1, 8, 14, 22 }) {
        expected[b] = 0x000B;
    }
    EXPECT_EQ(Decode(painter.Build(), 24, 0xFFFF), expected);

    // B at (3,0) runs left to (2,1), then two left to (0,2).
    Painter left(4, 3);
    left.New(0, 0, 1);
    left.Pick(0);
    left.Pick(0);
    left.New(0, 0, 5, { Painter::kLeft, Painter::kTwoLeft });
    left.Pick(1);
    for (int pixel = 5; pixel < 12; pixel++) {
        // With a width of 4, (2,1) is pixel 6 and (0,2) is pixel 8.
        pixel == 6 || pixel == 8 ? left.Skip() : left.Pick(0);
    }
    std::vector<uint16_t> leftExpected(12, 0x0003);
    for (const int b : { 3, 6, 8 }) {
        leftExpected[b] = 0x000B;
    }
    EXPECT_EQ(Decode(left.Build(), 12, 0xFFFF), leftExpected);
}

TEST(Tkmk00Decode, ARunOfTheAlphaColourIsClearedWhereItLands) {
    // Blue 1 without its alpha bit is 0x0002: with that alpha the run's pixels come
    // back to 0x0002; with another alpha they keep 0x0003.
    for (const uint32_t alpha : { 0x0002u, 0xFFFFu }) {
        Painter painter(1, 3);
        // The two moves fill the rest of the column, so one coded pixel determines all three and
        // the others are skipped.
        painter.New(0, 0, 1, { Painter::kStraight, Painter::kStraight });
        painter.Skip();
        painter.Skip();
        const uint16_t colour = alpha == 2 ? 0x0002 : 0x0003;
        EXPECT_EQ(Decode(painter.Build(), 3, alpha), std::vector<uint16_t>(3, colour)) << alpha;
    }
}

TEST(Tkmk00Decode, PlainAndRunLengthStreamsDecodeAlike) {
    Painter painter(16, 8);
    painter.New(3, 20, 9);
    for (int pixel = 1; pixel < 128; pixel++) {
        // New colours appear at pixels 37, 74 and 111; the long stretches between them give the
        // run-length streams repeated bytes.
        pixel % 37 == 0 ? painter.New(1, 2, 3) : painter.Same();
    }
    const auto plain = Decode(painter.Build(0x00), 128, 0xFFFF);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(Decode(painter.Build(0xFF), 128, 0xFFFF), plain);
    // 0x55 has bits 0, 2, 4 and 6 set, so coded and plain streams alternate within one block.
    EXPECT_EQ(Decode(painter.Build(0x55), 128, 0xFFFF), plain);
    // Guards against a uniform picture, for which the comparisons above would prove little.
    EXPECT_NE((*plain)[0], (*plain)[37]);
    EXPECT_EQ((*plain)[36], (*plain)[0]);
}

TEST(Tkmk00Decode, RefusesBlocksThatDoNotAddUp) {
    Painter painter(4, 4);
    painter.New(1, 2, 3, { Painter::kStraight, Painter::kStraight, Painter::kStraight });
    for (int pixel = 1; pixel < 16; pixel++) {
        // The run from pixel 0 has already filled pixels 4, 8 and 12, the first of each lower row.
        pixel % 4 == 0 ? painter.Skip() : painter.Same();
    }
    const Bytes good = painter.Build();
    // The intact block has to decode, or the refusals below would say nothing about the damage
    // done to it.
    ASSERT_TRUE(Decode(good, 16, 0xFFFF).has_value());

    struct Broken {
        const char* name;
        Bytes block;
        size_t pixels;
        const char* logged;
    };
    Bytes cut = good;
    // The block is 108 bytes long, so 68 remain, while streams 1 to 7 start at offset 80 and
    // later.
    cut.resize(good.size() - 40);
    Bytes streamOutside = good;
    // Offset 12 holds the start of stream 0, which now points far beyond the block.
    qztest::PokeBE32(streamOutside, 12, 0x10000);
    Bytes header = good;
    // The header takes 44 bytes, up to the last of the eight stream offsets.
    header.resize(40);

    Painter runaway(2, 2);
    // The second move would land on row 2 of an image with rows 0 and 1. The painter writes moves
    // without checking them, which makes this block possible.
    runaway.New(0, 0, 0, { Painter::kStraight, Painter::kStraight });
    Painter wideTree(1, 1);
    Bytes hugeTree = wideTree.Build();
    const uint32_t stream0 = qztest::PeekBE32(hugeTree, 12);
    hugeTree.resize(stream0);
    // A 1 bit in the tree opens another inner node, so a stream of ones never reaches a leaf. The
    // added 4096 bytes also keep the other stream offsets inside the block, leaving the tree as
    // the reason for refusal.
    hugeTree.insert(hugeTree.end(), 4096, 0xFF);

    for (const Broken& b : { Broken { "cut", cut, 16, "outside the block" },
                             Broken { "stream offset", streamOutside, 16, "outside the block" },
                             Broken { "short header", header, 16, "Header needs" },
                             Broken { "size mismatch", good, 15, "the output holds" },
                             Broken { "run leaves the image", runaway.Build(), 4, "leaves the 2x2 image" },
                             Broken { "runaway tree", hugeTree, 1, "inner nodes" },
                             Broken { "zero width", Painter(0, 4).Build(), 0, "The block's 0x4 image is empty" },
                             Broken { "zero height", Painter(4, 0).Build(), 0, "The block's 4x0 image is empty" } }) {
        // A new capture for each case keeps the expected count at exactly one.
        qztest::LogCapture log;
        EXPECT_EQ(Decode(b.block, b.pixels, 0xFFFF), std::nullopt) << b.name;
        EXPECT_EQ(log.CountContaining(spdlog::level::err, b.logged), 1u) << b.name << "\n" << log.Text();
    }
}

} // namespace

}  // namespace tkmk00_test
