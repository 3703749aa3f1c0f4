// The port menu's one-time build: the framework menu's start-up state, the five
// headers, the search entry when it is a sidebar entry, the functions feature
// modules registered, and the table of reasons that disable entries.
#include "MenuSettingsActions.h"
#include "QuorvaneMenu.h"

#include "Enhancements/GameFixes.h"
#include "Localization/Language.h"
#include "Network/Kelsto.h"
#include "Romhack/GameConfig.h"
#include "Save/SaveManager.h"
#include "Save/SaveRecordLayout.h"
#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <cstring>
#include <utility>

namespace QuorvaneGui {

namespace {

// Null both before the context exists and while it has no window; the callers below test for that
// before they ask the backend anything.
std::shared_ptr<Corran::Window> ContextWindow() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetWindow() : nullptr;
}

// With no window the answer is false, so of the two DirectX reasons in the table, NotDirectX is
// then the active one.
bool WindowBackendIsDirectX() {
    const auto window = ContextWindow();
    return window != nullptr && window->GetWindowBackend() == Corran::WindowBackend::DX11_DXGI;
}

// An unset variable counts as off. The reasons that negate this call, such as DebugModeDisabled,
// are therefore active until the variable is set to something other than 0.
bool IsOn(const char* consoleVariable) {
    return CVarGetInteger(consoleVariable, 0) != 0;
}

// The record in play is a randomizer file (its port area's first word is the file type).
bool RandomizerFileInPlay() {
    // Slot -1 means no record is in play, so there is no file type to read.
    if (SaveManager_GetActiveSlot() == -1) {
        return false;
    }
    const uint8_t* portArea = SaveManager_GetActiveSlotSave();
    if (portArea == nullptr) {
        return false;
    }
    // The type is copied out byte by byte because the port area is only a byte pointer: reading it
    // through an int32_t pointer would assume an alignment and an object type that it does not
    // promise.
    int32_t fileType = 0;
    std::memcpy(&fileType, portArea, sizeof(fileType));
    return fileType == SaveRecord::kFileTypeRando;
}

// One row of the table: the option that entries name, the text for it and the test that tells
// whether it holds now. The test is a plain function pointer, so the lambdas in the table must not
// capture anything.
struct Reason {
    DisableOption option;
    const char* text;
    bool (*active)();
};

// The tests are only stored here and read live state when called, so a row follows later changes
// of its variable. Two rows depend on more than one condition: the boot-to-warp-screen reason
// needs debug mode on as well, and the randomizer reason gives way to the romhack one, so those
// two are never active together.
const Reason kReasons[] = {
    { DisableOption::VSyncUnsupported, "Disabling VSync not supported",
      [] {
          // Without a window the reason stays inactive; it needs a window that says it cannot turn
          // VSync off.
          const auto window = ContextWindow();
          return window != nullptr && !window->CanDisableVerticalSync();
      } },
    { DisableOption::WindowedFullscreenUnsupported, "Windowed Fullscreen not supported",
      [] {
          const auto window = ContextWindow();
          return window != nullptr && !window->IsBackendSdlOpenGl();
      } },
    { DisableOption::MultiViewportsUnsupported, "Multi-viewports not supported",
      [] {
          const auto window = ContextWindow();
          // The window may exist before its GUI does, so both are tested; a missing one leaves the
          // reason inactive.
          const auto gui = window != nullptr ? window->GetGui() : nullptr;
          return gui != nullptr && !gui->SupportsViewports();
      } },
    { DisableOption::NotDirectX, "Available Only on DirectX", [] { return !WindowBackendIsDirectX(); } },
    { DisableOption::DirectX, "Not Available on DirectX", [] { return WindowBackendIsDirectX(); } },
    { DisableOption::MatchRefreshRateEnabled, "Match Refresh Rate is Enabled",
      [] { return IsOn("gSettings.MatchRefreshRate"); } },
    { DisableOption::AdvancedResolutionEnabled, "Advanced Resolution Enabled",
      [] { return IsOn("gSettings.AdvancedResolution.Enabled"); } },
    { DisableOption::VerticalResolutionToggleEnabled, "Vertical Resolution Toggle Enabled",
      [] { return IsOn("gSettings.AdvancedResolution.VerticalResolutionToggle"); } },
    { DisableOption::LowResModeEnabled, "Q64 Mode Enabled", [] { return IsOn("gSettings.LowResMode"); } },
    { DisableOption::SaveNotLoaded, "Save Not Loaded", [] { return true; } },
    { DisableOption::DebugModeDisabled, "Debug Mode is Disabled",
      [] { return !IsOn("gDeveloperTools.DebugEnabled"); } },
    { DisableOption::FrameAdvanceDisabled, "Frame Advance is Disabled", [] { return true; } },
    { DisableOption::AdvancedResolutionDisabled, "Advanced Resolution is Disabled",
      [] { return !IsOn("gSettings.AdvancedResolution.Enabled"); } },
    { DisableOption::VerticalResolutionToggleOff, "Vertical Resolution Toggle is Off",
      [] { return !IsOn("gSettings.AdvancedResolution.VerticalResolutionToggle"); } },
    { DisableOption::BootToDebugWarpScreenEnabled, "\"Boot To Debug Warp Screen\" Enabled (see Dev Tools -> General)",
      [] { return IsOn("gDeveloperTools.DebugEnabled") && IsOn("gDeveloperTools.BootToDebugWarpScreen"); } },
    { DisableOption::SingleLanguage, "Only one language available. Add a language pack to enable more.",
      [] { return Language_GetCount() < 2; } },
    { DisableOption::CharacterParade, "Not available during the character parade.",
      [] { return GameFixes_IsFlagSet(); } },
    { DisableOption::RomhackActive, "Not available with romhacks", [] { return GameConfig_IsRomhackActive(); } },
    { DisableOption::RandomizerActive, "Not available with the randomizer",
      [] { return !GameConfig_IsRomhackActive() && (RandomizerFileInPlay() || IsOn("gRandoSettings.Enable")); } },
    { DisableOption::KelstoConnected, "Forced on while connected to Kelsto",
      [] { return Kelsto_IsInPrivateRoom(); } },
};

} // namespace

