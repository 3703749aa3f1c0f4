// Hints shown once: the bound text opens the first time, the flag marks it shown only
// when the dialog took it, and a queued hint is marked at once.
#include "core2/state/flags_bitfield.h"
#include "core2/gc/dialog_internal.h"
#include "core2/gc/dialoghint.h"
#include "core2/hud/text_menus_hud.h"

#include <gtest/gtest.h>

namespace qztest {
namespace dialog_hint_test {

namespace {

// No archive is mounted: a hint's text opens with no box, which is all these need.
class DialogHintTest : public testing::Test {
  protected:
    void SetUp() override {
        flags_global_clear_all();
        flags_progress_clear_all();
        dialog_reset();
    }
    void TearDown() override {
        dialog_map_unload();
        dialog_reset();
        flags_global_clear_all();
        flags_progress_clear_all();
    }
};

TEST_F(DialogHintTest, AGlobalHintOpensItsTextOnce) {
    EXPECT_TRUE(dialog_hint_global(158));
    EXPECT_EQ(dialog_current_id(), 2979);
    EXPECT_TRUE(flags_global_get(158));
    dialog_map_unload();
    EXPECT_FALSE(dialog_hint_global(158));
    EXPECT_FALSE(dialog_is_open());
}

TEST_F(DialogHintTest, AHintRefusedByAnOpenDialogLeavesItsFlagClear) {
    ASSERT_TRUE(dialog_start(1000, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(dialog_hint_global(159));
    EXPECT_FALSE(flags_global_get(159));
    EXPECT_EQ(dialog_current_id(), 1000);
}

TEST_F(DialogHintTest, AQueuedHintIsMarkedAtOnce) {
    ASSERT_TRUE(dialog_start(1000, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(dialog_hint_global_queued(160));
    EXPECT_TRUE(flags_global_get(160));
    EXPECT_EQ(dialog_state().queueCount, 1);
    EXPECT_EQ(dialog_state().queue[0].textId, 4146);
    EXPECT_TRUE(dialog_hint_progress_queued(16));
    EXPECT_EQ(dialog_state().queue[1].textId, 2686);
}

TEST_F(DialogHintTest, ProgressFlag15ShowsText3205) {
    EXPECT_TRUE(dialog_hint_progress(15));
    EXPECT_EQ(dialog_current_id(), 3205);
    EXPECT_TRUE(flags_progress_get(15));
}

TEST_F(DialogHintTest, AFlagWithoutAHintShowsNothing) {
    EXPECT_FALSE(dialog_hint_global(1));
    EXPECT_FALSE(dialog_hint_progress(100));
    EXPECT_FALSE(dialog_is_open());
    EXPECT_FALSE(flags_global_get(1));
    EXPECT_FALSE(flags_progress_get(100));
}

} // namespace

}  // namespace dialog_hint_test
} // namespace qztest
