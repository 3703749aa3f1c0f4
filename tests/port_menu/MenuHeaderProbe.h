#pragma once
// Builds the port menu's headers on a fresh menu installed as the process-wide handle,
// with every disabled reason in its table, and reads back how an entry's pre-draw
// function disables it.
#include "port/UI/QuorvaneMenu.h"

#include <optional>
#include <string>
#include <vector>

namespace qztest {

// The default an entry's options carry: the checkbox's value, the combobox's index or
// the slider's value; none for the other kinds.
std::optional<double> DefaultOf(const WidgetInfo& widget);

// How an entry's pre-draw function disables it.
enum class DisableRule {
    None,
    Romhack,
    RomhackAndRandomizer,
    KelstoConnected,
    // Disabled with the locked text until the bonus puzzle is completed.
    BonusLock,
    // Hidden while debug mode is off.
    DebugHidden,
    // Anything else.
    Unexpected,
};

class MenuHeaderProbe {
  public:
    MenuHeaderProbe();
    ~MenuHeaderProbe();
    MenuHeaderProbe(const MenuHeaderProbe&) = delete;
    MenuHeaderProbe& operator=(const MenuHeaderProbe&) = delete;

    QuorvaneGui::QuorvaneMenu& Menu() { return *mMenu; }
    // The entry of that label in the header's sidebar entry; fails the test when absent.
    WidgetInfo& Find(const std::string& header, const std::string& sidebar, const std::string& label);

    // Marks exactly these reasons active.
    void SetActive(const std::vector<DisableOption>& active);
    // Resets the entry's disabled state as the menu does before each draw, then runs its
    // pre-draw function.
    static void PreDraw(WidgetInfo& widget);
    DisableRule RuleOf(WidgetInfo& widget);

  private:
    std::shared_ptr<QuorvaneGui::QuorvaneMenu> mMenu;
};

} // namespace qztest
