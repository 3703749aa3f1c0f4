// Notifications, modal popups and the aiming reticle, drawn by the GUI shell.
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"

#include "corran/config/ConsoleVariable.h"
#include "port/CrosshairFade.h"
#include "port/UI/Crosshair.h"
#include "port/UI/Notification.h"
#include "port/UI/QuorvaneModalWindow.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace overlay_windows_test {

namespace {

// Drives the notification, modal and crosshair windows through a headless shell and checks them by
// looking up the GUI library's own window records by name after a frame. The notices, the popups
// and the crosshair's fade level are reached through free or static functions rather than through
// a test's window object, so a test has to begin from a known state: the notification fixture
// drains the queue and the crosshair test steps the fade down to 0. Time passes by stepping the
// shell, 60 steps to a second, which is why durations appear below as frame counts.
constexpr float kHeight = 720.0f;

// Steps until every queued notification and the fold line have expired, so tests start
// from none.
void DrainNotifications(qztest::HeadlessShell& shell) {
    // The bound of 4000 steps, about 66 seconds at 60 frames a second, ends the loop even when a
    // notice does not expire; the two checks below then report it.
    for (int i = 0; i < 4000 && (!Notification::GetQueued().empty() || Notification::GetFolded() > 0); i++) {
        shell.Step();
    }
    // A failed ASSERT leaves just this helper, not its caller. From SetUp it still counts as a
    // fatal failure, so the test's body is skipped.
    ASSERT_TRUE(Notification::GetQueued().empty());
    ASSERT_EQ(Notification::GetFolded(), 0u);
}

// The notification windows the GUI library holds that were drawn in the last frame.
std::vector<std::string> ShownNotificationWindows() {
    std::vector<std::string> names;
    const int frame = ImGui::GetFrameCount();
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        // Searching backwards from position 0 makes this a prefix test, which "notification#more"
        // passes too. The GUI library keeps the record of a window after it stops being drawn, so
        // the frame number is what leaves expired notices out.
        if (std::string(window->Name).rfind("notification#", 0) == 0 && window->LastFrameActive == frame) {
            names.push_back(window->Name);
        }
    }
    return names;
}

// A time of 0 asks for the configured duration, so a test that needs a known lifetime passes a
// positive number.
Notification::Options Toast(const char* message, float seconds) {
    Notification::Options options;
    options.message = message;
    options.messageColor = ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
    options.remainingTime = seconds;
    return options;
}

class NotificationTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind({ std::make_shared<Notification::Window>("gOpenWindows.Notifications", "Notifications Window") });
        DrainNotifications(mShell);
    }
    // Runs after a failed body as well, so what one test leaves queued does not reach the next.
    // The shell is a member of the fixture and is still alive here.
    void TearDown() override { DrainNotifications(mShell); }

    qztest::HeadlessShell mShell;
};

// The expected values follow (time - 1) / 3, held between 0 and 1: 2.5 seconds left gives 1.5 / 3
// = 0.5, and 10 seconds left is cut to 1.
TEST(NotificationFade, FadesFromFourSecondsToOneBeforeExpiry) {
    EXPECT_FLOAT_EQ(Notification::FadeAlpha(2.5f), 0.5f);
    EXPECT_FLOAT_EQ(Notification::FadeAlpha(4.0f), 1.0f);
    EXPECT_FLOAT_EQ(Notification::FadeAlpha(10.0f), 1.0f);
    EXPECT_FLOAT_EQ(Notification::FadeAlpha(1.0f), 0.0f);
}

TEST_F(NotificationTest, ANotificationLastsItsTimeOrTheConfiguredDuration) {
    Notification::Emit(Toast("short", 2.5f));
    Notification::Emit(Toast("default", 0.0f));
    auto queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), 2u);
    // No step has run since the notices were emitted, so nothing has aged and the full duration
    // can be compared.
    EXPECT_FLOAT_EQ(queued[1].remainingTime, 10.0f);
    EXPECT_EQ(queued[1].id, queued[0].id + 1);

    // 2.5 seconds are 150 frames. Checking after 148 and again after 152 leaves two frames on
    // either side for the rounding of summed frame times.
    mShell.Steps(148);
    EXPECT_EQ(Notification::GetQueued().size(), 2u);
    mShell.Steps(4);
    queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), 1u) << "2.5 seconds at 60 frames a second";
    EXPECT_EQ(queued[0].message, "default");
}

