// The HUD beside a running dialog: counter 40 joins the timer counters 0 and 3 while
// their timers run (else those go), counters 41 and 42 follow the fronts of their
// stacks, and 40 to 42 go once the dialog is over with nothing queued.
#include "HudFixture.h"

#include "core2/gc/dialog_internal.h"
#include "core2/gc/dialog.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/hud/hudcounters.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qztest {
namespace dialog_hud_test {

namespace {

constexpr int32_t kBeside = 40;
constexpr uint8_t kSpeaker = 0x80;
constexpr uint8_t kEnd = 3;

// A section whose bottom list is one line of the speaker; no top list.
std::vector<uint8_t> OneLineSection() {
    const std::string text = "HELLO";
    std::vector<uint8_t> bytes = { 2, kSpeaker, static_cast<uint8_t>(text.size() + 1) };
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), { 0, kEnd, 1, 0, 0 });
    return bytes;
}

class DialogHudTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartHud();
        dialog_reset();
    }
    void TearDown() override {
        dialog_free();
        for (ZoomBox*& box : dialog_state_mut().box) {
            zoombox_free(box);
            box = nullptr;
        }
        HudTest::TearDown();
    }

    void OpenDialog() {
        DialogRequest request;
        request.textId = 100;
        request.flags = DIALOG_B_CLOSES;
        dialog_open_section(mSection.data(), mSection.size(), request);
    }
    // One frame of the dialog, then of the HUD.
    void Frame(DialogInput input = {}) {
        dialog_frame_with(input);
        Frames(1);
    }
    void CloseDialog() {
        for (int k = 0; k < 2000 && dialog_is_open(); k++) {
            Frame({ 0, dialog_state().state == 3 ? 1 : 0, 0 });
        }
        ASSERT_FALSE(dialog_is_open());
    }

    // Shows counter n over a quiet count and lets it arrive.
    static void ShowAndSettle(int32_t n) {
        hud_counter_show(n);
        Frames(12);
    }

    std::vector<uint8_t> mSection = OneLineSection();
};

TEST_F(DialogHudTest, CounterFortyJoinsARunningTimerAndLeavesWithTheDialog) {
    const std::pair<int32_t, int32_t> timers[] = { { 0, ITEM_TIMER_RUNNING_0 }, { 3, 3 } };
    for (const auto& [counter, running] : timers) {
        SCOPED_TRACE(counter);
        SetQuietly(running, 1);
        ShowAndSettle(counter);
        OpenDialog();
        Frame();
        EXPECT_TRUE(hud_counter_is_visible(kBeside));
        EXPECT_TRUE(hud_counter_is_visible(counter)) << "its timer runs";
        for (int i = 0; i < 12; i++) {
            Frame();
        }
        ASSERT_TRUE(hud_counter_is_shown(kBeside));
        CloseDialog();
        Frame();
        EXPECT_FALSE(hud_counter_is_shown(kBeside)) << "the dialog is over";
        SetQuietly(running, 0);
        hud_counter_hide(counter);
        Frames(60);
    }
}

TEST_F(DialogHudTest, CountersFortyOneAndFortyTwoFollowTheFrontsOfTheirStacks) {
    struct Case {
        int32_t counter;
        int32_t front;
    };
    // Counter 28 stands in stack 2, whose front 42 keeps; 18 in stack 3, whose 41 keeps.
    for (const Case& c : { Case { 28, 42 }, Case { 18, 41 } }) {
        SCOPED_TRACE(c.counter);
        OpenDialog();
        Frame();
        EXPECT_FALSE(hud_counter_is_visible(c.front)) << "its stack is empty";
        hud_counter_show(c.counter);
        for (int i = 0; i < 12; i++) {
            Frame();
        }
        EXPECT_TRUE(hud_counter_is_visible(c.front));
        CloseDialog();
        for (int i = 0; i < 40; i++) {
            Frame();
        }
        EXPECT_FALSE(hud_counter_is_shown(c.front)) << "the dialog is over";
        hud_counter_hide(c.counter);
        Frames(200);
    }
}

TEST_F(DialogHudTest, ATimerThatDoesNotRunLeavesWhenADialogStarts) {
    SetQuietly(ITEM_TIMER_RUNNING_0, 0);
    ShowAndSettle(0);
    OpenDialog();
    Frame();
    EXPECT_FALSE(hud_counter_is_visible(kBeside));
    EXPECT_FALSE(hud_counter_is_shown(0)) << "it slides out";
}

TEST_F(DialogHudTest, WithoutADialogTheCountersBesideItStayHidden) {
    Frame();
    ShowAndSettle(0);
    Frame();
    EXPECT_FALSE(hud_counter_is_visible(kBeside));
    EXPECT_TRUE(hud_counter_is_shown(0)) << "the idle dialog leaves counter 0 alone";
}

} // namespace

}  // namespace dialog_hud_test
} // namespace qztest
