#include "core2/util/vararray.h"
#include "core1/heap.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace var_array_test {

namespace {

// Owns an array of 32-bit values through the pointer that growing may replace.
class VarArrayTest : public testing::Test {
  protected:
    void TearDown() override { heap_free(mArray); }

    void Make(int32_t capacity, const std::vector<int32_t>& values) {
        mArray = vararray_new(sizeof(int32_t), capacity);
        ASSERT_NE(mArray, nullptr);
        for (int32_t value : values) {
            *static_cast<int32_t*>(vararray_push(&mArray)) = value;
        }
    }

    std::vector<int32_t> Values() const {
        const auto* first = static_cast<const int32_t*>(vararray_begin(mArray));
        return { first, first + vararray_count(mArray) };
    }

    int32_t Capacity() const {
        return static_cast<int32_t>((mArray->capacityEnd - mArray->first) / mArray->elementSize);
    }

    VarArray* mArray = nullptr;
};

TEST_F(VarArrayTest, ANewArrayIsEmptyWithItsRoomCleared) {
    Make(4, {});
    EXPECT_EQ(vararray_count(mArray), 0);
    EXPECT_EQ(vararray_begin(mArray), vararray_end(mArray));
    EXPECT_EQ(Capacity(), 4);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(mArray->first) - reinterpret_cast<uint8_t*>(mArray), 32);
    for (const uint8_t* byte = mArray->first; byte != mArray->capacityEnd; byte++) {
        EXPECT_EQ(*byte, 0);
    }
}

TEST_F(VarArrayTest, PushingOntoAFullArrayGrowsItByFiveAndKeepsTheElements) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < 16; i++) {
        values.push_back(100 + i);
    }
    Make(16, values);
    EXPECT_EQ(Capacity(), 16);

    *static_cast<int32_t*>(vararray_push(&mArray)) = 116;
    values.push_back(116);
    EXPECT_EQ(Capacity(), 21);
    EXPECT_EQ(Values(), values);
    EXPECT_EQ(*static_cast<int32_t*>(vararray_at(mArray, 16)), 116);
}

TEST_F(VarArrayTest, InsertingOpensASlotThatStillHoldsItsOldBytes) {
    struct Case {
        int32_t index;
        int32_t oldSlotValue;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        { 0, 1, { 9, 1, 2, 3 } },
        { 1, 2, { 1, 9, 2, 3 } },
        { 3, 0, { 1, 2, 3, 9 } },
    };
    for (const Case& c : cases) {
        Make(3, { 1, 2, 3 });
        auto* slot = static_cast<int32_t*>(vararray_insert_at(&mArray, c.index));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot, vararray_at(mArray, c.index));
        // The slot of the end was gained by growing, whose bytes are unspecified.
        if (c.index < 3) {
            EXPECT_EQ(*slot, c.oldSlotValue) << c.index;
        }
        *slot = 9;
        EXPECT_EQ(Values(), c.after) << c.index;
        heap_free(mArray);
        mArray = nullptr;
    }
}

TEST_F(VarArrayTest, RemovingMovesTheLaterElementsDown) {
    Make(5, { 1, 2, 3, 4 });
    vararray_remove_at(mArray, 1);
    EXPECT_EQ(Values(), (std::vector<int32_t> { 1, 3, 4 }));
    vararray_remove_at(mArray, 2);
    EXPECT_EQ(Values(), (std::vector<int32_t> { 1, 3 }));
    vararray_remove_at(mArray, 0);
    EXPECT_EQ(Values(), (std::vector<int32_t> { 3 }));
}

TEST_F(VarArrayTest, ClearingKeepsTheMemoryAndPushingReusesIt) {
    Make(2, { 7, 8, 9 });
    const int32_t capacity = Capacity();
    vararray_clear(mArray);
    EXPECT_EQ(vararray_count(mArray), 0);
    EXPECT_EQ(Capacity(), capacity);
    EXPECT_EQ(*static_cast<int32_t*>(vararray_push(&mArray)), 7);
}

TEST_F(VarArrayTest, IndexesOutsideTheArrayAreRefusedWithALogLine) {
    qztest::LogCapture log;
    Make(4, { 1, 2 });
    EXPECT_EQ(vararray_insert_at(&mArray, 3), nullptr);
    EXPECT_EQ(vararray_insert_at(&mArray, -1), nullptr);
    vararray_remove_at(mArray, 2);
    vararray_remove_at(mArray, -1);
    EXPECT_EQ(Values(), (std::vector<int32_t> { 1, 2 }));
    EXPECT_TRUE(log.Has(spdlog::level::err, "[vararray] insert at 3 is outside 0..2; ignored"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "[vararray] remove at 2 is outside 0..1; ignored"));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "[vararray]"), 4u);
}

TEST_F(VarArrayTest, SizesThatMakeNoArrayAreRefusedWithALogLine) {
    qztest::LogCapture log;
    EXPECT_EQ(vararray_new(0, 4), nullptr);
    EXPECT_EQ(vararray_new(4, -1), nullptr);
    EXPECT_EQ(vararray_new(0x10000, 0x10000), nullptr);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "[vararray] cannot make an array"), 3u);
}

} // namespace

}  // namespace var_array_test
