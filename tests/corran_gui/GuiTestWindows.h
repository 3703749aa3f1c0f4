#pragma once
// Windows for the GUI tests that record what the shell does with them.
#include "corran/window/gui/GuiWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace qztest {

class RecordingWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

    int inits = 0;
    int updates = 0;
    int draws = 0;
    // Shared between windows: the order of their updates, by name.
    std::shared_ptr<std::vector<std::string>> order;

  protected:
    void InitElement() override { inits++; }
    void UpdateElement() override {
        updates++;
        if (order != nullptr) {
            order->push_back(GetName());
        }
    }
    void DrawElement() override { draws++; }
};

} // namespace qztest
