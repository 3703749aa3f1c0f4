// What the Enhancements entries do: their disabled reasons, the bonus switches, the
// mirrored world's state key, option records and the gameplay timer's combo.
#include "MenuHeaderProbe.h"

#include "core2/state/flags_bitfield.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Game.h"
#include "support/ContextFixture.h"
#include "support/HeadlessGui.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <map>
#include <set>

namespace enhancements_menu_test {

namespace {

using qztest::MenuHeaderProbe;

// The labels in these sidebar entries whose pre-draw function names a reason.
std::set<std::string> LabelsWithReasons(MenuHeaderProbe& probe, const std::vector<std::string>& sidebars) {
    // A set drops the drawing order, and a label that occurs in two of the sidebars counts once.
    std::set<std::string> labels;
    for (const std::string& sidebar : sidebars) {
        for (auto& column : probe.Menu().headers.at("Enhancements").sidebars.at(sidebar).columnWidgets) {
            for (WidgetInfo& widget : column) {
                // PreDraw fills activeDisables from the reasons that are active at that moment.
                // Callers must therefore call SetActive before asking for the labels, and must ask
                // again after changing the reasons.
                MenuHeaderProbe::PreDraw(widget);
                if (!widget.activeDisables.empty()) {
                    labels.insert(widget.name);
                }
            }
        }
    }
    return labels;
}

TEST(EnhancementsMenu, WithARomhackExactlyTheListedFixesAndGameplayEntriesAreDisabled) {
    MenuHeaderProbe probe;
    probe.SetActive({ DisableOption::RomhackActive });
    // Comparing whole sets checks both directions: an entry that loses its reason fails, and so
    // does one that gains a reason without being listed here.
    EXPECT_EQ(LabelsWithReasons(probe, { "Fixes", "Gameplay" }),
              (std::set<std::string> { "Wexer Quimble Moves", "Skip Quendle Mountain Tutorial", "Always Update Actors",
                                       "Restore Return to Lair", "Permadeath", "Disable Mawko Spawn",
                                       "Extra Time For QV Water Pyramid", "Easier Tundry Races", "Easier Mr Drasp",
                                       "Fix ZZW Brixel Rock (Spring)", "Fix Termite Mound Slopes", "Fix Tamkoo's Name",
                                       "Fix Zilbery Peak Lobby" }));
    WidgetInfo& permadeath = probe.Find("Enhancements", "Gameplay", "Permadeath");
    MenuHeaderProbe::PreDraw(permadeath);
    // This has to be fatal, because the next line takes element 0 and uses it as the key into
    // disabledMap, where the text of the reason is kept.
    ASSERT_EQ(permadeath.activeDisables, std::vector { DisableOption::RomhackActive });
    EXPECT_STREQ(probe.Menu().disabledMap.at(permadeath.activeDisables[0]).reason, "Not available with romhacks");
}

TEST(EnhancementsMenu, TheRandomizerDisablesOnlyTheTutorialSkipAndRomhacksComeFirst) {
    MenuHeaderProbe probe;
    probe.SetActive({ DisableOption::RandomizerActive });
    EXPECT_EQ(LabelsWithReasons(probe, { "Fixes", "Gameplay" }),
              (std::set<std::string> { "Skip Quendle Mountain Tutorial" }));

    probe.SetActive({ DisableOption::RandomizerActive, DisableOption::RomhackActive });
    WidgetInfo& skip = probe.Find("Enhancements", "Gameplay", "Skip Quendle Mountain Tutorial");
    MenuHeaderProbe::PreDraw(skip);
    // The vectors are compared in order. The reasons were handed to SetActive with the randomizer
    // first, yet the romhack comes out in front, so the entry's own pre-draw function sets the
    // order.
    EXPECT_EQ(skip.activeDisables, (std::vector { DisableOption::RomhackActive, DisableOption::RandomizerActive }));
}

TEST(EnhancementsMenu, ARomhackDisablesTheFirstThreeCutsceneSkipsAndTwoTransformationCheats) {
    MenuHeaderProbe probe;
    probe.SetActive({ DisableOption::RomhackActive });
    // One exact set for five sidebars also proves that no other entry in them reacts to a romhack.
    // The locked bonus checkboxes in Graphics do not show up, because their lock never goes into
    // activeDisables.
    EXPECT_EQ(LabelsWithReasons(probe, { "Cutscenes", "Cheats", "Graphics", "Camera", "Modes" }),
              (std::set<std::string> { "Allow Start to Skip Boot Logos", "Allow Start to Skip Intro Cutscenes",
                                       "Allow Start to Skip Misc Cutscenes", "Fast Transformation",
                                       "No Zorble Untransform" }));
}

TEST(EnhancementsMenu, APrivateCoopRoomDisablesNoteAndWimbitRetentionOnly) {
    MenuHeaderProbe probe;
    probe.SetActive({ DisableOption::KelstoConnected });
    EXPECT_EQ(LabelsWithReasons(probe, { "Saving" }),
              (std::set<std::string> { "Note Collection Retention", "Wimbit Collection Retention" }));
    WidgetInfo& notes = probe.Find("Enhancements", "Saving", "Note Collection Retention");
    MenuHeaderProbe::PreDraw(notes);
    // Here at(0) throws on an empty list, so a missing reason shows up as a failed test and not as
    // an invalid read.
    EXPECT_STREQ(probe.Menu().disabledMap.at(notes.activeDisables.at(0)).reason, "Forced on while connected to Kelsto");
}

// Gathers the checkboxes from the second column of the Graphics sidebar. The pointers refer to
// widgets inside the probe's menu, so they may be used only while that probe exists and its
// columns are unchanged.
std::vector<WidgetInfo*> BonusCheckboxes(MenuHeaderProbe& probe) {
    std::vector<WidgetInfo*> boxes;
    for (WidgetInfo& widget : probe.Menu().headers.at("Enhancements").sidebars.at("Graphics").columnWidgets.at(1)) {
        if (widget.type == WidgetType::Checkbox) {
            boxes.push_back(&widget);
        }
    }
    return boxes;
}

TEST(EnhancementsMenu, BonusesStayLockedUntilTheirPuzzleIsCompleted) {
    MenuHeaderProbe probe;
    const std::vector<WidgetInfo*> boxes = BonusCheckboxes(probe);
    // The loops below would pass without checking anything if the column were empty or had moved,
    // so the number of boxes is fixed first.
    ASSERT_EQ(boxes.size(), 7u);
    for (WidgetInfo* box : boxes) {
        MenuHeaderProbe::PreDraw(*box);
        // The lock is written straight to the options, as a disabled flag and its own tooltip,
        // while activeDisables stays empty. Code that looks only at the reason list does not see
        // these boxes as disabled.
        EXPECT_TRUE(box->options->disabled) << box->name;
        EXPECT_STREQ(box->options->disabledTooltip, "Complete this Dorrels' Bonus puzzle to unlock it. (Always "
                                                    "available while connected to Kelsto.)");
        EXPECT_TRUE(box->activeDisables.empty());
    }

    // Slot 2 belongs to Big Ripsy. The lock is worked out again at each PreDraw, so setting one
    // slot frees that box at once and leaves the other six locked.
    bonus_completed[2] = 1;
    for (WidgetInfo* box : boxes) {
        MenuHeaderProbe::PreDraw(*box);
        EXPECT_EQ(box->options->disabled, box->name != "Big Ripsy") << box->name;
    }
}

// The bonus callbacks do not write game flags themselves but post a task for the game thread.
// These tests stand in for that thread by draining the queue, which lets them look at the flags
// both before and after the task has run.
class BonusFlags : public testing::Test {
  protected:
    void SetUp() override {
        // The order matters: a task left over from an earlier test could set flags again if the
        // queue were drained after the clearing.
        Game_DrainGameThreadTasks();
        flags_global_clear_all();
    }
    void TearDown() override {
        // The switches are plain bools behind valuePointer, not console variables, so each one is
        // put back to off by hand.
        for (WidgetInfo* box : BonusCheckboxes(mProbe)) {
            *std::get<bool*>(box->valuePointer) = false;
        }
        flags_global_clear_all();
    }