// The order matters. The framework's own set-up comes first, then the header builders, and only
// then the registered functions, because AddSidebarEntry and AddWidget look headers up with at()
// and throw for one that does not exist yet. The reasons come last, so code run by a builder or a
// registered function must not look them up at once, only from functions called later, as the
// resolution entries do.
void QuorvaneMenu::InitElement() {
    Corran::Menu::InitElement();
    AddMenuSettings();
    AddMenuEnhancements();
    AddMenuNetwork();
    AddMenuDevTools();
    AddMenuRando();
    if (CVarGetInteger("gSettings.Menu.SidebarSearch", 0) != 0) {
        AddSearchSidebar();
    }
    for (const auto& initFunction : MenuInitFunctions()) {
        initFunction();
    }
    // Emplacing keeps a record that is already present, so the map is emptied first for the rows
    // below to take effect.
    disabledMap.clear();
    for (const Reason& reason : kReasons) {
        // The lambda captures the row's function pointer by value and ignores the record passed to
        // it. The last member starts as false: no reason counts as active until its test has been
        // run.
        disabledMap.emplace(reason.option, disabledInfo { [active = reason.active](disabledInfo&) { return active(); },
                                                          reason.text, false });
    }
}

void QuorvaneMenu::UpdateElement() {
    Corran::Menu::UpdateElement();
    // The console and the configuration file change "Search In Sidebar" without its
    // entry: the menu follows the variable itself.
    const auto settings = headers.find("Settings");
    // The same variable and default as in InitElement, so the first update finds nothing to change
    // unless the variable was altered in between.
    const bool wanted = CVarGetInteger("gSettings.Menu.SidebarSearch", 0) != 0;
    // The comparison catches both directions: variable 1 with no "Search" sidebar, and variable 0
    // with one still there. When they agree nothing is rebuilt, which keeps this cheap enough to
    // run on each update.
    if (settings != headers.end() && settings->second.sidebars.contains("Search") != wanted) {
        ApplySidebarSearch();
    }
}

} // namespace QuorvaneGui
