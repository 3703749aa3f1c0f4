/*
 * Checks when a MouseStateManager shows, hides, captures and releases the mouse, using a fake
 * window that records the calls it gets. UpdateCursor stands for one frame: it compares the mouse
 * position with the last one seen, shows the cursor on movement and hides it after a run of still
 * frames. UpdateMouseCapture decides between capture and release from the menu's state and the
 * enabled flag. The fixture is a template so that the same setup also serves the Yarro manager.
 */
#include "support/WindowFixtures.h"

#include "corran/window/MouseStateManager.h"
#include "yarro/YarroMouseStateManager.h"

#include <gtest/gtest.h>

namespace mouse_state_manager_test {

namespace {

// A manager over a window installed in the context, as the game window has it.
template <typename Manager> class MouseStateTestBase : public testing::Test {
  protected:
    // The window takes the GUI and the manager, so both are declared before it and exist when it
    // is built.
    MouseStateTestBase()
        : mGui(std::make_shared<qztest::TestGui>()), mManager(std::make_shared<Manager>()),
          mWindow(std::make_shared<qztest::FakeWindow>(mGui, mManager)) {
        mContext.Get()->InitWindow(mWindow);
    }

    // Calls UpdateCursor n times and answers how many cursor calls they made.
    size_t UpdateTimes(int n) {
        const size_t before = mWindow->cursorCalls.size();
        for (int i = 0; i < n; i++) {
            mManager->UpdateCursor();
        }
        return mWindow->cursorCalls.size() - before;
    }

    qztest::ContextScope mContext;
    std::shared_ptr<qztest::TestGui> mGui;
    std::shared_ptr<Manager> mManager;
    std::shared_ptr<qztest::FakeWindow> mWindow;
};

using MouseStateManagerTest = MouseStateTestBase<Corran::MouseStateManager>;

// The last position starts at (0, 0), so a mouse resting there counts as still and causes no call.
TEST_F(MouseStateManagerTest, FirstUpdateComparesWithTheOrigin) {
    mWindow->mousePos = { 0, 0 };
    EXPECT_EQ(UpdateTimes(1), 0u);
    mWindow->mousePos = { 5, 0 };
    EXPECT_EQ(UpdateTimes(1), 1u);
    EXPECT_TRUE(mWindow->cursorCalls.back());
}

TEST_F(MouseStateManagerTest, CursorHidesOnTheHundredAndEightyFirstStillFrame) {
    mWindow->mousePos = { 10, 20 };
    ASSERT_EQ(UpdateTimes(1), 1u);
    ASSERT_TRUE(mWindow->cursorCalls.back());

    // The update that saw the movement isn't counted as still; 180 silent updates follow and the
    // next one hides the cursor.
    EXPECT_EQ(UpdateTimes(180), 0u);
    EXPECT_EQ(UpdateTimes(1), 1u);
    EXPECT_FALSE(mWindow->cursorCalls.back());

    // Hidden once; it stays hidden without further calls until the mouse moves.
    EXPECT_EQ(UpdateTimes(1000), 0u);
    mWindow->mousePos = { 10, 21 };
    EXPECT_EQ(UpdateTimes(1), 1u);
    EXPECT_TRUE(mWindow->cursorCalls.back());
}

TEST_F(MouseStateManagerTest, MovementRestartsTheCountdown) {
    mWindow->mousePos = { 1, 1 };
    UpdateTimes(1);
    UpdateTimes(100);
    mWindow->mousePos = { 2, 1 };
    UpdateTimes(1);
    // Had the 100 still frames before the movement been kept, the cursor would have been hidden
    // within these 180.
    EXPECT_EQ(UpdateTimes(180), 0u);
    EXPECT_EQ(UpdateTimes(1), 1u);
}

TEST_F(MouseStateManagerTest, CapturedMouseStopsTheCountdown) {
    mWindow->mousePos = { 3, 3 };
    UpdateTimes(1);
    mWindow->captured = true;
    mWindow->mousePos = { 9, 9 };
    // While the mouse is captured, updates return without storing the position: (3, 3) stays the
    // last one seen.
    EXPECT_EQ(UpdateTimes(500), 0u);

    // The position moved since the last frame that was looked at.
    mWindow->captured = false;
    // Compares (9, 9) with the stored (3, 3), so the release looks like movement and shows the
    // cursor.
    EXPECT_EQ(UpdateTimes(1), 1u);
    EXPECT_TRUE(mWindow->cursorCalls.back());
}

TEST_F(MouseStateManagerTest, CursorAlwaysVisibleLeavesTheCursorAlone) {
    mWindow->mousePos = { 4, 4 };
    UpdateTimes(1);
    // One update more than the 180 still ones, so the cursor is hidden before the setting changes.
    UpdateTimes(181);
    ASSERT_FALSE(mWindow->cursorCalls.back());

    mWindow->SetCursorAlwaysVisible(true);
    mWindow->mousePos = { 50, 50 };
    // A hidden cursor stays hidden: nothing touches it any more.
    EXPECT_EQ(UpdateTimes(300), 0u);
}

TEST_F(MouseStateManagerTest, ToggleMouseCaptureFlipsTheWindowsCapture) {
    mManager->ToggleMouseCapture();
    EXPECT_TRUE(mWindow->captured);
    mManager->ToggleMouseCapture();
    EXPECT_FALSE(mWindow->captured);
}

struct CaptureCase {
    bool menuVisible;
    bool captureEnabled;
    bool expectedCapture;
};

class UpdateMouseCaptureTest : public MouseStateManagerTest, public testing::WithParamInterface<CaptureCase> {};

TEST_P(UpdateMouseCaptureTest, MenuReleasesElseEnabledFlagApplies) {
    // Starts captured so that a release is a visible change. The expected capture is "enabled and
    // no menu"; the window gets exactly one call in each case, even where the state stays the
    // same.
    mWindow->captured = true;
    mGui->menuVisible = GetParam().menuVisible;
    mManager->SetMouseCaptureEnabled(GetParam().captureEnabled);
    mManager->UpdateMouseCapture();
    ASSERT_EQ(mWindow->captureCalls.size(), 1u);
    EXPECT_EQ(mWindow->captured, GetParam().expectedCapture);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateMouseCaptureTest,
                         testing::Values(CaptureCase { true, true, false }, CaptureCase { true, false, false },
                                         CaptureCase { false, false, false }, CaptureCase { false, true, true }));

TEST_F(MouseStateManagerTest, OpeningTheMenuRestartsTheCountdown) {
    mWindow->mousePos = { 7, 7 };
    UpdateTimes(1);
    UpdateTimes(150);
    mGui->menuVisible = true;
    mManager->UpdateMouseCapture();
    // 150 still frames had passed, so without a restart the cursor would be hidden within these
    // 180.
    EXPECT_EQ(UpdateTimes(180), 0u);
    EXPECT_EQ(UpdateTimes(1), 1u);
}

TEST(MouseStateManagerWithoutWindowTest, DoesNothingWithoutAWindow) {
    // No context is set up here, so there is no window to ask. The enabled flag lives in the
    // manager and works regardless.
    Corran::MouseStateManager manager;
    manager.UpdateCursor();
    manager.ToggleMouseCapture();
    manager.UpdateMouseCapture();
    EXPECT_FALSE(manager.IsMouseCaptureEnabled());
    manager.SetMouseCaptureEnabled(true);
    EXPECT_TRUE(manager.IsMouseCaptureEnabled());
}

using YarroMouseStateManagerTest = MouseStateTestBase<Yarro::YarroMouseStateManager>;

// The fake window isn't the type this manager looks for, so it has to fall back to the same 180
// still frames as the base manager.
TEST_F(YarroMouseStateManagerTest, KeepsItsDelayWhenTheWindowIsNotTheGameWindow) {
    mWindow->mousePos = { 8, 8 };
    UpdateTimes(1);
    EXPECT_EQ(UpdateTimes(180), 0u);
    EXPECT_EQ(UpdateTimes(1), 1u);
}

} // namespace

}  // namespace mouse_state_manager_test