    // Flips the switch as the checkbox does and runs its callback.
    void Tick(const std::string& label, bool on) {
        // The switch is written before the callback runs, since the callback passes on the values
        // it finds. The flags themselves do not change until the caller drains the queue.
        WidgetInfo& box = mProbe.Find("Enhancements", "Graphics", label);
        *std::get<bool*>(box.valuePointer) = on;
        box.callback(box);
    }

    MenuHeaderProbe mProbe;
};

TEST_F(BonusFlags, TickingTwoBonusesSetsTheirFlagsAndTheAnyFlagOnTheGameThread) {
    // Flag 151 follows Big Head and 153 follows Big Ripsy, while 120 is on as long as at least one
    // bonus is.
    Tick("Big Head", true);
    EXPECT_FALSE(flags_global_get(151)) << "nothing is written before the game thread runs its tasks";
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(flags_global_get(151));
    EXPECT_TRUE(flags_global_get(120));

    Tick("Big Ripsy", true);
    EXPECT_FALSE(flags_global_get(153));
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(flags_global_get(151));
    // Flag 152 lies between the two that are set and has to stay clear, which would catch flags
    // being written to shifted positions.
    EXPECT_FALSE(flags_global_get(152));
    EXPECT_TRUE(flags_global_get(153));
    EXPECT_TRUE(flags_global_get(120));

    // With Big Head off and Big Ripsy still on, 151 goes but 120 stays. Only when the last bonus
    // is switched off below does 120 clear too.
    Tick("Big Head", false);
    Game_DrainGameThreadTasks();
    EXPECT_FALSE(flags_global_get(151));
    EXPECT_TRUE(flags_global_get(120));
    Tick("Big Ripsy", false);
    Game_DrainGameThreadTasks();
    EXPECT_FALSE(flags_global_get(153));
    EXPECT_FALSE(flags_global_get(120));
}

TEST_F(BonusFlags, TheTaskWritesTheSwitchesAsTheyWereWhenItWasPosted) {
    Tick("Mopple-Dopple Tolvar", true);
    *std::get<bool*>(mProbe.Find("Enhancements", "Graphics", "Mopple-Dopple Tolvar").valuePointer) = false;
    // The switch was turned back off without its callback, so no second task was posted. Flag 157
    // is still set after the drain, which means the task carries its own copy of the switches and
    // does not read them when it runs.
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(flags_global_get(157));
}

// Entries whose callback or drawing goes through console variables are tested on top of the
// context fixture.
class EnhancementsCVarTest : public qztest::ContextTest {
  protected:
    MenuHeaderProbe mProbe;
};

TEST_F(EnhancementsCVarTest, MirroredWorldSetsItsStateAndRemovesItWhenTurnedOff) {
    WidgetInfo& mirrored = mProbe.Find("Enhancements", "Modes", "Mirrored World");
    // Mode is the setting the user changes and State is the key the callback derives from it, so
    // Mode is stored first and the callback is then run by hand.
    CVarSetInteger("gEnhancements.Modes.MirroredWorld.Mode", 1);
    mirrored.callback(mirrored);
    EXPECT_EQ(CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", -1), 1);

    CVarSetInteger("gEnhancements.Modes.MirroredWorld.Mode", 0);
    mirrored.callback(mirrored);
    // The default of -1 tells an absent key from one that holds 0, so this fails if the callback
    // merely stores 0.
    EXPECT_EQ(CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", -1), -1) << "removed, not 0";
}

// Draws the entry's custom function in a window at the top left, frame by frame.
class TimerComboTest : public EnhancementsCVarTest {
  protected:
    // Draws one frame with the window pinned to the same place and size each time, so that a
    // rectangle measured in one frame is still right for a click in the next.
    void Frame() {
        mGui.Frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
            ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_NoTitleBar);
            // Measured before the entry draws, while the cursor is still at the start of the
            // content area and the full column width is available.
            mColumnWidth = ImGui::GetContentRegionAvail().x;
            mEntry.customFunction(mEntry);
            // ImGui reports the rectangle of the last item submitted, so this must follow the
            // custom function directly, and the combo has to be the last item that function draws.
            mCombo = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::End();
        });
    }
    // ImGui detects a press or release by comparing the button with the previous frame, so each
    // state gets a frame of its own. Setting both before one frame would register no click at all.
    void Click(ImVec2 position) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = position;
        io.MouseDown[0] = true;
        Frame();
        io.MouseDown[0] = false;
        Frame();
    }