TEST_F(NotificationTest, ThreeNotificationsStackUpFromTheBottomRightCorner) {
    for (const char* message : { "one", "two", "three" }) {
        Notification::Emit(Toast(message, 5.0f));
    }
    mShell.Steps(3);
    const auto queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), 3u);
    for (size_t i = 0; i < queued.size(); i++) {
        ImGuiWindow* window = ImGui::FindWindowByName(("notification#" + std::to_string(queued[i].id)).c_str());
        ASSERT_NE(window, nullptr);
        // Multiplying one window's height by the index is right because the three one-word notices
        // are equally high. At 40 pixels high, the third is lifted by 2 * 50 = 100 and its bottom
        // edge stands at 690 - 100 = 590.
        const float lift = (window->Size.y + 10.0f) * static_cast<float>(i);
        EXPECT_NEAR(window->Pos.y + window->Size.y, kHeight - 30.0f - lift, 1.0f) << i;
        // The GUI library places windows on whole pixels.
        EXPECT_NEAR(window->Pos.x + window->Size.x, 1280.0f - 30.0f, 1.0f) << i;
    }
}

// Answers null for a notice that has not been drawn yet, but keeps answering a window after its
// notice has gone. Callers that ask whether it is on screen compare LastFrameActive as well.
ImGuiWindow* NoticeWindow(const Notification::Options& notification) {
    return ImGui::FindWindowByName(("notification#" + std::to_string(notification.id)).c_str());
}

// Notices that wrap to different heights stand one past another with the gap between
// them, the oldest in the corner.
TEST_F(NotificationTest, NoticesOfDifferentHeightsStandOneUnderAnother) {
    const std::string wrapping(400, 'w');
    for (const std::string& message : { std::string("short"), wrapping, std::string("short again"), wrapping }) {
        Notification::Emit(Toast(message.c_str(), 5.0f));
    }
    mShell.Steps(3);
    const auto queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), 4u);
    float bottom = kHeight - 30.0f;
    for (const Notification::Options& notification : queued) {
        const ImGuiWindow* window = NoticeWindow(notification);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->LastFrameActive, ImGui::GetFrameCount()) << notification.message.substr(0, 20);
        EXPECT_NEAR(window->Pos.y + window->Size.y, bottom, 1.0f) << notification.message.substr(0, 20);
        // The next notice ends 10 pixels above the top of this one, whatever its height: a window
        // from 650 to 690 puts the next bottom edge at 640.
        bottom = window->Pos.y - 10.0f;
    }
    // Makes sure the heights really differ; with equal ones the loop above would prove no more
    // than the test before it.
    EXPECT_GT(NoticeWindow(queued[1])->Size.y, 2.0f * NoticeWindow(queued[0])->Size.y);
}

// Notices that would pass the screen's far edge wait, without ageing, and show once
// the ones shown go.
TEST_F(NotificationTest, NoticesPastTheScreensEdgeWaitForRoomWithoutAgeing) {
    const std::string wrapping(900, 'w');
    // The first notice lives one second and the others three, so exactly one of them expires
    // during the steps below.
    Notification::Emit(Toast(wrapping.c_str(), 1.0f));
    for (int i = 0; i < 5; i++) {
        Notification::Emit(Toast(wrapping.c_str(), 3.0f));
    }
    mShell.Steps(3);
    auto queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), 6u);
    size_t shown = 0;
    for (const Notification::Options& notification : queued) {
        const ImGuiWindow* window = NoticeWindow(notification);
        if (window != nullptr && window->LastFrameActive == ImGui::GetFrameCount()) {
            // The left side counts the notices drawn so far and the right side is this one's
            // index, so they agree just while the drawn ones form an unbroken run from the oldest.
            // If index 1 were skipped and index 2 drawn, this would compare 1 with 2.
            EXPECT_EQ(shown, &notification - queued.data()) << "the oldest are shown";
            EXPECT_GE(window->Pos.y, 30.0f - 1.0f) << "past the top edge";
            shown++;
        }
    }
    ASSERT_GE(shown, 1u);
    ASSERT_LT(shown, queued.size()) << "every notice fits: make them taller";
    // The last notice is a waiting one, since the drawn ones are a run from the front and do not
    // reach the end.
    const float waitingTime = queued.back().remainingTime;

    // The first goes after its second: the next one takes the room it leaves.
    mShell.Steps(62);
    // 65 frames have passed: enough for the one-second notice, too few for a three-second one that
    // was shown from the start.
    queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_FLOAT_EQ(queued.back().remainingTime, waitingTime) << "a waiting notice aged";
    // The expired notice left the front, so indexes moved down by one. With two shown before, the
    // notice that was waiting at index 2 is now at index 1, which is shown - 1.
    EXPECT_EQ(NoticeWindow(queued[shown - 1])->LastFrameActive, ImGui::GetFrameCount());
}

