/*
 * These doubles replace the window, its GUI and its overlay with plain public fields. A test sets
 * fields such as menuVisible or width to steer the code under test, then reads back what that code
 * changed, or the recorded lists of notifications, cursor calls and capture calls. Nothing here
 * draws or polls real input.
 */
#pragma once
// Shared fixtures of the window tests: a window whose state the test sets and
// reads, and a GUI whose menu visibility and notifications the test controls.
#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/window/Window.h"
#include "corran/window/gui/GameOverlay.h"
#include "corran/window/gui/Gui.h"
#include "support/ContextFixture.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qztest {

// Holds the text after formatting, as its own copy, so it outlives the arguments of the call.
struct OverlayNotice {
    float duration;
    std::string text;
};

class RecordingOverlay : public Corran::GameOverlay {
  public:
    // Formats the message as the caller's printf-style arguments ask and records it; the unnamed
    // flag is not kept.
    void TextDrawNotification(float duration, bool, const char* fmt, ...) override {
        // vsnprintf cuts longer messages to 1023 characters and a closing NUL.
        char text[1024];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof(text), fmt, args);
        va_end(args);
        notifications.push_back({ duration, text });
    }

    std::vector<OverlayNotice> notifications;
};

class TestGui : public Corran::Gui {
  public:
    bool IsMenuOrMenuBarVisible() override { return menuVisible; }
    // Hands out the same overlay each time unless the test replaces it, so notices from several
    // callers gather in one list in the order they came.
    std::shared_ptr<Corran::GameOverlay> GetGameOverlay() override { return overlay; }

    bool menuVisible = false;
    std::shared_ptr<RecordingOverlay> overlay = std::make_shared<RecordingOverlay>();
};

// Every operation reads or writes plain fields; the names of the back-ends are those
// of the game window.
class FakeWindow : public Corran::Window {
  public:
    using Corran::Window::Window;

    // Counts the calls and leaves running alone, so Init does not revive a closed window.
    void Init() override { initCalls++; }
    void Close() override { running = false; }
    void RenderClearedFrame() override {}
    void SetupFrame() override {}
    void EndFrame() override {}
    bool StartFrame() override { return true; }
    void HandleEvents() override {}
    // Records repeated values too, which lets a test see redundant calls as well as the last
    // state.
    void SetCursorVisibility(bool visible) override { cursorCalls.push_back(visible); }
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    float GetCurrentAspectRatio() override { return GetAspectRatio(); }
    int32_t GetPosX() override { return posX; }
    int32_t GetPosY() override { return posY; }
    void SetMousePos(Corran::Coords pos) override { mousePos = pos; }
    Corran::Coords GetMousePos() override { return mousePos; }
    // Stays zero even after SetMousePos; the position and the movement are not linked here.
    Corran::Coords GetMouseDelta() override { return { 0, 0 }; }
    Corran::CoordsF GetMouseWheel() override { return { 0.0f, 0.0f }; }
    bool GetMouseState(uint32_t) override { return false; }
    // Keeps the current state for IsMouseCaptured and the history for the test.
    void SetMouseCapture(bool capture) override {
        captured = capture;
        captureCalls.push_back(capture);
    }
    bool IsMouseCaptured() override { return captured; }
    uint32_t GetCurrentRefreshRate() override { return 60; }
    bool IsBackendSdlOpenGl() override { return GetWindowBackend() == Corran::WindowBackend::OPENGL_SDL; }
    bool CanDisableVerticalSync() override { return true; }
    void SetResolutionMultiplier(float) override {}
    void SetMsaaLevel(uint32_t) override {}
    // Changes the flag alone; size and position keep their values, unlike in SetWindowGeometry.
    void SetFullscreen(bool on) override { fullscreen = on; }
    bool IsFullscreen() override { return fullscreen; }
    bool IsRunning() override { return running; }
    const char* GetKeyName(int32_t) override { return ""; }
    uintptr_t GetGameFramebufferTexture() override { return 0; }
    // Sets the mode and the dimensions together, taking the values as given with no check against
    // the monitor.
    void SetWindowGeometry(bool on, uint32_t w, uint32_t h, int32_t x, int32_t y) override {
        fullscreen = on;
        SetDimensions(w, h, x, y);
    }
    // Passes the current position back in: at 100, 100 a call with 800 by 600 changes the size and
    // leaves the window at 100, 100.
    void SetFullscreenKeepPosition(bool on, uint32_t w, uint32_t h) override {
        SetWindowGeometry(on, w, h, posX, posY);
    }
    // The other geometry setters end here, so an override of this one in a subclass sees their
    // changes too.
    void SetDimensions(uint32_t w, uint32_t h, int32_t x, int32_t y) override {
        width = w;
        height = h;
        posX = x;
        posY = y;
    }
    void SetSizeKeepPosition(uint32_t w, uint32_t h) override { SetDimensions(w, h, posX, posY); }
    // A fixed monitor at the origin keeps results that depend on it the same on any machine.
    Corran::WindowRect GetPrimaryMonitorRect() override { return { 0, 0, 1920, 1080 }; }
    std::string GetWindowBackendName() override { return Corran::WindowBackendName(GetWindowBackend()); }

    int initCalls = 0;
    // Starts true without Init, and becomes false through Close.
    bool running = true;
    bool fullscreen = false;
    bool captured = false;
    uint32_t width = 640;
    uint32_t height = 480;
    int32_t posX = 100;
    int32_t posY = 100;
    Corran::Coords mousePos = { 0, 0 };
    std::vector<bool> cursorCalls;
    std::vector<bool> captureCalls;
};

} // namespace qztest
