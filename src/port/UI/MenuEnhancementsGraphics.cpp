// "Enhancements" > "Graphics": detail, aspect ratio, draw distance and the seven
// bonus pictures, which are switched through global flags on the game thread.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"
#include "MenuSettings.h"

#include "core2/state/flags_bitfield.h"
#include "core2/ch/shared_actors.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"

#include <algorithm>
#include <array>

namespace QuorvaneGui {

namespace {

constexpr const char* kSidebar = "Graphics";
// Bonus 0 owns this flag and the others follow it in the order of kBonusLabels: bonus i writes
// flag 151 + i, so the last picture, at index 6, writes 157.
constexpr int32_t kFirstBonusFlag = 151;
// Raised while at least one of the bonus switches is on.
constexpr int32_t kAnyBonusFlag = 120;

const CheckboxRow kRows[] = {
    { 0, "Disable LOD", "gEnhancements.Graphics.DisableLOD", "Forces maximum model detail everywhere." },
    { 0, "Original Aspect Ratio In Cutscenes", "gEnhancements.Graphics.CutsceneAspect",
      "Forces game to show original aspect ratio during cutscenes to avoid seeing unfinished edges of scene "
      "geometry.",
      false, true },
    { 1, "Dorrels' Bonuses", nullptr, "" },
};

// One index ties together a label, its tooltip, its switch, its bonus_completed entry and its
// global flag. Reordering this table alone would put a name on another bonus's switch.
const char* const kBonusLabels[BONUS_PUZZLE_COUNT] = {
    "Big Head",
    "Big Hands & Feet",
    "Big Ripsy",
    "Tall Body & Small Head",
    "Tall Body, Small Head, Big Hands & Feet",
    "Big Everything",
    "Mopple-Dopple Tolvar",
};
const char* const kBonusTooltips[BONUS_PUZZLE_COUNT] = {
    "Dorrels' Bonus: enlarges Tolvar's head.",
    "Dorrels' Bonus: enlarges Tolvar's hands and feet.",
    "Dorrels' Bonus: enlarges Ripsy's head and wings.",
    "Dorrels' Bonus: stretches Tolvar's body and shrinks his head.",
    "Dorrels' Bonus: stretched body, shrunken head, and big hands and feet.",
    "The 'Big Dorrels Bonus': big head, big hands and feet, and big Ripsy.",
    "Dorrels' Bonus: turns Tolvar into Mopple-Dopple.",
};
constexpr const char* kBonusLockedText =
    "Complete this Dorrels' Bonus puzzle to unlock it. (Always available while connected to Kelsto.)";

// One switch per bonus picture; never saved, false at every start.
std::array<bool, BONUS_PUZZLE_COUNT> sBonusSwitches {};

// The switches' values go with the task: the game thread never reads the menu's state.
void PostBonusFlags(WidgetInfo&) {
    // The callback isn't told which switch changed, so the whole array travels. Two quick clicks
    // post two tasks, each with the values of its own moment.
    Game_PostToGameThread([switches = sBonusSwitches] {
        // Switches that are off are written too, which is how turning a bonus off lowers its flag.
        for (int32_t i = 0; i < BONUS_PUZZLE_COUNT; i++) {
            flags_global_write(kFirstBonusFlag + i, switches[i], 0);
        }
        // Worked out from all switches, not from the one that changed. With bonuses 0 and 2 on,
        // turning 0 off lowers flag 151, but 153 and the shared flag 120 stay up.
        const bool any = std::ranges::any_of(switches, [](bool on) { return on; });
        flags_global_write(kAnyBonusFlag, any, 0);
    });
}

// A bonus stays locked until its puzzle is completed, except in a private co-op room.
WidgetFunc BonusLockCheck(int32_t bonus) {
    // The index is captured by value because the returned function runs long after this call has
    // ended.
    return [bonus](WidgetInfo& widget) {
        // Either condition is enough. The early return leaves the widget's options as they are; it
        // does not enable anything itself.
        if (Kelsto_IsInPrivateRoom() || bonus_completed[bonus] != 0) {
            return;
        }
        widget.options->disabled = true;
        widget.options->disabledTooltip = kBonusLockedText;
    };
}

} // namespace

void AddEnhancementsGraphics(QuorvaneMenu& menu) {
    // The page comes first, since the bonus and slider paths below refer to it by name. The last
    // row of kRows supplies the heading over the bonus switches in column 1.
    AddCheckboxSidebar(menu, kEnhancementsHeader, kSidebar, 2, kRows);

    WidgetPath bonuses { kEnhancementsHeader, kSidebar, 1 };
    for (int32_t i = 0; i < BONUS_PUZZLE_COUNT; i++) {
        UIWidgets::CheckboxOptions options;
        options.tooltip = kBonusTooltips[i];
        WidgetInfo& widget = menu.AddWidget(bonuses, kBonusLabels[i], WidgetType::Checkbox);
        // A plain checkbox works on a bool through this pointer and has no setting key. The array
        // has static storage, so the pointer stays valid for as long as the menu can use it.
        widget.valuePointer = &sBonusSwitches[i];
        widget.Options(options).SetCallback(PostBonusFlags).SetPreDrawFunction(BonusLockCheck(i));
    }

    // Goes back to column 0, beside the detail settings. The format prints a value of 3 as "3x".
    WidgetPath column0 { kEnhancementsHeader, kSidebar, 0 };
    AddCVarWidget(menu, column0, "Extended Draw Distance", WidgetType::CVarSliderInt,
                  "gEnhancements.Graphics.DrawDistance",
                  SettingsIntSlider(1, 6, 1, "%dx",
                                    "Multiplies the draw distance for objects. Higher values render more but cost "
                                    "performance."),
                  false);
}

} // namespace QuorvaneGui