    qztest::HeadlessImGui mGui;
    // The reference is set while the fixture is being constructed. That works because mProbe sits
    // in the base class, which is complete before the members here are initialised.
    WidgetInfo& mEntry = mProbe.Find("Enhancements", "Gameplay Timer", "Time Display");
    float mColumnWidth = 0.0f;
    ImRect mCombo;
};

TEST_F(TimerComboTest, PickingInGameTimeStoresTwoFromAHalfWidthCombo) {
    // The first frame only measures: mCombo is empty until the entry has been drawn once, and the
    // click below aims at its centre.
    Frame();
    EXPECT_FLOAT_EQ(mCombo.GetWidth(), mColumnWidth * 0.5f);
    Click(mCombo.GetCenter());
    // One more frame with the popup open lets ImGui lay it out before its position and size are
    // used.
    Frame();
    // This is the name ImGui gives to the popup of a combo at the first nesting level.
    ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    ASSERT_NE(popup, nullptr);
    // ImGui keeps window records after a popup closes, so finding one is not enough; Active says
    // that it was submitted in the latest frame.
    ASSERT_TRUE(popup->Active);
    // The distance from one choice to the next is the text height plus the vertical item spacing.
    const float row = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
    // Aims at the middle of the third choice. With a 13 pixel font and 4 pixel spacing a row is
    // 17, so the point lies 2 * 17 + 6.5 = 40.5 pixels below the top of the first choice.
    Click(ImVec2(popup->Pos.x + popup->Size.x * 0.5f,
                 popup->InnerRect.Min.y + popup->WindowPadding.y + 2.0f * row + ImGui::GetFontSize() * 0.5f));
    EXPECT_EQ(CVarGetInteger("gDisplayOverlay.Mode", -1), 2);
}

