// The "Dev Tools" header: developer switches, jumps into the game's sequences and the
// entries of the developer windows.
#include "MenuBuilders.h"
#include "QuorvaneGui.h"

#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/DevTools/DevSequences.h"
#include "port/DevTools/ThreadWatchdog.h"

#include <fmt/format.h>
#include <spdlog/async_logger.h>

#include <algorithm>

namespace QuorvaneGui {

namespace {

// The header is registered under this string, and the sidebar entries and widget paths below refer
// to it by the same text.
constexpr const char* kHeader = "Dev Tools";
constexpr const char* kLogLevelKey = "gDeveloperTools.LogLevel";
// Serves both as the box's default and as the fallback in ApplyLogLevel, so the level shown and
// the level applied agree while nothing is stored. In the box's map 2 is "Info".
constexpr int32_t kDefaultLogLevel = 2;
// Added to a demo's number to get the state to request. Demo 0 becomes state 8 and demo 8 becomes
// state 16, above the states 1 to 6 from which the parade and cutscene buttons take theirs.
constexpr int32_t kFirstDemoState = 8;

// The demo number is stored, not taken from the position in the table, because the numbers have a
// gap. "Skuttel's Shell" is the fifth row but demo 5, so it requests state 13.
struct AttractDemo {
    const char* name;
    int32_t demo;
};
// Demo 4 has no button.
constexpr AttractDemo kAttractDemos[] = {
    { "Zorble's Mountain", 0 }, { "Inside Jorrum", 1 }, { "Vorblequip Swamp", 2 }, { "ZWM Church", 3 },
    { "Skuttel's Shell", 5 },   { "ZZW Winter", 6 },    { "XQB Engine Room", 7 },  { "Quasbi's Valley", 8 },
};

// One row yields a sidebar entry with a single button. The sidebar text names the page in this
// menu, while windowName has to match the name the window is registered under, even where both
// read the same.
struct WindowEntry {
    const char* sidebar;
    const char* label;
    const char* key;
    const char* windowName;
    const char* tooltip;
};
constexpr WindowEntry kWindowEntries[] = {
    { "Save Editor", "Popout Save Editor", "gOpenWindows.SaveEditor", "Save Editor",
      "Enables the separate Save Editor Window." },
    { "Gameplay Tools", "Popout Gameplay Tools", "gOpenWindows.GameplayTools", "Gameplay Tools",
      "Enables the separate Gameplay Tools Window." },
    { "Stats", "Popout Stats", "gOpenWindows.Stats", "Stats",
      "Shows the stats window, with your FPS and frametimes, and the OS you're playing on." },
    { "Event Debugger", "Popout Event Debugger", "gOpenWindows.EventDebugger", "Event Debugger",
      "Enables the separate Event Debugger Window." },
    { "Occlusion Debugger", "Popout Occlusion Debugger", "gOpenWindows.OcclusionDebug", "Occlusion Debugger",
      "Enumerates the current map's camera-area (portal occlusion) geometry and lets you force-draw individual "
      "chunks to find what to add to a per-map draw allowlist." },
};

// The stored value is the logger's level number; one outside trace..off is bounded.
void ApplyLogLevel(WidgetInfo&) {
    // Reads the variable, not the widget it is called with. A stored 9 is applied as 6 (off) and a
    // stored -3 as 0 (trace).
    const int32_t level =
        std::clamp<int32_t>(CVarGetInteger(kLogLevelKey, kDefaultLogLevel), spdlog::level::trace, spdlog::level::off);
    // Without a logger nothing is applied, and the choice remains only in the variable.
    if (const auto logger = Corran::Context::GetInstance()->GetLogger()) {
        logger->set_level(static_cast<spdlog::level::level_enum>(level));
    }
}

// Not drawn at all while debug mode is off.
void HideWithoutDebugMode(WidgetInfo& widget) {
    // Assigned on each call, not just set to true, so the entry comes back once debug mode is on.
    // The reason's active flag means that debug mode is off. A missing reason makes at() throw.
    widget.hidden = portMenu->disabledMap.at(DisableOption::DebugModeDisabled).active;
}

void AddGeneral(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kHeader, "General", 3);
    WidgetPath path { kHeader, "General", 0 };

    UIWidgets::CheckboxOptions popout;
    popout.tooltip = "Changes the menu display from overlay to windowed.";
    // The same key that Menu::InitElement reads at start-up to decide whether the menu begins as a
    // free window.
    AddCVarWidget(menu, path, "Popout Menu", WidgetType::CVarCheckbox, "gSettings.Menu.Popout", popout, true);

