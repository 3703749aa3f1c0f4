// Mutated picture files must be refused or read, never read out of bounds; run under
// the sanitizers, every mutation is checked for memory faults.
#include "PictureFixtures.h"
#include "factories/qz64/ImageFiles.h"

#include <gtest/gtest.h>

namespace image_fuzz_test {

namespace {

// A fixed-seed generator, so a failing mutation repeats.
struct Mutator {
    // Carries the whole sequence: two mutators started from the same number draw the same values,
    // and each Fuzz call in the tests starts from a different one.
    uint64_t state;
    uint32_t Next() {
        // Unsigned arithmetic wraps modulo 2^64 by design. The result is taken from the top 31
        // bits because the low bits of such a generator repeat after short cycles.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
    // Takes its own copy, so the edits never pile up on the caller's seed. One to four edits are
    // drawn.
    std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes) {
        const uint32_t edits = 1 + Next() % 4;
        // The emptiness test belongs in the loop: a cut at position 0 leaves no bytes, and the
        // next edit would then take a remainder by zero.
        for (uint32_t e = 0; e < edits && !bytes.empty(); e++) {
            const size_t at = Next() % bytes.size();
            switch (Next() % 4) {
                case 0:
                    bytes[at] = static_cast<uint8_t>(Next());
                    break;
                case 1:
                    bytes[at] ^= static_cast<uint8_t>(1u << (Next() % 8));
                    break;
                case 2:
                    // The position is below the size, so a cut drops at least one byte.
                    bytes.resize(at);
                    break;
                default:
                    bytes.insert(bytes.begin() + at, static_cast<uint8_t>(Next()));
                    break;
            }
        }
        return bytes;
    }
};

// Gives the same bytes to both readers. A failed ASSERT returns from this function only, which is
// why Fuzz asks for a fatal failure after each call.
void ReadEveryWay(const std::vector<uint8_t>& file) {
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    if (QZ64::ReadImageFile(file, frames, error)) {
        ASSERT_FALSE(frames.empty());
        for (const QZ64::RgbaImage& frame : frames) {
            ASSERT_EQ(frame.pixels.size(), static_cast<size_t>(frame.width) * frame.height * 4);
        }
    } else {
        ASSERT_FALSE(error.empty());
    }
    QZ64::IndexedImage indexed;
    if (QZ64::ReadIndexedPng(file, indexed)) {
        ASSERT_EQ(indexed.indices.size(), static_cast<size_t>(indexed.width) * indexed.height);
        ASSERT_EQ(indexed.palette.size() % 4, 0u);
    }
}

void Fuzz(const std::vector<uint8_t>& seed, uint64_t start) {
    Mutator mutator { start };
    for (int i = 0; i < 3000; i++) {
        // The mutator lives across the loop, so mutation i depends on all draws before it;
        // repeating it means running from the same start.
        ReadEveryWay(mutator.Mutate(seed));
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "mutation " << i;
        }
    }
}

std::vector<uint8_t> PaletteSeed() {
    QZ64::IndexedImage image { 6, 4, {}, {} };
    for (int i = 0; i < 24; i++) {
        image.indices.push_back(static_cast<uint8_t>(i % 3));
    }
    image.palette = { 0, 0, 0, 0, 200, 10, 10, 255, 1, 2, 3, 255 };
    return QZ64::WriteIndexedPng(image);
}

TEST(ImageFuzz, MutatedPalettisedPngs) {
    Fuzz(PaletteSeed(), 1);
    // Five 4-bit pixels need 20 bits, so 3 bytes a row and 9 for three rows; 48 bytes make 16
    // colours. With three rows, filters 0, 1 and 2 are used.
    Fuzz(picturetest::PalettedPng(5, 3, 4, std::vector<uint8_t>(9, 0x21), std::vector<uint8_t>(48, 5), { 1 },
                                  { 0, 1, 2, 3, 4 }, 2),
         2);
}

TEST(ImageFuzz, MutatedRgbaPngs) {
    std::vector<uint8_t> pixels(8 * 8 * 4);
    for (size_t i = 0; i < pixels.size(); i++) {
        pixels[i] = static_cast<uint8_t>(i * 7);
    }
    Fuzz(QZ64::EncodeRgbaPng({ 8, 8, pixels }), 3);
}

TEST(ImageFuzz, MutatedGifs) {
    std::vector<uint8_t> indices(7 * 5);
    for (size_t i = 0; i < indices.size(); i++) {
        indices[i] = static_cast<uint8_t>(i % 5);
    }
    // Nine bytes give three colours while the indices reach 4, so entries 3 and 4 come from the
    // table's black filling.
    Fuzz(picturetest::WriteGif(7, 5, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { { indices }, { indices } }), 4);
}

} // namespace

}  // namespace image_fuzz_test
