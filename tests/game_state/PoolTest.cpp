/*
 * Exercises a growable pool that hands out 16-bit indexes starting at 1 and keeps its free
 * elements on a linked list. Capacity is one more than the number of elements, so pool_create(8,
 * 4) reports 5. Allocation takes the address of mPool, since growth may replace the block, and
 * TearDown frees whichever block mPool then holds.
 */
#include "core2/util/pool.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pool_test {

namespace {

// Owns a pool block the way the game's owners do: through a pointer the pool may replace.
class PoolTest : public testing::Test {
  protected:
    void TearDown() override { std::free(mPool); }

    int16_t Alloc() {
        int16_t index = -1;
        EXPECT_NE(pool_alloc_item(&mPool, &index), nullptr);
        return index;
    }

    FreeListPool* mPool = nullptr;
};

// Elements 1 to 4 fill the first block. The fifth allocation grows the capacity from 5 to 15,
// which covers indexes up to 14, and asking for 15 grows it again.
TEST_F(PoolTest, HandsOutIndexesInOrderAndGrowsByTen) {
    mPool = pool_create(8, 4);
    ASSERT_NE(mPool, nullptr);
    EXPECT_EQ(pool_capacity_get(mPool), 5);

    std::vector<int16_t> indexes;
    for (int32_t i = 0; i < 6; i++) {
        indexes.push_back(Alloc());
    }
    EXPECT_EQ(indexes, (std::vector<int16_t> { 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(pool_capacity_get(mPool), 15);
    for (int32_t i = 7; i < 15; i++) {
        EXPECT_EQ(Alloc(), i);
    }
    EXPECT_EQ(Alloc(), 15);
    EXPECT_EQ(pool_capacity_get(mPool), 25);
}

TEST_F(PoolTest, TheLastFreedIsReusedFirst) {
    mPool = pool_create(4, 4);
    for (int32_t i = 0; i < 3; i++) {
        Alloc();
    }
    pool_free_item(mPool, 2);
    pool_free_item(mPool, 1);
    EXPECT_FALSE(pool_is_in_use(mPool, 1));
    EXPECT_FALSE(pool_is_in_use(mPool, 2));
    EXPECT_TRUE(pool_is_in_use(mPool, 3));
    // Freeing 2 and then 1 puts 1 at the head of the list. Element 4 had not been used yet, so it
    // follows without any growth.
    EXPECT_EQ(Alloc(), 1);
    EXPECT_EQ(Alloc(), 2);
    EXPECT_EQ(Alloc(), 4);
    EXPECT_TRUE(pool_is_in_use(mPool, 4));
}

TEST_F(PoolTest, GrowingKeepsTheContentsOfElementsInUse) {
    mPool = pool_create(6, 2);
    for (int32_t i = 1; i <= 2; i++) {
        ASSERT_EQ(Alloc(), i);
        std::memset(pool_item_get(mPool, i), 0x30 + i, 6);
    }
    EXPECT_EQ(Alloc(), 3);
    for (int32_t i = 1; i <= 2; i++) {
        const auto* bytes = static_cast<const uint8_t*>(pool_item_get(mPool, i));
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), std::vector<uint8_t>(6, 0x30 + i));
    }
}

TEST_F(PoolTest, ResettingTheFreeListFreesEveryElement) {
    mPool = pool_create(2, 3);
    Alloc();
    Alloc();
    pool_reset_free_list(mPool);
    EXPECT_FALSE(pool_is_in_use(mPool, 1));
    EXPECT_FALSE(pool_is_in_use(mPool, 3));
    EXPECT_EQ(Alloc(), 1);
}

TEST_F(PoolTest, IndexesOutsideThePoolAreLoggedAndIgnored) {
    mPool = pool_create(4, 2);
    qztest::LogCapture log;
    // Index 3 is the first past the two elements. The allocations afterwards run 1, 2, 3, so the
    // ignored frees left the list alone.
    for (const int32_t index : { 0, -1, 3, 1000 }) {
        pool_free_item(mPool, index);
        EXPECT_EQ(pool_item_get(mPool, index), nullptr);
        EXPECT_FALSE(pool_is_in_use(mPool, index));
    }
    EXPECT_EQ(Alloc(), 1);
    EXPECT_EQ(Alloc(), 2);
    EXPECT_EQ(Alloc(), 3);
    EXPECT_TRUE(log.Has("error", "[pool] free: index 3 is outside 1..2; ignored"));
}

// Linking element 2 in twice would make it point at itself and be handed out repeatedly. With the
// second free refused, the next three are 2, then 4 and 5 from a growth.
TEST_F(PoolTest, ADoubleFreeIsLoggedAndLeavesTheFreeListWhole) {
    mPool = pool_create(4, 3);
    for (int32_t i = 0; i < 3; i++) {
        Alloc();
    }
    qztest::LogCapture log;
    pool_free_item(mPool, 2);
    pool_free_item(mPool, 2);
    EXPECT_EQ(log.Count(spdlog::level::err, "[pool] free: index 2 is already free; ignored"), 1u);

    // Each element is handed out once, and the in-use test answers for all of them.
    std::vector<int16_t> indexes;
    for (int32_t i = 0; i < 3; i++) {
        indexes.push_back(Alloc());
    }
    EXPECT_EQ(indexes, (std::vector<int16_t> { 2, 4, 5 }));
    for (int32_t i = 1; i < pool_capacity_get(mPool); i++) {
        EXPECT_EQ(pool_is_in_use(mPool, i), i <= 5) << i;
    }
}

TEST_F(PoolTest, TheInUseTestEndsOnAFreeListThatLoops) {
    mPool = pool_create(4, 3);
    // An owner that wrote into a freed element has made element 1 link to itself.
    const int16_t self = 1;
    std::memcpy(pool_item_get(mPool, 1), &self, sizeof(self));
    // A free element keeps the next free index in its first two bytes. With 1 pointing at 1, the
    // search cannot reach 3 and reports it in use although it was not handed out; the point is
    // that the search ends.
    EXPECT_TRUE(pool_is_in_use(mPool, 3));
    EXPECT_FALSE(pool_is_in_use(mPool, 1));
}

TEST_F(PoolTest, ElementsTooSmallForALinkOrTooManyAreRefused) {
    qztest::LogCapture log;
    // A link takes two bytes, so a one-byte element cannot hold one, and 40000 does not fit a
    // signed 16-bit index.
    EXPECT_EQ(pool_create(1, 4), nullptr);
    EXPECT_EQ(pool_create(4, -1), nullptr);
    EXPECT_EQ(pool_create(4, 40000), nullptr);
    EXPECT_TRUE(log.Has("error", "[pool] cannot create a pool of 4 elements of 1 bytes"));
}

TEST_F(PoolTest, APoolStopsGrowingAtTheSixteenBitLimit) {
    mPool = pool_create(2, 32760);
    ASSERT_NE(mPool, nullptr);
    for (int32_t i = 1; i <= 32760; i++) {
        Alloc();
    }
    qztest::LogCapture log;
    int16_t index = -1;
    // Ten more elements would bring the capacity to 32771, past the 32767 a signed 16-bit index
    // can hold. The refusal returns null, sets the index to 0 and leaves the capacity unchanged.
    EXPECT_EQ(pool_alloc_item(&mPool, &index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(pool_capacity_get(mPool), 32761);
    EXPECT_TRUE(log.Contains("[pool] cannot grow past 32761 elements"));
}

} // namespace

}  // namespace pool_test
