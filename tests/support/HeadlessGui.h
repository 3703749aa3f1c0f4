#pragma once
// The GUI without a renderer: a GUI library context with a fixed display size and its
// font atlas built, whose frames the test steps itself. HeadlessImGui holds a bare
// context for widget code; HeadlessShell runs the framework's GUI shell on a fake
// window inside a context scope, frame by frame, as the frame pacer would.
#include "support/WindowFixtures.h"

#include "corran/window/gui/Gui.h"

#include <imgui.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qztest {

// Makes the current context drawable without a renderer: display size, a fixed
// frame time, the font atlas built, no layout file, SDL scancodes as key indices.
void PrepareHeadlessImGui(ImVec2 displaySize);

class HeadlessImGui {
  public:
    explicit HeadlessImGui(ImVec2 displaySize = { 1280.0f, 720.0f });
    ~HeadlessImGui();
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    // One whole frame with draw's calls inside it.
    void Frame(const std::function<void()>& draw);
    // The text draw's calls render inside a window of their own ("Probe"), read through
    // the GUI library's log in the second of two frames (a new window shows from then).
    // The log opens every tree node and collapsing header it passes.
    std::string LoggedText(const std::function<void()>& draw);

  private:
    ImGuiContext* mContext;
};

class HeadlessShell {
  public:
    // A context scope and a fake window of that size; Bind then puts a shell in it.
    explicit HeadlessShell(ImVec2 displaySize = { 1280.0f, 720.0f });
    ~HeadlessShell();

    // Binds the shell (made once the context exists, so its windows read their
    // console variables) to the fake window and initialises it.
    void Bind(std::shared_ptr<Corran::Gui> gui);
    // A plain shell with these windows.
    void Bind(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows = {});
    HeadlessShell(const HeadlessShell&) = delete;
    HeadlessShell& operator=(const HeadlessShell&) = delete;

    // One GUI frame: start, then end. A key held with Press is down for this frame.
    void Step();
    void Steps(int count);
    // Holds the key (a platform key index) down for the next Step only.
    void Press(int keyIndex, bool ctrl = false);
    // Presses and releases the left mouse button at the position, a frame each.
    void Click(ImVec2 position);

    Corran::Gui& Gui() { return *mGui; }
    std::shared_ptr<Corran::Gui> GuiPtr() { return mGui; }
    FakeWindow& Window() { return *mWindow; }
    ContextScope& Context() { return mContext; }

  private:
    ContextScope mContext;
    ImVec2 mDisplaySize;
    std::shared_ptr<Corran::Gui> mGui;
    std::shared_ptr<FakeWindow> mWindow;
    std::vector<int> mPressed;
    bool mCtrl = false;
};

} // namespace qztest
