// The "Graphics" entry of "Settings": window, resolution, anti-aliasing, frame rate,
// synchronisation and texture options. The resolution editor adds its entries to the
// second column later.
#include "MenuSettings.h"
#include "MenuSettingsActions.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <cstdint>
#include <unordered_map>

namespace QuorvaneGui {

namespace {

// The stored id goes to the window's SetTextureFilter unchanged, so these numbers have to agree
// with what that call expects.
const std::unordered_map<int32_t, const char*> kTextureFilters = {
    { 0, "Three-Point" },
    { 1, "Linear" },
    { 2, "None" },
};

// The game's own frame rate and the highest the interpolation offers.
constexpr int32_t kOriginalFps = 30;
constexpr int32_t kMaxFps = 360;

// The entry is left out, not greyed, while the feature is missing.
WidgetFunc HiddenWhile(QuorvaneMenu& menu, DisableOption reason) {
    // Assigns the flag in both directions, so the entry returns once the reason is no longer
    // active. The reason is copied into the lambda, while the menu is held by reference and has to
    // outlive it. at() throws for a reason that is not in the map, so each one used here needs an
    // entry there.
    return [&menu, reason](WidgetInfo& info) { info.hidden = menu.disabledMap.at(reason).active; };
}

void AddOptions(QuorvaneMenu& menu, WidgetPath& path) {
    AddSettingsEntry(menu, path, "Toggle Fullscreen", WidgetType::Button, nullptr)
        .Options(SettingsButton("Toggles Fullscreen On/Off."))
        .SetCallback([](WidgetInfo&) { ToggleFullscreen(); });

    // The key is a factor from 0.5 to 2.0, shown as 50% to 200%. As with the menu opacity, the
    // format alone would print 1.0 as "1%", so isPercentage has to be set.
    UIWidgets::FloatSliderOptions resolution =
        SettingsFloatSlider(0.5f, 2.0f, 1.0f, 0.01f, "%.0f%%",
                            "Multiplies your output resolution by the value inputted, as a more intensive but "
                            "effective form of anti-aliasing.");
    resolution.isPercentage = true;
    resolution.showButtons = false;
    // The callback hands the factor to the window at once, and the pre-draw step decides whether
    // the slider may be used.
    AddSettingsEntry(menu, path, "Internal Resolution", WidgetType::CVarSliderFloat, "gSettings.InternalResolution")
        .Options(resolution)
        .SetCallback([](WidgetInfo&) { ApplyResolutionMultiplier(); })
        .SetPreDrawFunction([&menu](WidgetInfo& info) {
            const auto& reasons = menu.disabledMap;
            // These two reasons disable the slider only together. With both active they are
            // appended and the low-resolution mode is not looked at; with just one of them active,
            // only the low-resolution mode can disable the entry.
            if (reasons.at(DisableOption::AdvancedResolutionEnabled).active &&
                reasons.at(DisableOption::VerticalResolutionToggleEnabled).active) {
                info.activeDisables.push_back(DisableOption::AdvancedResolutionEnabled);
                info.activeDisables.push_back(DisableOption::VerticalResolutionToggleEnabled);
                return;
            }
            AppendIfActive(menu, info, DisableOption::LowResModeEnabled);
        });

    // The range 1 to 8 is repeated in ApplyMsaaLevel, which bounds the stored value to it. A
    // higher maximum here would have no effect until that bound is raised too.
    AddSettingsEntry(menu, path, "Anti-aliasing (MSAA)", WidgetType::CVarSliderInt, "gSettings.MSAAValue")
        .Options(SettingsIntSlider(1, 8, 1, "%d",
                                   "Activates MSAA (multi-sample anti-aliasing) from 2x up to 8x, to smooth the "
                                   "edges of rendered geometry. Higher sample count will result in smoother edges "
                                   "on models, but may reduce performance."))
        .SetCallback([](WidgetInfo&) { ApplyMsaaLevel(); });

    // The format has to be chosen from the stored value while building, because later only a
    // change of the slider updates it. A stored 30 reads "Original (30)" from the first draw, a
    // stored 60 reads "60".
    AddSettingsEntry(menu, path, "Current FPS", WidgetType::CVarSliderInt, "gSettings.InterpolationFPS")
        .Options(SettingsIntSlider(
            kOriginalFps, kMaxFps, kOriginalFps,
            FrameRateFormat(CVarGetInteger("gSettings.InterpolationFPS", kOriginalFps), kOriginalFps),
            "Uses Matrix Interpolation to create extra frames, resulting in smoother graphics. This is purely "
            "visual and does not impact game logic, execution of glitches etc.\n\nA higher target FPS than your "
            "monitor's refresh rate will waste resources, and might give a worse result."))
        .SetCallback([](WidgetInfo& info) {
            // The default value doubles as the original rate here, so it has to remain
            // kOriginalFps or the wrong rate would be named "Original". The cast relies on the
            // entry having been given integer slider options. The format points to a string
            // literal, so nothing has to be freed.
            auto* options = static_cast<UIWidgets::IntSliderOptions*>(info.options.get());
            options->format = FrameRateFormat(CVarGetInteger(info.cvar, options->defaultValue), options->defaultValue);
        })
        .SetPreDrawFunction(
            [&menu](WidgetInfo& info) { AppendIfActive(menu, info, DisableOption::MatchRefreshRateEnabled); });
    AddSettingsEntry(menu, path, "Match Refresh Rate", WidgetType::CVarCheckbox, "gSettings.MatchRefreshRate")
        .Options(SettingsCheckbox("Matches interpolation value to the refresh rate of your display."));
    // Drawn by the menu from the back-ends the window offers.
    AddSettingsEntry(menu, path, "Renderer API (Needs reload)", WidgetType::VideoBackend, nullptr);
    // Checked while the key is unset. Where the feature is unsupported the entry is hidden, but
    // its stored value is not changed.
    AddSettingsEntry(menu, path, "Enable Vsync", WidgetType::CVarCheckbox, "gSettings.VsyncEnabled")
        .Options(SettingsCheckbox("Removes tearing, but clamps your max FPS to your displays refresh rate.", true))
        .SetPreDrawFunction(HiddenWhile(menu, DisableOption::VSyncUnsupported));
    AddSettingsEntry(menu, path, "Windowed Fullscreen", WidgetType::CVarCheckbox, "gSettings.SdlWindowedFullscreen")
        .Options(SettingsCheckbox("Enables Windowed Fullscreen Mode."))
        .SetPreDrawFunction(HiddenWhile(menu, DisableOption::WindowedFullscreenUnsupported));
    // There is no callback, in line with the tooltip: the key is stored now and takes effect after
    // a reload.
    AddSettingsEntry(menu, path, "Allow Multiple Windows", WidgetType::CVarCheckbox, "gSettings.EnableMultiViewports")
        .Options(
            SettingsCheckbox("Allows multiple windows to be opened at once. Requires a reload to take effect.", true))
        .SetPreDrawFunction(HiddenWhile(menu, DisableOption::MultiViewportsUnsupported));
    // The default true matches the fallback of 1 in ApplyMipmaps. If only one of them changed, an
    // unset key would show one state and apply the other.
    AddSettingsEntry(menu, path, "Enable Mipmaps", WidgetType::CVarCheckbox, "gSettings.Mipmaps")
        .Options(SettingsCheckbox("Draws distant textures at lower detail so they don't shimmer. Off draws every "
                                  "texture at full size.",
                                  true))
        .SetCallback([](WidgetInfo&) { ApplyMipmaps(); });
    // Index 0 is also the fallback ApplyTextureFilter uses for an unset key, so the label shown
    // and the filter applied agree.
    AddSettingsEntry(menu, path, "Texture Filter", WidgetType::CVarCombobox, "gSettings.TextureFilter")
        .Options(SettingsCombobox(kTextureFilters, 0, "Sets the applied Texture Filtering."))
        .SetCallback([](WidgetInfo&) { ApplyTextureFilter(); });
}

} // namespace

// Column 1 receives just its heading here. It has to be added before the resolution editor appends
// its entries, so that they stand below it.
void AddSettingsGraphics(QuorvaneMenu& menu) {
    WidgetPath options { "Settings", "Graphics", 0 };
    menu.AddWidget(options, "Graphics Options", WidgetType::SeparatorText);
    AddOptions(menu, options);
    WidgetPath advanced { "Settings", "Graphics", 1 };
    menu.AddWidget(advanced, "Advanced Graphics Options", WidgetType::SeparatorText);
}

} // namespace QuorvaneGui
