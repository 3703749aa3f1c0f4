#pragma once
// Questions and messages that need an answer before the user goes on: queued popups
// with a title, a message and one or two buttons, shown one at a time, first in,
// first out. Main thread.
#include "corran/window/gui/GuiWindow.h"

#include <functional>
#include <string>
#include <vector>

struct ModalPopup {
    std::string title;
    std::string message;
    std::string button1;
    // Empty: the popup has one button.
    std::string button2;
    std::function<void()> button1Callback;
    std::function<void()> button2Callback;
};

class QuorvaneModalWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

    // Appends a popup behind the queued ones.
    static void RegisterPopup(std::string title, std::string message, std::string button1, std::string button2,
                              std::function<void()> button1Callback = nullptr,
                              std::function<void()> button2Callback = nullptr);
    static size_t GetPopupCount();
    // A copy of the queue, first shown first.
    static std::vector<ModalPopup> GetPopups();

    // Shows the first queued popup; no window of its own is begun.
    void Draw() override;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};