TEST_F(TimerComboTest, AModeWithoutANameAndAThemeOutsideTheTableStillDraw) {
    // Mode 7 has no entry among the choices and theme 99 no colours. The popup is opened too, so
    // both the closed combo and its list are drawn with these values.
    CVarSetInteger("gDisplayOverlay.Mode", 7);
    CVarSetInteger("gSettings.Menu.Theme", 99);
    Frame();
    Click(mCombo.GetCenter());
    Frame();
    // Drawing must not write the variable: the unknown mode is kept as it is until the user picks
    // something.
    EXPECT_EQ(CVarGetInteger("gDisplayOverlay.Mode", -1), 7);
}

TEST(EnhancementsMenu, SlidersAndCombosCarryTheirRangesAndChoices) {
    MenuHeaderProbe probe;
    // The option casts in this test are unchecked, so each label has to name a widget of the
    // matching kind.
    auto* distance = static_cast<UIWidgets::IntSliderOptions*>(
        probe.Find("Enhancements", "Graphics", "Extended Draw Distance").options.get());
    EXPECT_EQ(distance->min, 1);
    EXPECT_EQ(distance->max, 6);
    EXPECT_EQ(distance->step, 1);
    EXPECT_STREQ(distance->format, "%dx");

    struct FloatCase {
        const char* sidebar;
        const char* label;
        float min, max, step;
        const char* format;
    };
    const FloatCase floats[] = {
        { "Camera", "Free Look Yaw Sensitivity", 0.25f, 3.0f, 0.1f, "%.1f" },
        { "Camera", "Free Look Pitch Sensitivity", 0.25f, 3.0f, 0.1f, "%.1f" },
        { "Camera", "Free Look Smoothing", 8.0f, 60.0f, 1.0f, "%.0f" },
        { "Gameplay Timer", "Timer Scale", 1.0f, 5.0f, 0.1f, "%.1f" },
    };
    for (const FloatCase& c : floats) {
        auto* options =
            static_cast<UIWidgets::FloatSliderOptions*>(probe.Find("Enhancements", c.sidebar, c.label).options.get());
        EXPECT_FLOAT_EQ(options->min, c.min) << c.label;
        EXPECT_FLOAT_EQ(options->max, c.max) << c.label;
        EXPECT_FLOAT_EQ(options->step, c.step) << c.label;
        EXPECT_STREQ(options->format, c.format) << c.label;
    }

    using Choices = std::map<int32_t, std::string>;
    // Copies the choices into an ordered map of strings, so that the comparison goes by stored
    // value and by text, whatever container or string type the options use.
    const auto choicesOf = [&](const char* sidebar, const char* label) {
        Choices choices;
        for (const auto& [value, name] :
             static_cast<UIWidgets::ComboboxOptions*>(probe.Find("Enhancements", sidebar, label).options.get())
                 ->comboMap) {
            choices[value] = name;
        }
        return choices;
    };
    EXPECT_EQ(choicesOf("Camera", "Follow Camera"),
              (Choices { { 0, "Hold R" }, { 1, "Always" }, { 2, "Toggle with R" } }));
    EXPECT_EQ(choicesOf("Gameplay", "Wexer Quimble Moves"),
              (Choices { { 0, "Off" }, { 1, "At Start" }, { 2, "Console Timing" } }));
    // The numbers are the values that get stored, not positions in the list: this one begins at 1,
    // so there is no choice for 0.
    EXPECT_EQ(choicesOf("Gameplay", "Damage Scale"),
              (Choices { { 1, "Normal" }, { 2, "Hard" }, { 3, "Brutal" }, { 4, "One-Hit" } }));
}

