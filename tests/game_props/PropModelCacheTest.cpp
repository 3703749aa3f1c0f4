/*
 * Drives the caches of prop models and sprites through their trim, scale and lookup calls. Tests
 * mark model entries as loaded by pointing them at a static int and choosing the frame of last
 * use. A trim then walks on from a cursor or drops entries older than the keep time of its kind,
 * and the tests count what is left.
 */
#include "core2/world/propmodelcache.h"
#include "core1/init.h"

#include <gtest/gtest.h>

namespace prop_model_cache_test {

namespace {

// Stands for a loaded model or sprite; the trim only forgets the pointer.
int sLoaded;

class PropModelCacheTest : public testing::Test {
  protected:
    void SetUp() override { propmodel_cache_init(); }
    void TearDown() override { propmodel_cache_free(); }

    // Every entry loaded and last used well before the current frame.
    static void LoadAll(int32_t lastUsed) {
        for (int32_t n = 0; n < PROPMODEL_COUNT; n++) {
            propmodel_cache_entry(n)->model = &sLoaded;
            propmodel_cache_entry(n)->lastUsed = lastUsed;
        }
    }
    static int32_t ModelsLoaded() {
        int32_t count = 0;
        for (int32_t n = 0; n < PROPMODEL_COUNT; n++) {
            count += propmodel_peek(n) != nullptr;
        }
        return count;
    }
};

// A call covers 40 entries. Sixteen calls clear 640 of the 674, the seventeenth takes the last 34
// and wraps round, leaving the cursor at 680 - 674 = 6.
TEST_F(PropModelCacheTest, KindOneTrimWalksTheModelCacheEverySeventeenCalls) {
    LoadAll(game_frame_count() - 100);
    for (int call = 1; call <= 16; call++) {
        propmodel_cache_trim(1);
        EXPECT_EQ(ModelsLoaded(), PROPMODEL_COUNT - 40 * call) << call;
    }
    propmodel_cache_trim(1);
    EXPECT_EQ(ModelsLoaded(), 0);
    EXPECT_EQ(propmodel_trim_cursor(), (17 * 40) % PROPMODEL_COUNT);
}

TEST_F(PropModelCacheTest, KindOneTrimWalksTheSpriteCacheEveryNineCalls) {
    for (int32_t n = 0; n < PROPSPRITE_COUNT; n++) {
        EXPECT_NE(propsprite_cache_entry(n), nullptr);
    }
    for (int call = 0; call < 9; call++) {
        propmodel_cache_trim(1);
    }
    // Nine calls of 40 make 360, exactly the number of sprites, so the cursor is back at the start
    // with nothing left over.
    EXPECT_EQ(propsprite_trim_cursor(), 0);
    propmodel_cache_trim(1);
    EXPECT_EQ(propsprite_trim_cursor(), 40);
}

TEST_F(PropModelCacheTest, RecentlyUsedEntriesStayForTheirKeepTime) {
    const int32_t now = game_frame_count();
    struct Case {
        int32_t kind;
        int32_t age;
        bool kept;
    };
    // The age limit is inclusive: kind 0 keeps an entry for 18 frames and kind 2 for 3. Kind 3
    // drops even an entry used in the current frame.
    for (const Case& c : { Case { 0, 18, true }, Case { 0, 19, false }, Case { 2, 3, true }, Case { 2, 4, false },
                           Case { 3, 0, false } }) {
        // A fresh cache for each case, so that the trim of the case before has no say.
        propmodel_cache_init();
        propmodel_cache_entry(5)->model = &sLoaded;
        propmodel_cache_entry(5)->lastUsed = now - c.age;
        propmodel_cache_trim(c.kind);
        EXPECT_EQ(propmodel_peek(5) != nullptr, c.kept) << c.kind << " " << c.age;
    }
}

TEST_F(PropModelCacheTest, ScalesComeFromThePropsPercentages) {
    Prop model = {};
    model.ref.word = 12;
    // The percentage sits in the low bits of the flags: 150 percent of 2.0 is 3.0, stored under
    // model index 12.
    model.flags = PROP_FLAG_MODEL | 150;
    propmodel_scale_set(&model, 2.0f);
    EXPECT_FLOAT_EQ(propmodel_scale_get(&model), 3.0f);
    EXPECT_FLOAT_EQ(propmodel_cache_entry(12)->scale, 3.0f);

    Prop sprite = {};
    // A sprite keeps its index in the low bits of the word and its percentage from bit 22 up: 50
    // percent of 4.0 is 2.0.
    sprite.ref.word = 7u | (50u << 22);
    propmodel_scale_set(&sprite, 4.0f);
    EXPECT_FLOAT_EQ(propmodel_scale_get(&sprite), 2.0f);
    EXPECT_FLOAT_EQ(propsprite_cache_entry(7)->scale, 2.0f);
}

TEST_F(PropModelCacheTest, IndexesBeyondTheCachesFindNothing) {
    Prop model = {};
    model.ref.word = 700; // beyond the 674 prop models
    model.flags = PROP_FLAG_MODEL | 100;
    propmodel_scale_set(&model, 1.0f);
    EXPECT_FLOAT_EQ(propmodel_scale_get(&model), 0.0f);
    Prop sprite = {};
    sprite.ref.word = 4000u | (100u << 22);
    propmodel_scale_set(&sprite, 1.0f);
    EXPECT_FLOAT_EQ(propmodel_scale_get(&sprite), 0.0f);
    EXPECT_EQ(propmodel_get(674), nullptr);
    EXPECT_EQ(propmodel_get(-1), nullptr);
    EXPECT_EQ(propsprite_fetch(360), nullptr);
    // With the cache gone, lookups must still answer nothing and the trim must simply return.
    // TearDown then frees a second time, which has to be allowed too.
    propmodel_cache_free();
    EXPECT_FLOAT_EQ(propmodel_scale_get(&model), 0.0f);
    EXPECT_EQ(propmodel_peek(3), nullptr);
    propmodel_cache_trim(1);
}

} // namespace

}  // namespace prop_model_cache_test
