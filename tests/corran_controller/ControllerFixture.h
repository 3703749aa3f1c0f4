#pragma once
// Fixtures of the controller tests: a context holding a test deck and a window whose
// wheel motion and GUI the test controls, and a GUI library
// context laid out as the game shows it ("Main Game" on the left, a menu window on the
// right).
#include "support/ContextFixture.h"
#include "support/DeckFixtures.h"
#include "support/VirtualGamepad.h"
#include "support/WindowFixtures.h"

#include "corran/color.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ImGuiContext;

namespace qztest {

// A GUI whose "Main Game" window id is the GUI library's id of that name.
class ControllerTestGui : public TestGui {
  public:
    uint32_t GetGameWindowId() override;
};

// A window whose wheel motion the test sets (read once, then reset, like the real one)
// and whose key names are "Key<scancode>".
class ControllerTestWindow : public FakeWindow {
  public:
    using FakeWindow::FakeWindow;

    Corran::CoordsF GetMouseWheel() override;
    const char* GetKeyName(int32_t scancode) override;

    Corran::CoordsF wheel = { 0.0f, 0.0f };

  private:
    std::string mKeyName;
};

// A context with a deck (a TestDeck unless one is given), the controller test window
// and its GUI. The game controller subsystem runs while it lives.
class ControllerTest : public testing::Test {
  protected:
    ControllerTest();
    explicit ControllerTest(std::shared_ptr<Corran::ControlDeck> deck);
    ~ControllerTest() override;

    // Rebuilds the deck's list of connected gamepads.
    void RefreshGamepads();
    std::shared_ptr<Corran::ControlDeck> Deck();
    std::shared_ptr<Corran::ConsoleVariable> CVars() { return mContext.CVars(); }
    // Whether the configuration holds "CVars." and the dotted name.
    bool ConfigHas(const std::string& name);

    ContextScope mContext;
    std::shared_ptr<ControllerTestGui> mGui;
    std::shared_ptr<ControllerTestWindow> mWindow;
};

// A GUI library context with a 800 x 600 display: "Main Game" covers the upper left,
// "Menu" the upper right, and no window the bottom 100 rows.
class GuiLayout {
  public:
    GuiLayout();
    ~GuiLayout();
    GuiLayout(const GuiLayout&) = delete;
    GuiLayout& operator=(const GuiLayout&) = delete;

    // Runs two frames with the mouse at (x, y), so that the hovered window is known;
    // inMenu and inGame run inside the windows during the second frame.
    void Frames(float x, float y, const std::function<void()>& inMenu = {}, const std::function<void()>& inGame = {});

    static constexpr float kGameX = 100.0f;
    static constexpr float kMenuX = 600.0f;
    static constexpr float kWindowY = 250.0f;
    static constexpr float kOutsideY = 550.0f;

  private:
    void Frame(float x, float y, const std::function<void()>& inMenu, const std::function<void()>& inGame);

    ImGuiContext* mContext;
};

} // namespace qztest
