// The resolution editor's entries in the port menu: readouts, the master switch, the
// low-resolution override and the aspect-ratio choice, then the editor's body.
#include "ResolutionEditor.h"
#include "ResolutionEditorState.h"

#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/interpreter.h"

#include <fmt/format.h>

#include <string>

namespace QuorvaneGui {

namespace {

// The interpreter's size readout, or the bare label while there is no interpreter.
template <typename SizeOf> WidgetFunc SizeReadout(std::string format, SizeOf sizeOf) {
    // The format is moved into the returned function, which outlives this call and rewrites the
    // entry's name each time it runs. Until then the entry carries the name it was added with,
    // placeholders included.
    return [format = std::move(format), sizeOf](WidgetInfo& info) {
        // Only a weak reference is stored, so the interpreter is locked for the length of one
        // readout and is not kept alive by the menu.
        const auto interpreter = ResolutionState().interpreter.lock();
        if (interpreter == nullptr) {
            // The same format serves both cases, giving for example "Internal resolution: - x -"
            // here and "Internal resolution: 1280 x 960" below. It is known only at run time,
            // hence fmt::runtime.
            info.name = fmt::format(fmt::runtime(format), "-", "-");
            return;
        }
        const auto [width, height] = sizeOf(*interpreter);
        info.name = fmt::format(fmt::runtime(format), width, height);
    };
}

void HideUnlessLowResMode(WidgetInfo& info) {
    info.hidden = CVarGetInteger("gSettings.LowResMode", 0) == 0;
}

UIWidgets::TextOptions TextColored(int color) {
    UIWidgets::TextOptions options;
    options.color = color;
    return options;
}

} // namespace

void RegisterResolutionWidgets() {
    auto* context = Corran::Context::GetInstance();
    // The cast gives null for a missing context, a missing window or another kind of window; the
    // interpreter reference is then empty and the readouts show dashes.
    const auto window =
        std::dynamic_pointer_cast<Yarro::Yarro3dWindow>(context != nullptr ? context->GetWindow() : nullptr);
    ResolutionState().interpreter =
        window != nullptr ? window->GetInterpreterWeak() : std::weak_ptr<Yarro::Interpreter>();

    QuorvaneMenu* menu = portMenu.get();
    // The interpreter reference is set before this return, so it is refreshed even when there is
    // no menu to fill.
    if (menu == nullptr) {
        return;
    }
    // Looks the reason up when the entry is about to be drawn, not now: the menu fills disabledMap
    // only after its builders and registered functions have run, and at() would throw before that.
    const WidgetFunc whileDisabled = [menu](WidgetInfo& info) {
        if (menu->disabledMap.at(DisableOption::AdvancedResolutionDisabled).active) {
            info.activeDisables.push_back(DisableOption::AdvancedResolutionDisabled);
        }
    };
    WidgetPath path { "Settings", "Graphics", 1 };
    // The reference returned is valid only until the next add, because the entries share one
    // growing column. Finish each entry before adding another.
    const auto add = [menu, &path](const char* name, WidgetType type) -> WidgetInfo& {
        WidgetInfo& info = menu->AddWidget(path, name, type);
        info.raceLockout = false;
        return info;
    };

    add("Viewport dimensions: {} x {}", WidgetType::Text)
        .SetPreDrawFunction(SizeReadout("Viewport dimensions: {} x {}", [](const Yarro::Interpreter& interpreter) {
            return std::pair(interpreter.GameViewport.width, interpreter.GameViewport.height);
        }));
    add("Internal resolution: {} x {}", WidgetType::Text)
        .SetPreDrawFunction(SizeReadout("Internal resolution: {} x {}", [](const Yarro::Interpreter& interpreter) {
            return std::pair(interpreter.CurDimensions.Width, interpreter.CurDimensions.Height);
        }));
    // The switch itself does not get whileDisabled, as it must stay usable to turn the settings
    // back on.
    add("Enable advanced settings.", WidgetType::CVarCheckbox).cvar = "gSettings.AdvancedResolution.Enabled";
    add("\xef\x81\x99 \"Q64 Mode\" is overriding these settings.", WidgetType::Text)
        .Options(TextColored(ThemeColorId::LightBlue))
        .SetPreDrawFunction(HideUnlessLowResMode);
    add("Click to disable Q64 mode", WidgetType::Button)
        .SetPreDrawFunction(HideUnlessLowResMode)
        .SetCallback([](WidgetInfo&) {
            CVarSetInteger("gSettings.LowResMode", 0);
            UIWidgets::RequestConfigurationSave();
        });
    add("AspectSep", WidgetType::Separator).SetPreDrawFunction(whileDisabled);
    add("Force aspect ratio:", WidgetType::Text).SetPreDrawFunction(whileDisabled);
    // Named because sameLine is a plain field that the chained setters cannot reach; it puts the
    // hint beside the text added just before.
    WidgetInfo& hint = add("(Select \"Off\" to disable.)", WidgetType::Text);
    hint.sameLine = true;
    hint.Options(TextColored(ThemeColorId::Gray)).SetPreDrawFunction(whileDisabled);

    UIWidgets::ComboboxOptions aspect;
    // The map's keys are the preset indices, so the number the combobox stores can be used
    // directly as an index into AspectRatioPresets.
    for (size_t item = 0; item < AspectRatioPresets.size(); item++) {
        aspect.comboMap[static_cast<int32_t>(item)] = AspectRatioPresets[item].label;
    }
    WidgetInfo& aspectCombo = add("Aspect Ratio", WidgetType::Combobox);
    // The combobox edits the working state in place instead of a console variable; the callback
    // then applies the preset chosen.
    aspectCombo.valuePointer = &ResolutionState().aspectRatioItem;
    aspectCombo.Options(aspect).SetPreDrawFunction(whileDisabled).SetCallback([](WidgetInfo&) {
        ApplyAspectRatioPreset();
    });
    // Registered ahead of the editor's body, which ends by storing changes, so slider edits marked
    // here can be written in the same pass.
    add("AspectRatioCustom", WidgetType::Custom).SetCustomFunction([](WidgetInfo&) { DrawAspectRatioCustom(); });
    add("MoreResolutionSettings", WidgetType::Custom).SetCustomFunction([](WidgetInfo&) { DrawResolutionEditor(); });
}

} // namespace QuorvaneGui
