/*
 * Checks how a seed text becomes a 32-bit seed id and how that id orders the item pool. The
 * expected ids and orders are fixed numbers, so any change to the hash or to the draws shows as a
 * failure. With manual input on, the given text is hashed, and an empty text gives way to the
 * clock, which the fixture replaces with a fake one. The id a shuffle used is read back from the
 * shared generation state, which is cleared after each test.
 */
#include "port/Rando/Logic/RandoSeed.h"

#include "port/GameShims.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rando_seed_test {

namespace {

int64_t sFakeNow = 0;
int64_t FakeClock(void) {
    return sFakeNow;
}

class RandoSeedTest : public testing::Test {
  protected:
    void SetUp() override { Rando_UseSeedClock(FakeClock); }
    qztest::ContextScope mContext;
    void TearDown() override {
        Rando_UseSeedClock(nullptr);
        CVarClear("gRandoSettings.ManualInput");
        Rando_Generation() = {};
    }
};

// Entry 3 is { 3, 30, 300 }, so Order can tell from the numbers alone whether an entry's words
// were parted.
std::vector<RandoPoolEntry> Numbered(int32_t count) {
    std::vector<RandoPoolEntry> pool;
    for (int32_t i = 0; i < count; i++) {
        pool.push_back({ i, i * 10, i * 100 });
    }
    return pool;
}

std::vector<int32_t> Order(const std::vector<RandoPoolEntry>& pool) {
    std::vector<int32_t> order;
    for (const RandoPoolEntry& entry : pool) {
        // The three words travel together.
        EXPECT_EQ(entry.sourceSubId, entry.sourceCheckId * 10);
        EXPECT_EQ(entry.objectId, entry.sourceCheckId * 100);
        order.push_back(entry.sourceCheckId);
    }
    return order;
}

TEST_F(RandoSeedTest, SeedIdsHashBytesSignWidened) {
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    EXPECT_EQ(Rando_MakeSeedText("12345"), 1136836824u);
    // Standard FNV-1a takes the byte unsigned and gives 0x6C0B6C44.
    EXPECT_EQ(Rando_MakeSeedText(std::string(1, '\xE9')), 0xEBF38B44u);
    // With no bytes to hash, the result is the FNV offset basis, used again as a seed id below.
    EXPECT_EQ(static_cast<uint32_t>(port_fnv1a32String("")), 0x811C9DC5u);
}

TEST_F(RandoSeedTest, ShufflesTenEntriesInTheSeedsOrder) {
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    std::vector<RandoPoolEntry> pool = Numbered(10);
    Rando_ShufflePool("12345", pool);
    EXPECT_EQ(Order(pool), (std::vector<int32_t> { 8, 5, 9, 4, 0, 3, 7, 2, 6, 1 }));
    EXPECT_EQ(Rando_Generation().seedId, 1136836824u);
}

TEST_F(RandoSeedTest, EmptyManualTextFallsToTheClock) {
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    sFakeNow = 1'700'000'000'123;
    // The text comes from the same clock value, so the test holds whatever the hash of it is.
    const uint32_t expected = static_cast<uint32_t>(port_fnv1a32String(Rando_ClockSeedText(sFakeNow)));
    std::vector<RandoPoolEntry> pool = Numbered(3);
    Rando_ShufflePool("", pool);
    EXPECT_EQ(Rando_Generation().seedId, expected);
}

TEST_F(RandoSeedTest, ShufflesWithTheOffsetBasisSeed) {
    std::vector<RandoPoolEntry> pool = Numbered(10);
    Rando_ShuffleWithSeedId(0x811C9DC5u, pool);
    EXPECT_EQ(Order(pool), (std::vector<int32_t> { 3, 7, 8, 6, 9, 2, 0, 5, 4, 1 }));
}

TEST_F(RandoSeedTest, ClockTextKeepsTheLowWordSignWidened) {
    struct Case {
        int64_t milliseconds;
        const char* text;
    };
    // In the last case bit 32 is dropped and the low word 0xFFFFFFFF is -1, which widens to 2^64 -
    // 1.
    const Case cases[] = {
        { 0, "0" },
        { 123, "123" },
        { 0x7FFFFFFF, "2147483647" },
        // Low word 0x80000000: -2^31 widened, written unsigned.
        { 0x80000000LL, "18446744071562067968" },
        { 0x1FFFFFFFFLL, "18446744073709551615" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rando_ClockSeedText(c.milliseconds), c.text) << c.milliseconds;
    }
}

TEST_F(RandoSeedTest, ShortPoolsDrawNothingButStoreTheSeed) {
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    for (int32_t count : { 0, 1 }) {
        // Zeroed on each pass, or the id stored for the empty pool would satisfy the check for the
        // pool of one.
        Rando_Generation().seedId = 0;
        std::vector<RandoPoolEntry> pool = Numbered(count);
        Rando_ShufflePool("12345", pool);
        EXPECT_EQ(Order(pool), Order(Numbered(count)));
        EXPECT_EQ(Rando_Generation().seedId, 1136836824u);
    }
}

} // namespace

}  // namespace rando_seed_test