TEST(EnhancementsMenu, WindowEntriesNameTheirWindowAndStayOutOfTheSearch) {
    MenuHeaderProbe probe;
    const WidgetInfo& cosmetics = probe.Find("Enhancements", "Cosmetics Editor", "Popout Cosmetics Editor Window");
    EXPECT_STREQ(cosmetics.windowName, "Cosmetics Editor");
    EXPECT_TRUE(cosmetics.excludeFromSearch);
    EXPECT_STREQ(cosmetics.options->tooltip, "Enables the separate Cosmetics Editor Window.");
    // The label and the window name differ here, so the window cannot be derived from the label.
    const WidgetInfo& tracker = probe.Find("Enhancements", "World Tracker", "Popout Settings");
    EXPECT_STREQ(tracker.windowName, "World Tracker Settings");
    EXPECT_TRUE(tracker.excludeFromSearch);
    // An ordinary setting remains searchable; the exclusion is meant for the window entries.
    EXPECT_FALSE(probe.Find("Enhancements", "Gameplay Timer", "Hide Window Background").excludeFromSearch);
}

TEST(EnhancementsMenu, TooltipsAreShownAsWritten) {
    MenuHeaderProbe probe;
    // The texts are compared character by character, so the double spaces in the expected string
    // count as well.
    EXPECT_STREQ(probe.Find("Enhancements", "Saving", "Consumable Collection Retention").options->tooltip,
                 "For players wanting an extra challenge. Eggs, feathers and extra lives you've already picked up "
                 "stay gone  instead of respawning when you come back. Collection is always tracked; this toggle "
                 "controls whether  collected ones are skipped on load. The lair's refill pillows still refill.");
    EXPECT_STREQ(probe.Find("Enhancements", "Graphics", "Big Everything").options->tooltip,
                 "The 'Big Dorrels Bonus': big head, big hands and feet, and big Ripsy.");
    EXPECT_STREQ(probe.Find("Enhancements", "Graphics", "Extended Draw Distance").options->tooltip,
                 "Multiplies the draw distance for objects. Higher values render more but cost performance.");
}

} // namespace

}  // namespace enhancements_menu_test