// A failed save's whole reason stays readable: the text wraps inside the screen.
TEST_F(NotificationTest, ALongMessageWrapsInsideTheScreen) {
    const std::string message = "The shared save data was not saved: No space left on device. The previous shared "
                                "save data is kept, and the next save tries again with the same settings.";
    Notification::Emit(Toast(message.c_str(), 5.0f));
    mShell.Steps(3);
    ImGuiWindow* window =
        ImGui::FindWindowByName(("notification#" + std::to_string(Notification::GetQueued()[0].id)).c_str());
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->Pos.x, 30.0f - 1.0f);
    EXPECT_LE(window->Pos.x + window->Size.x, 1280.0f - 30.0f + 1.0f);
    EXPECT_GT(window->Size.y, 2.0f * ImGui::GetFontSize()) << "the text takes more than one line";
}

TEST_F(NotificationTest, HiddenNotificationsStillAge) {
    mShell.Context().CVars()->SetInteger("gSettings.Notifications.Position", 4);
    Notification::Emit(Toast("hidden", 0.5f));
    mShell.Steps(2);
    // The notice's id is new, so no earlier window can carry this name, and null means that no
    // window was made for it.
    EXPECT_EQ(ImGui::FindWindowByName(("notification#" + std::to_string(Notification::GetQueued()[0].id)).c_str()),
              nullptr);
    // Half a second is 30 frames; with the two above, 32 have passed.
    mShell.Steps(30);
    EXPECT_TRUE(Notification::GetQueued().empty());
    mShell.Context().CVars()->ClearVariable("gSettings.Notifications.Position");
}

TEST_F(NotificationTest, NotificationsFromManyThreadsAllArriveAndTheNewestAreKept) {
    constexpr int kThreads = 8;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([] {
            for (int i = 0; i < kEach; i++) {
                Notification::Emit(Toast("busy", 1.0f));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), Notification::kMaxShown);
    // No frame runs while the threads emit, so nothing expires and the sum is exact: 8 * 50 = 400
    // notices, 8 kept and 392 folded.
    EXPECT_EQ(Notification::GetFolded(), size_t { kThreads * kEach } - Notification::kMaxShown)
        << "every one counted once";
    std::set<int32_t> ids;
    for (const auto& notification : queued) {
        ids.insert(notification.id);
    }
    EXPECT_EQ(ids.size(), queued.size());
    // Distinct ids whose span equals their number have no gap, so the kept notices were numbered
    // one after another even though several threads emitted them.
    EXPECT_EQ(*ids.rbegin() - *ids.begin() + 1, static_cast<int32_t>(Notification::kMaxShown)) << "the newest";
}

// A burst draws as many windows as a few notifications do: the newest, and one line
// that counts the rest. The fold is logged once a burst and goes when its time is up.
TEST_F(NotificationTest, ABurstShowsTheNewestAndFoldsTheRestIntoOneLine) {
    qztest::LogCapture log;
    constexpr size_t kBurst = 20000;
    for (size_t i = 0; i < kBurst; i++) {
        Notification::Emit(Toast(("burst " + std::to_string(i)).c_str(), 2.0f));
    }
    mShell.Steps(2);
    const auto queued = Notification::GetQueued();
    ASSERT_EQ(queued.size(), Notification::kMaxShown);
    EXPECT_EQ(queued.back().message, "burst " + std::to_string(kBurst - 1));
    // Of the notices numbered 0 to 19999, eight are kept, so the oldest of those is "burst 19992".
    EXPECT_EQ(queued.front().message, "burst " + std::to_string(kBurst - Notification::kMaxShown));
    const std::vector<std::string> shown = ShownNotificationWindows();
    EXPECT_EQ(shown.size(), Notification::kMaxShown + 1) << "the kept ones and the fold line";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "notification#more"), 1);
    EXPECT_EQ(Notification::GetFolded(), kBurst - Notification::kMaxShown);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "[Notification] More than 8 notifications at once"), 1u);

    // Two seconds at 60 frames a second: the burst and its fold line expire together.
    mShell.Steps(121);
    EXPECT_TRUE(Notification::GetQueued().empty());
    EXPECT_EQ(Notification::GetFolded(), 0u);
    EXPECT_TRUE(ShownNotificationWindows().empty());

    // The next burst is logged again.
    for (size_t i = 0; i <= Notification::kMaxShown; i++) {
        Notification::Emit(Toast("again", 1.0f));
    }
    EXPECT_EQ(Notification::GetFolded(), 1u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "[Notification] More than 8 notifications at once"), 2u);
}

class ModalTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind({ std::make_shared<QuorvaneModalWindow>("gOpenWindows.ModalWindow", true, "Modal Window") });
    }

    // Clicks the first or second button of the open popup.
    void Press(const char* title, int button) {
        ImGuiWindow* popup = ImGui::FindWindowByName(title);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->Active) << title;
        const ImGuiStyle& style = ImGui::GetStyle();
        // Aims 8 pixels above the bottom padding, inside the row of buttons, and 6 pixels in from
        // the left or the right padding. A popup with a single button is answered with 1.
        const float rowY = popup->Pos.y + popup->Size.y - style.WindowPadding.y - 8.0f;
        const float x = button == 1 ? popup->Pos.x + style.WindowPadding.x + 6.0f
                                    : popup->Pos.x + popup->Size.x - style.WindowPadding.x - 6.0f;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, rowY);
        // A button of the GUI library fires on release over the item that was pressed, so press
        // and release need a frame each.
        io.MouseDown[0] = true;
        mShell.Step();
        io.MouseDown[0] = false;
        mShell.Step();
    }

    qztest::HeadlessShell mShell;
};

TEST_F(ModalTest, PopupsAreAnsweredFirstInFirstOut) {
    std::vector<std::string> answers;
    QuorvaneModalWindow::RegisterPopup("First", "Go on?", "Yes", "No", [&] { answers.push_back("first yes"); },
                                       [&] { answers.push_back("first no"); });
    QuorvaneModalWindow::RegisterPopup("Second", "Only one button", "OK", "", [&] {
        answers.push_back("second ok");
        // The callback adds to the queue while its own popup is being answered. The count of 1
        // checked below is therefore this new popup, with the answered one already removed.
        QuorvaneModalWindow::RegisterPopup("Third", "Queued by a callback", "OK", "", nullptr, nullptr);
    });
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 2u);
    mShell.Steps(3);
    EXPECT_EQ(ImGui::FindWindowByName("Second"), nullptr) << "one popup at a time";
    Press("First", 2);
    EXPECT_EQ(answers, (std::vector<std::string> { "first no" }));
    mShell.Steps(2);
    Press("Second", 1);
    EXPECT_EQ(answers, (std::vector<std::string> { "first no", "second ok" }));
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 1u);
    mShell.Steps(2);
    Press("Third", 1);
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 0u) << "an empty callback only closes the popup";
    mShell.Steps(2);
}

// Level 1 draws at 6.6 times the final side, 6.6 * 128 = 844.8, and the opacity is a tenth of the
// level.
TEST(CrosshairSize, ShrinksAndFadesInOverFiveLevels) {
    EXPECT_FLOAT_EQ(Crosshair::SideFor(1), 844.8f);
    EXPECT_FLOAT_EQ(Crosshair::AlphaFor(1), 0.1f);
    EXPECT_FLOAT_EQ(Crosshair::SideFor(5), 128.0f);
    EXPECT_FLOAT_EQ(Crosshair::AlphaFor(5), 0.5f);
}

TEST(CrosshairWindow, DrawsCentredAtItsLevelWhateverItsVisibility) {
    qztest::HeadlessShell shell;
    shell.Bind({ std::make_shared<Crosshair::Window>("gOpenWindows.Crosshair", "Crosshair") });
    // Another test may have left the level above 0. Stepping without asking for the crosshair lets
    // it fall, and the loop ends once 0 is reported.
    while (Crosshair_StepFade() != 0) {
    }
    shell.Steps(2);
    EXPECT_EQ(ImGui::FindWindowByName("Crosshair"), nullptr) << "nothing at level 0";

    Crosshair_ShowThisFrame();
    // The sizes below hold for level 1 alone, so the test stops here at any other level.
    ASSERT_EQ(Crosshair_StepFade(), 1);
    shell.Steps(2);
    ImGuiWindow* window = ImGui::FindWindowByName("Crosshair");
    ASSERT_NE(window, nullptr);
    // The GUI library sizes and places windows on whole pixels.
    EXPECT_NEAR(window->Size.x, 844.8f, 1.0f);
    EXPECT_NEAR(window->Pos.x + window->Size.x * 0.5f, 640.0f, 1.0f);
    // At level 1 the window is taller than the screen: 844.8 pixels centred on 360 start about 62
    // above the top edge, and it must not be pushed back inside.
    EXPECT_NEAR(window->Pos.y + window->Size.y * 0.5f, kHeight * 0.5f, 1.0f);

    Crosshair_StepFade();
    shell.Steps(2);
    // The pointer is still good because the GUI library keeps the record of a window that is no
    // longer drawn; Active tells that it was not.
    EXPECT_FALSE(window->Active) << "one game frame later it is gone";
}

} // namespace

}  // namespace overlay_windows_test