    UIWidgets::ComboboxOptions logLevel;
    logLevel.tooltip = "The log level determines which messages are printed to the console. This does not affect "
                       "the log file output";
    // The keys are spdlog's own level numbers, which lets ApplyLogLevel cast the stored value
    // without a translation. Reordering or renumbering them would set the wrong level.
    logLevel.comboMap = { { 0, "Trace" }, { 1, "Debug" },    { 2, "Info" }, { 3, "Warn" },
                          { 4, "Error" }, { 5, "Critical" }, { 6, "Off" } };
    logLevel.defaultIndex = kDefaultLogLevel;
    AddCVarWidget(menu, path, "Log Level", WidgetType::CVarCombobox, kLogLevelKey, logLevel, true)
        .SetCallback(ApplyLogLevel)
        .SetPreDrawFunction(HideWithoutDebugMode);

    UIWidgets::ButtonOptions dump;
    dump.tooltip = "Log a snapshot of the decomp thread heartbeats and pipeline queue state. The watchdog also logs "
                   "this automatically when a thread stops beating.";
    // Added directly through AddWidget because the button is bound to no variable; pressing it
    // only runs the callback.
    menu.AddWidget(path, "Dump Thread State", WidgetType::Button).Options(dump).SetCallback([](WidgetInfo&) {
        ThreadWatchdog_DumpNow();
    });
}

// A button that hands the runner a request; fitted buttons are as wide as their label.
void AddSequenceButton(QuorvaneMenu& menu, const std::string& label, const char* tooltip, WidgetFunc request,
                       bool fitted, MenuCheck check) {
    // Must name the same sidebar entry and column as the path in AddSequences, or the buttons
    // would be separated from their headings.
    WidgetPath path { kHeader, "Sequences", 0 };
    UIWidgets::ButtonOptions options;
    options.tooltip = tooltip;
    if (fitted) {
        options.size = ImVec2(0.0f, 0.0f);
    }
    menu.AddWidget(path, label, WidgetType::Button)
        .Options(options)
        .SetCallback(std::move(request))
        .SetPreDrawFunction(PreDrawCheck(check));
}

WidgetFunc RequestState(int32_t state) {
    // The number is captured by value, so the function stays valid after the builder has returned.
    return [state](WidgetInfo&) { DevSequences_SetState(state); };
}

WidgetFunc RequestMap(int32_t map) {
    // Goes through the runner's queue with a map number, where RequestState passes a state number;
    // the two kinds are not interchangeable.
    return [map](WidgetInfo&) { DevSequences_Queue(map); };
}

void AddSequences(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kHeader, "Sequences", 1);
    WidgetPath path { kHeader, "Sequences", 0 };

    AddHeading(menu, path, "Parades");
    AddSequenceButton(menu, "Wexer Quimble Parade", "Jump to the post-Wexer-Quimble character parade.", RequestState(1),
                      false, MenuCheck::None);
    AddSequenceButton(menu, "Final Parade", "Jump to the post-Jelvy end-credits parade.", RequestState(2), false,
                      MenuCheck::None);

    // The buttons of this group carry the romhack check, while the parades and attract demos have
    // none.
    AddHeading(menu, path, "Cutscenes");
    AddSequenceButton(menu, "Quendle Mountain Ending Sequence", "Jump to the post-parade demo.", RequestState(3), false,
                      MenuCheck::Romhack);
    AddSequenceButton(menu, "Under 100 Ending Scene", "Jump to the not-100 plinket ending cutscene.", RequestMap(32),
                      true, MenuCheck::Romhack);
    AddSequenceButton(menu, "All 100 Ending Scene", "Jump to the 100-plinket ending cutscene.", RequestState(5), true,
                      MenuCheck::Romhack);
    AddSequenceButton(menu, "Game Over Cutscene", "Jump to the Game Over cutscene in Jelvy's machine room.",
                      RequestState(6), false, MenuCheck::Romhack);
    AddSequenceButton(menu, "Zurgo's Machine Room (Unused)", "Unused and incomplete cutscene. It has no exit trigger.",
                      RequestMap(132), false, MenuCheck::Romhack);

    AddHeading(menu, path, "Attract Demos");
    for (const AttractDemo& demo : kAttractDemos) {
        AddSequenceButton(menu, fmt::format("{}", demo.name), "", RequestState(kFirstDemoState + demo.demo), true,
                          MenuCheck::None);
    }
}

} // namespace

void QuorvaneMenu::AddMenuDevTools() {
    // The header comes first because the sidebar entries that follow are filed under it.
    AddHeader(kHeader, "gSettings.Menu.DevToolsSidebarSection");
    AddGeneral(*this);
    AddSequences(*this);
    // A further developer window needs only a row in kWindowEntries. Its page has one column, and
    // its button takes part in the race lockout like the others.
    for (const WindowEntry& entry : kWindowEntries) {
        AddSidebarEntry(kHeader, entry.sidebar, 1);
        WidgetPath path { kHeader, entry.sidebar, 0 };
        AddWindowEntry(*this, path, entry.label, entry.key, entry.windowName, entry.tooltip, true);
    }
}

} // namespace QuorvaneGui
