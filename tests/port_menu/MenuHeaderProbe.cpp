/*
 * Builds the real Enhancements, Network and Dev Tools menus without drawing them, so that tests
 * can look up an entry, read its default and find out what disables it. RuleOf does the last by
 * experiment: it switches reasons on through SetActive, runs the entry's pre-draw function through
 * PreDraw and sorts the outcome into a DisableRule. The probe takes over the global port menu and
 * the bonus_completed table while it lives.
 */
#include "MenuHeaderProbe.h"

#include "core2/ch/shared_actors.h"
#include "port/UI/QuorvaneGui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace qztest {

namespace {

constexpr int kReasonCount = 20;

} // namespace

// Brings the defaults to one type for comparison, with a checkbox giving 1.0 or 0.0. Each cast is
// valid only because the entry's type decides which options struct it holds; kinds not listed give
// no value.
std::optional<double> DefaultOf(const WidgetInfo& widget) {
    switch (widget.type) {
        case WidgetType::Checkbox:
        case WidgetType::CVarCheckbox:
            return static_cast<UIWidgets::CheckboxOptions*>(widget.options.get())->defaultValue ? 1.0 : 0.0;
        case WidgetType::CVarCombobox:
            return static_cast<UIWidgets::ComboboxOptions*>(widget.options.get())->defaultIndex;
        case WidgetType::CVarSliderInt:
            return static_cast<UIWidgets::IntSliderOptions*>(widget.options.get())->defaultValue;
        case WidgetType::CVarSliderFloat:
            return static_cast<UIWidgets::FloatSliderOptions*>(widget.options.get())->defaultValue;
        default:
            return std::nullopt;
    }
}

MenuHeaderProbe::MenuHeaderProbe()
    : mMenu(std::make_shared<QuorvaneGui::QuorvaneMenu>("gOpenWindows.Menu", "Port Menu")) {
    // Reasons 0 to 19 get an entry that starts inactive. SetActive changes only entries already in
    // the map, so a reason has to be added here before it can be switched on.
    for (int reason = 0; reason < kReasonCount; reason++) {
        mMenu->disabledMap[static_cast<DisableOption>(reason)] = disabledInfo { {}, "reason", false };
    }
    mMenu->disabledMap[DisableOption::RomhackActive].reason = "Not available with romhacks";
    mMenu->disabledMap[DisableOption::RandomizerActive].reason = "Not available with the randomizer";
    mMenu->disabledMap[DisableOption::KelstoConnected].reason = "Forced on while connected to Kelsto";
    mMenu->disabledMap[DisableOption::DebugModeDisabled].reason = "Debug Mode is Disabled";
    QuorvaneGui::portMenu = mMenu;
    mMenu->AddMenuEnhancements();
    mMenu->AddMenuNetwork();
    mMenu->AddMenuDevTools();
    std::memset(bonus_completed, 0, sizeof(bonus_completed));
}

MenuHeaderProbe::~MenuHeaderProbe() {
    // Drops only the global reference; the menu itself lives until mMenu is destroyed.
    QuorvaneGui::portMenu.reset();
    std::memset(bonus_completed, 0, sizeof(bonus_completed));
}

// An unknown header or sidebar throws from at, while an unknown label records a test failure and
// returns a shared blank entry, so the reference is valid either way. If a label occurs twice, the
// first in column order is returned.
WidgetInfo& MenuHeaderProbe::Find(const std::string& header, const std::string& sidebar, const std::string& label) {
    for (auto& column : mMenu->headers.at(header).sidebars.at(sidebar).columnWidgets) {
        for (WidgetInfo& widget : column) {
            if (widget.name == label) {
                return widget;
            }
        }
    }
    ADD_FAILURE() << "no entry " << header << " > " << sidebar << " > " << label;
    static WidgetInfo missing;
    return missing;
}

// Replaces the whole set: a reason not in the list is switched off, so an empty list clears them
// all.
void MenuHeaderProbe::SetActive(const std::vector<DisableOption>& active) {
    for (auto& [option, info] : mMenu->disabledMap) {
        info.active = std::ranges::find(active, option) != active.end();
    }
}

void MenuHeaderProbe::PreDraw(WidgetInfo& widget) {
    widget.hidden = false;
    widget.options->disabled = false;
    widget.options->disabledTooltip = "";
    widget.activeDisables.clear();
    if (widget.preDrawFunction) {
        widget.preDrawFunction(widget);
    }
}

DisableRule MenuHeaderProbe::RuleOf(WidgetInfo& widget) {
    if (!widget.preDrawFunction) {
        return DisableRule::None;
    }
    SetActive({});
    PreDraw(widget);
    if (widget.hidden || !widget.activeDisables.empty()) {
        return DisableRule::Unexpected;
    }
    // No reason is active and PreDraw has just cleared the flag, so the pre-draw function must
    // have set it by itself.
    if (widget.options->disabled) {
        return DisableRule::BonusLock;
    }
    SetActive({ DisableOption::DebugModeDisabled });
    PreDraw(widget);
    if (widget.hidden) {
        return DisableRule::DebugHidden;
    }
    SetActive({ DisableOption::RomhackActive, DisableOption::RandomizerActive, DisableOption::KelstoConnected });
    PreDraw(widget);
    // A copy, because the PreDraw below empties the entry's list when it puts the entry back to
    // its idle state.
    const std::vector<DisableOption> reasons = widget.activeDisables;
    SetActive({});
    PreDraw(widget);
    if (reasons == std::vector { DisableOption::RomhackActive }) {
        return DisableRule::Romhack;
    }
    // The comparison depends on order: Romhack must have been added before Randomizer, otherwise
    // the result is Unexpected.
    if (reasons == std::vector { DisableOption::RomhackActive, DisableOption::RandomizerActive }) {
        return DisableRule::RomhackAndRandomizer;
    }
    if (reasons == std::vector { DisableOption::KelstoConnected }) {
        return DisableRule::KelstoConnected;
    }
    return DisableRule::Unexpected;
}

} // namespace qztest
