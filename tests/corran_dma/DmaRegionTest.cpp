/*
 * Registers ranges of one sample block in the process-wide region list and checks how far a copy
 * may read from them. dma_region_clamp is asked directly for the readable length, and
 * dma_copy_clamped is run into a buffer that is compared with sample bytes followed by zeroes. The
 * region list outlives a test, so the fixture clears it before and after.
 */
#include "corran/utils/DmaRegion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace dma_region_test {

namespace {

class DmaRegionTest : public testing::Test {
  protected:
    void SetUp() override {
        dma_regions_clear();
        // The values wrap: 1 to 255, then 0, then 1 again, so a copy taken a few bytes off differs
        // from the expected one.
        std::iota(mSamples.begin(), mSamples.end(), uint8_t { 1 });
    }
    void TearDown() override { dma_regions_clear(); }

    // Copies size bytes from offset of the sample block into a destination first filled with 0xEE.
    std::vector<uint8_t> Copy(size_t offset, size_t size) {
        // The extra byte keeps 0xEE and shows a write past size; it also gives a size of 0 a valid
        // destination.
        std::vector<uint8_t> destination(size + 1, 0xEE);
        EXPECT_EQ(dma_copy_clamped(nullptr, 0, 0, reinterpret_cast<uintptr_t>(mSamples.data() + offset),
                                   destination.data(), size, nullptr),
                  0);
        EXPECT_EQ(destination[size], 0xEE) << "wrote past size";
        destination.pop_back();
        return destination;
    }

    // The sample bytes at offset, with zeroes from the block's first `readable` bytes on.
    std::vector<uint8_t> Expected(size_t offset, size_t size, size_t readable) {
        std::vector<uint8_t> expected(size, 0);
        std::copy_n(mSamples.begin() + offset, readable, expected.begin());
        return expected;
    }

    std::array<uint8_t, 2048> mSamples {};
};

struct CopyCase {
    const char* name;
    // The registered region, as offset and size within the sample block.
    size_t regionStart, regionSize;
    size_t offset, size;
    // Bytes expected from the source; the rest of size is expected as zero.
    size_t readable;
};

class DmaCopyTest : public DmaRegionTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(DmaCopyTest, CopiesWhatLiesInsideTheRegionAndZeroesTheRest) {
    const CopyCase& c = GetParam();
    dma_region_register(mSamples.data() + c.regionStart, c.regionSize);
    EXPECT_EQ(dma_region_clamp(mSamples.data() + c.offset, c.size), c.readable);
    EXPECT_EQ(Copy(c.offset, c.size), Expected(c.offset, c.size, c.readable));
}

// A region applies when the copy starts in it. Start 924 in a region ending at 1024 leaves 100 of
// 512 bytes. Start 1024 is already outside, and start 0 lies before a region at 512, so both are
// copied in full although the latter runs into the region.
INSTANTIATE_TEST_SUITE_P(Copies, DmaCopyTest,
                         testing::Values(CopyCase { "AcrossTheEnd", 0, 1024, 924, 512, 100 },
                                         CopyCase { "FarFromTheEnd", 0, 1024, 100, 512, 512 },
                                         CopyCase { "EndingExactlyAtTheEnd", 0, 1024, 512, 512, 512 },
                                         CopyCase { "StartingAtTheExclusiveEnd", 0, 1024, 1024, 512, 512 },
                                         CopyCase { "BeforeTheRegion", 512, 512, 0, 600, 600 },
                                         CopyCase { "LastByteOfTheRegion", 0, 1024, 1023, 16, 1 },
                                         CopyCase { "NothingToCopy", 0, 1024, 1020, 0, 0 }),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(DmaRegionTest, WithoutRegionsEveryCopyIsPlain) {
    EXPECT_EQ(Copy(1500, 512), Expected(1500, 512, 512));
    dma_region_register(mSamples.data(), 1024);
    dma_regions_clear();
    EXPECT_EQ(Copy(924, 512), Expected(924, 512, 512));
}

TEST_F(DmaRegionTest, TheFirstRegionHoldingTheSourceDecides) {
    dma_region_register(mSamples.data(), 1000);
    dma_region_register(mSamples.data() + 900, 500);
    // The first region ends at 1000, so 50 bytes remain, although the second one reaches to 1400.
    EXPECT_EQ(dma_region_clamp(mSamples.data() + 950, 512), 50u);
    // Past the first region's end the second one clamps.
    EXPECT_EQ(dma_region_clamp(mSamples.data() + 1300, 512), 100u);
}

TEST_F(DmaRegionTest, IgnoresRegistrationsBeyondTheEighth) {
    for (size_t i = 0; i < 8; i++) {
        dma_region_register(mSamples.data() + i * 100, 50);
    }
    dma_region_register(mSamples.data() + 1500, 50);
    // The eighth region covers 700 to 749 and leaves 10 bytes at 740. A ninth would leave 10 at
    // 1540, but the full 100 come back.
    EXPECT_EQ(dma_region_clamp(mSamples.data() + 740, 100), 10u);
    EXPECT_EQ(dma_region_clamp(mSamples.data() + 1540, 100), 100u);

    dma_regions_clear();
    dma_region_register(mSamples.data() + 1500, 50);
    // The same region clamps once clearing has made room.
    EXPECT_EQ(dma_region_clamp(mSamples.data() + 1540, 100), 10u);
}

} // namespace

}  // namespace dma_region_test
