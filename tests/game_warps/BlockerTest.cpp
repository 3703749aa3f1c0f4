// Blockers: boxes that keep other boxes out while active.
#include "core2/map/blockers.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace blocker_test {

namespace {

class BlockerTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        map_blockers_init();
    }
    void TearDown() override {
        map_blockers_free();
        GameStateTest::TearDown();
    }
    static int32_t Add(Vec3f a, Vec3f b, float radius) {
        return map_blocker_add(&a, &b, radius);
    }
    static bool ClearOf(Vec3f a, Vec3f b, float radius) {
        return map_blockers_clear_of(&a, &b, radius);
    }
};

TEST_F(BlockerTest, BoxesThatOverlapAreRefusedAndBoxesThatTouchAreNot) {
    // A blocker over 0..100 on every axis (points 10..90 widened by 10).
    ASSERT_EQ(Add({ 10, 10, 10 }, { 90, 90, 90 }, 10), 1);
    struct Case {
        Vec3f a, b;
        float radius;
        bool clear;
    };
    const Case cases[] = {
        { { 110, 50, 50 }, { 150, 50, 50 }, 10, true },  // face to face at x = 100
        { { 109, 50, 50 }, { 150, 50, 50 }, 10, false }, // one unit into it
        { { 50, -20, 50 }, { 50, -10, 50 }, 10, true },  // touching from below
        { { 50, 50, 50 }, { 50, 50, 50 }, 0, false },    // inside
        { { 300, 50, 50 }, { -300, 50, 50 }, 1, false }, // points either side
        { { 150, 150, 150 }, { 200, 200, 200 }, 50, true },
        { { 150, 150, 150 }, { 200, 200, 200 }, 51, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClearOf(c.a, c.b, c.radius), c.clear) << c.a.x << " " << c.a.y << " r" << c.radius;
    }
    EXPECT_EQ(Add({ 110, 50, 50 }, { 150, 50, 50 }, 10), 2);
    EXPECT_EQ(Add({ 109, 50, 50 }, { 150, 50, 50 }, 10), 0);
}

TEST_F(BlockerTest, ATakenBlockerFreesItsSlotForTheNextOne) {
    ASSERT_EQ(Add({ 0, 0, 0 }, { 10, 10, 10 }, 0), 1);
    ASSERT_EQ(Add({ 100, 0, 0 }, { 110, 10, 10 }, 0), 2);
    ASSERT_EQ(Add({ 200, 0, 0 }, { 210, 10, 10 }, 0), 3);
    const MapBlocker* taken = map_blocker_get(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->active, 0);
    EXPECT_EQ(taken->x2, 10.0f);
    // The space is free again, and the first inactive record is reused.
    EXPECT_TRUE(ClearOf({ 5, 5, 5 }, { 6, 6, 6 }, 0));
    EXPECT_EQ(Add({ 1, 1, 1 }, { 2, 2, 2 }, 0), 1);
    EXPECT_EQ(Add({ 300, 0, 0 }, { 310, 10, 10 }, 0), 4);
}

TEST_F(BlockerTest, NumbersThatNameNoBlockerAnswerNothing) {
    EXPECT_EQ(map_blocker_get(1), nullptr);
    ASSERT_EQ(Add({ 0, 0, 0 }, { 1, 1, 1 }, 0), 1);
    EXPECT_EQ(map_blocker_get(0), nullptr);
    EXPECT_EQ(map_blocker_get(-1), nullptr);
    EXPECT_EQ(map_blocker_get(2), nullptr);
    map_blockers_free();
    EXPECT_EQ(map_blocker_get(1), nullptr);
    EXPECT_EQ(Add({ 0, 0, 0 }, { 1, 1, 1 }, 0), 0);
    EXPECT_TRUE(ClearOf({ 0, 0, 0 }, { 1, 1, 1 }, 0));
}

} // namespace

}  // namespace blocker_test
