#pragma once
// The game window over recording back-ends, installed in a framework context that
// has a console control deck, so that the window's callbacks reach the deck the way
// they do in the program.
#include "support/ContextFixture.h"
#include "support/RecordingGfxBackend.h"
#include "yarro/Yarro3dWindow.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace qztest {

// A recording window back-end whose input the test produces.
class InputWindowBackend : public RecordingWindowBackend {
  public:
    using RecordingWindowBackend::RecordingWindowBackend;

    bool PressKey(int32_t scancode) { return mOnKeyDown(scancode); }
    bool ReleaseKey(int32_t scancode) { return mOnKeyUp(scancode); }
    bool PressMouseButton(int32_t button) { return mOnMouseButtonDown(button); }
    void ReportFullscreen(bool on) { mOnFullscreenChanged(on); }
    // Opening fails: the back-end is closed when Init returns.
    bool failToOpen = false;
    // Where the mouse is.
    int32_t mouseX = 0;
    int32_t mouseY = 0;

    void GetMousePos(int32_t& x, int32_t& y) override {
        RecordingWindowBackend::GetMousePos(x, y);
        x = mouseX;
        y = mouseY;
    }

    void Init(const char* title, const char* apiName, bool startFullscreen, uint32_t w, uint32_t h, int32_t x,
              int32_t y) override {
        RecordingWindowBackend::Init(title, apiName, startFullscreen, w, h, x, y);
        if (failToOpen) {
            mIsRunning = false;
        }
    }
};

// The game window whose back-end pair records into one log; the ids it was asked
// to make are kept.
class RecordingGameWindow : public Yarro::Yarro3dWindow {
  public:
    RecordingGameWindow(GfxCallLog& log, bool failToOpen);

    InputWindowBackend& Backend() { return *static_cast<InputWindowBackend*>(mWindowBackend.get()); }
    RecordingRenderingApi& Api() { return *static_cast<RecordingRenderingApi*>(mRenderingApi.get()); }

    std::vector<Corran::WindowBackend> created;

  protected:
    void CreateBackends(Corran::WindowBackend backend) override;

  private:
    GfxCallLog& mLog;
    bool mFailToOpen;
};

class GameWindowTest : public testing::Test {
  protected:
    GameWindowTest();

    // Makes the window and installs it in the context, which runs its Init.
    RecordingGameWindow& Open(bool failToOpen = false);
    // The buttons the deck writes into port 1's record now.
    uint16_t PortOneButtons();

    GfxCallLog mLog;
    ContextScope mContext;
    std::shared_ptr<RecordingGameWindow> mWindow;
};

} // namespace qztest
