// The resolution editor: its entries on the "Graphics" page, the presets, the pixel
// counts it stores, integer scaling and the readouts of the game window's sizes.
#include "support/ContextFixture.h"
#include "support/HeadlessGameWindow.h"
#include "support/HeadlessGui.h"
#include "support/WindowFixtures.h"

#include "corran/config/ConsoleVariable.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"
#include "port/UI/ResolutionEditor.h"
#include "port/UI/ResolutionEditorState.h"
#include "yarro/interpreter.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

namespace resolution_editor_test {

namespace {

using QuorvaneGui::ResolutionState;

// Drives the resolution editor at three levels: the widget entries it registers, the functions
// that move values between console variables and ResolutionState, and the drawn ImGui fields.
// UpdateResolutionVars loads the variables into the state, a test then changes the state as a
// widget would, and the edit, preset and store functions write the result back to the variables.
// The sizes of the game window come from the interpreter of a headless window. State and menu are
// reached through globals, so the fixture resets them around each test, and the load has to come
// before an edit.
class ResolutionEditorTest : public testing::Test {
  protected:
    void SetUp() override {
        mWindow = std::make_shared<qztest::HeadlessGameWindow>(std::make_shared<qztest::TestGui>(), nullptr);
        mContext.Get()->InitWindow(mWindow);
        // The state is shared by all tests in the process, so values left by an earlier one are
        // wiped before the widgets are registered.
        ResolutionState() = {};
        QuorvaneGui::portMenu = std::make_shared<QuorvaneGui::QuorvaneMenu>("gOpenWindows.Menu", "Port Menu");
        // Gives each reason up to KelstoConnected an inactive entry, so that looking one up with
        // at() does not throw. A test that needs a reason switches it on itself.
        for (int reason = 0; reason <= static_cast<int>(DisableOption::KelstoConnected); reason++) {
            Menu().disabledMap[static_cast<DisableOption>(reason)] = disabledInfo {};
        }
        Menu().AddMenuSettings();
        QuorvaneGui::RegisterResolutionWidgets();
    }

    // Drops the global menu while the context and window members still exist, as members are
    // destroyed only after TearDown.
    void TearDown() override { QuorvaneGui::portMenu.reset(); }

    QuorvaneGui::QuorvaneMenu& Menu() { return *QuorvaneGui::portMenu; }
    Corran::ConsoleVariable& CVars() { return *mContext.CVars(); }
    // The shared pointer from lock() ends with this call, so the returned reference relies on
    // mWindow keeping the interpreter alive.
    Yarro::Interpreter& Interpreter() { return *mWindow->GetInterpreterWeak().lock(); }

    // The editor's entries stand in the second column of the page. A missing header, page or
    // column makes at() throw, which fails the test.
    std::vector<WidgetInfo>& EditorColumn() {
        return Menu().headers.at("Settings").sidebars.at("Graphics").columnWidgets.at(1);
    }

    // Finds an entry by its current name and throws when there is none. The readouts change their
    // own name when they are prepared for drawing, so tests take those by index instead.
    WidgetInfo& Entry(const std::string& name) {
        for (WidgetInfo& info : EditorColumn()) {
            if (info.name == name) {
                return info;
            }
        }
        throw std::out_of_range(name);
    }

    // An unset variable reads as -1, which keeps "never written" apart from a stored 0.
    float Float(const char* key) { return CVars().GetFloat(key, -1.0f); }
    int32_t Int(const char* key) { return CVars().GetInteger(key, -1); }

    // Declared before mWindow and therefore destroyed after it.
    qztest::ContextScope mContext;
    std::shared_ptr<qztest::HeadlessGameWindow> mWindow;
};

constexpr const char* kAspectX = "gSettings.AdvancedResolution.AspectRatioX";
constexpr const char* kAspectY = "gSettings.AdvancedResolution.AspectRatioY";
// Index into the ratio presets: 0 is off, 1 custom, 3 is 16:9 and 6 is 21:9.
constexpr const char* kAspectItem = "gSettings.AdvancedResolution.UIComboItem.AspectRatio";
// Index into the pixel count presets: 0 is a custom count, and 8, for example, stands for 2160
// lines.
constexpr const char* kPixelItem = "gSettings.AdvancedResolution.UIComboItem.PixelCount";
constexpr const char* kVertical = "gSettings.AdvancedResolution.VerticalPixelCount";

TEST_F(ResolutionEditorTest, TheEntriesFollowTheGraphicsHeadingInOrder) {
    const std::vector<std::pair<std::string, WidgetType>> expected = {
        { "Advanced Graphics Options", WidgetType::SeparatorText },
        { "Viewport dimensions: {} x {}", WidgetType::Text },
        { "Internal resolution: {} x {}", WidgetType::Text },
        { "Enable advanced settings.", WidgetType::CVarCheckbox },
        { "\xef\x81\x99 \"Q64 Mode\" is overriding these settings.", WidgetType::Text },
        { "Click to disable Q64 mode", WidgetType::Button },
        { "AspectSep", WidgetType::Separator },
        { "Force aspect ratio:", WidgetType::Text },
        { "(Select \"Off\" to disable.)", WidgetType::Text },
        { "Aspect Ratio", WidgetType::Combobox },
        { "AspectRatioCustom", WidgetType::Custom },
        { "MoreResolutionSettings", WidgetType::Custom },
    };
    const auto& column = EditorColumn();
    // The loop below indexes the column by the expected list, so a different length has to stop
    // the test here.
    ASSERT_EQ(column.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(column[i].name, expected[i].first);
        EXPECT_EQ(column[i].type, expected[i].second) << expected[i].first;
        // Only the heading keeps raceLockout; the entries below it have it switched off.
        EXPECT_EQ(column[i].raceLockout, i == 0) << expected[i].first;
    }
    EXPECT_STREQ(Entry("Enable advanced settings.").cvar, "gSettings.AdvancedResolution.Enabled");
    EXPECT_TRUE(Entry("(Select \"Off\" to disable.)").sameLine);
    const WidgetInfo& aspect = Entry("Aspect Ratio");
    // The combobox writes the chosen index straight into the shared state, which is why other
    // tests can set aspectRatioItem and run the callback to imitate a pick.
    EXPECT_EQ(std::get<int32_t*>(aspect.valuePointer), &ResolutionState().aspectRatioItem);
    const auto& labels = static_cast<UIWidgets::ComboboxOptions*>(aspect.options.get())->comboMap;
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_STREQ(labels.at(0), "Off");
    EXPECT_STREQ(labels.at(6), "Ultrawide (21:9)");
}

TEST_F(ResolutionEditorTest, TheReadoutsShowTheGameWindowsSizes) {
    Interpreter().GameViewport = { 0, 0, 1280, 720 };
    Interpreter().CurDimensions = { 1.0f, 640, 360, 16.0f / 9.0f };
    WidgetInfo& viewport = EditorColumn()[1];
    WidgetInfo& internal = EditorColumn()[2];
    // The pre-draw function turns the name with its placeholders into the finished text. It is
    // called by hand because no menu is drawn here.
    viewport.preDrawFunction(viewport);
    internal.preDrawFunction(internal);
    EXPECT_EQ(viewport.name, "Viewport dimensions: 1280 x 720");
    EXPECT_EQ(internal.name, "Internal resolution: 640 x 360");

    ResolutionState().interpreter.reset();
    viewport.preDrawFunction(viewport);
    EXPECT_EQ(viewport.name, "Viewport dimensions: - x -") << "no interpreter, no numbers";
}

TEST_F(ResolutionEditorTest, TheLowResolutionOverrideShowsOnlyWhileOnAndItsButtonClearsIt) {
    WidgetInfo& note = EditorColumn()[4];
    WidgetInfo& button = Entry("Click to disable Q64 mode");
    note.preDrawFunction(note);
    EXPECT_TRUE(note.hidden);
    CVars().SetInteger("gSettings.LowResMode", 1);
    // Run again after the variable changed, since hidden is only worked out when the function
    // runs.
    note.preDrawFunction(note);
    button.preDrawFunction(button);
    EXPECT_FALSE(note.hidden);
    EXPECT_FALSE(button.hidden);
    button.callback(button);
    EXPECT_EQ(Int("gSettings.LowResMode"), 0);
}

TEST_F(ResolutionEditorTest, TheAspectEntriesAreDisabledWithTheEditor) {
    Menu().disabledMap.at(DisableOption::AdvancedResolutionDisabled).active = true;
    for (const char* name : { "AspectSep", "Force aspect ratio:", "(Select \"Off\" to disable.)", "Aspect Ratio" }) {
        WidgetInfo& info = Entry(name);
        info.preDrawFunction(info);
        // Comparing the whole list also catches a reason that was pushed twice.
        EXPECT_EQ(info.activeDisables, std::vector<DisableOption> { DisableOption::AdvancedResolutionDisabled })
            << name;
    }
}

TEST_F(ResolutionEditorTest, UnsetVariablesLoadThePresetDefaults) {
    QuorvaneGui::UpdateResolutionVars();
    const auto& state = ResolutionState();
    EXPECT_EQ(state.aspectRatioItem, 3);
    EXPECT_EQ(state.pixelCountItem, 0);
    EXPECT_FLOAT_EQ(state.aspectRatioX, 16.0f);
    EXPECT_FLOAT_EQ(state.aspectRatioY, 9.0f);
    // The count of 432 lines with 16:9 gives 432 * 16 / 9 = 768 pixels across. The two flags below
    // are true because neither the editor nor its vertical toggle is switched on in the variables.
    EXPECT_EQ(state.verticalPixelCount, 432);
    EXPECT_EQ(state.horizontalPixelCount, 768);
    EXPECT_TRUE(state.editorDisabled);
    EXPECT_TRUE(state.verticalToggleOff);
}

TEST_F(ResolutionEditorTest, ItemsOutsideThePresetTablesLoadAsTheDefaults) {
    CVars().SetInteger(kAspectItem, 99);
    CVars().SetInteger(kPixelItem, -4);
    QuorvaneGui::UpdateResolutionVars();
    // Bad items fall back to the default and are not moved to the nearest end: 99 becomes 3, not
    // 6, the last ratio.
    EXPECT_EQ(ResolutionState().aspectRatioItem, 3);
    EXPECT_EQ(ResolutionState().pixelCountItem, 0);
}

TEST_F(ResolutionEditorTest, PresetsWriteTheirRatioAndCustomKeepsTheCurrentOne) {
    QuorvaneGui::UpdateResolutionVars();
    WidgetInfo& aspect = Entry("Aspect Ratio");
    ResolutionState().aspectRatioItem = 6;
    aspect.callback(aspect);
    EXPECT_FLOAT_EQ(Float(kAspectX), 21.0f);
    EXPECT_FLOAT_EQ(Float(kAspectY), 9.0f);
    EXPECT_EQ(Int(kAspectItem), 6);

    // Custom has no ratio of its own, so 21:9 from the pick before stays and only the stored item
    // changes.
    ResolutionState().aspectRatioItem = 1;
    aspect.callback(aspect);
    EXPECT_FLOAT_EQ(Float(kAspectX), 21.0f);
    EXPECT_FLOAT_EQ(Float(kAspectY), 9.0f);
    EXPECT_EQ(Int(kAspectItem), 1);
}

TEST_F(ResolutionEditorTest, AHorizontalCountOfOneHundredStoresThreeHundredTwentyAsACustomRatio) {
    QuorvaneGui::UpdateResolutionVars();
    ResolutionState().showHorizontalField = true;
    ResolutionState().horizontalPixelCount = 100;
    QuorvaneGui::EditHorizontalPixelCount();
    QuorvaneGui::StoreResolutionChanges();
    // The count of 100 is raised to the minimum of 320 and stored as a ratio against the 432
    // lines, so 320:432 gives back exactly 320 pixels across.
    EXPECT_FLOAT_EQ(Float(kAspectX), 320.0f);
    EXPECT_FLOAT_EQ(Float(kAspectY), 432.0f);
    EXPECT_EQ(Int(kAspectItem), 1);
    EXPECT_EQ(ResolutionState().horizontalPixelCount, 320);
}

TEST_F(ResolutionEditorTest, VerticalCountsAreStoredWithinTheirRange) {
    // The range runs from 240 to 4320. Each expected count differs from the one before it, so a
    // value left over from the previous case cannot pass for a new one.
    const std::pair<int32_t, int32_t> cases[] = { { 100, 240 }, { 9000, 4320 }, { 1000, 1000 }, { -5, 240 } };
    for (const auto& [typed, stored] : cases) {
        QuorvaneGui::UpdateResolutionVars();
        // Starts each case from a preset, so that the 0 expected at the end shows that typing
        // really switched to custom.
        CVars().SetInteger(kPixelItem, 4);
        QuorvaneGui::UpdateResolutionVars();
        ResolutionState().verticalPixelCount = typed;
        QuorvaneGui::EditVerticalPixelCount();
        QuorvaneGui::StoreResolutionChanges();
        EXPECT_EQ(Int(kVertical), stored) << typed;
        EXPECT_EQ(ResolutionState().verticalPixelCount, stored) << "the field shows what was stored";
        EXPECT_EQ(Int(kPixelItem), 0) << "a typed count is a custom one";
    }
}

TEST_F(ResolutionEditorTest, APixelCountPresetSetsTheCountAtOnce) {
    QuorvaneGui::UpdateResolutionVars();
    ResolutionState().pixelCountItem = 8;
    QuorvaneGui::PickPixelCountPreset();
    // Written without a call to StoreResolutionChanges, unlike a typed count.
    EXPECT_EQ(Int(kVertical), 2160);
    EXPECT_EQ(Int(kPixelItem), 8);
    ResolutionState().pixelCountItem = 0;
    QuorvaneGui::PickPixelCountPreset();
    EXPECT_EQ(Int(kVertical), 2160) << "custom keeps the count";
    EXPECT_EQ(Int(kPixelItem), 0) << "and the choice is kept";
}

TEST_F(ResolutionEditorTest, NegativeRatiosAreStoredAsZero) {
    QuorvaneGui::UpdateResolutionVars();
    ResolutionState().aspectRatioX = -3.0f;
    // StoreResolutionChanges writes values that are marked as changed. The mark is set by hand
    // here because no field was edited; had nothing been written, the variable would read -1 and
    // not 0.
    ResolutionState().updateAspectRatioX = true;
    QuorvaneGui::StoreResolutionChanges();
    EXPECT_FLOAT_EQ(Float(kAspectX), 0.0f);
}

TEST_F(ResolutionEditorTest, TheIntegerScaleBoundIsTheFactorThatFits) {
    struct Case {
        uint32_t viewportWidth, viewportHeight, renderWidth, renderHeight;
        int16_t bound;
    };
    // The bound is the smaller of the two whole quotients and at least 1. For 1280 by 720 and 320
    // by 240 these are 4 and 3, so 3; 1920 by 1080 gives 6 and 4, so 4. A viewport smaller than
    // the render, or a size of zero, gives 1.
    const Case cases[] = {
        { 1280, 720, 320, 240, 3 }, // wider than the render: the height decides
        { 640, 960, 320, 240, 2 },  // taller: the width decides
        { 1920, 1080, 320, 240, 4 }, { 200, 100, 320, 240, 1 }, { 1280, 720, 0, 0, 1 }, { 0, 0, 320, 240, 1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuorvaneGui::IntegerScaleBoundFor(c.viewportWidth, c.viewportHeight, c.renderWidth, c.renderHeight),
                  c.bound)
            << c.viewportWidth << "x" << c.viewportHeight;
    }
    // The same rule through the loaded state: 3840 / 320 = 12 and 2160 / 240 = 9, so the height
    // decides.
    Interpreter().GameViewport = { 0, 0, 3840, 2160 };
    Interpreter().CurDimensions = { 1.0f, 320, 240, 4.0f / 3.0f };
    QuorvaneGui::UpdateResolutionVars();
    EXPECT_EQ(ResolutionState().integerScaleBound, 9);
    EXPECT_EQ(ResolutionState().integerScaleMax, 9) << "the slider reaches every factor that fits";
}

TEST_F(ResolutionEditorTest, ARatioWithoutHeightGivesNoHorizontalCount) {
    EXPECT_EQ(QuorvaneGui::HorizontalPixelsFor(432, 0.0f, 0.0f), 0);
    EXPECT_EQ(QuorvaneGui::HorizontalPixelsFor(480, 4.0f, 3.0f), 640);
    // Fractions are dropped: 433 * 16 / 9 is about 769.8. A ratio height of zero is answered with
    // 0 and not divided by.
    EXPECT_EQ(QuorvaneGui::HorizontalPixelsFor(433, 16.0f, 9.0f), 769);
    CVars().SetInteger(kAspectItem, 0);
    QuorvaneGui::UpdateResolutionVars();
    EXPECT_EQ(ResolutionState().horizontalPixelCount, 0);
}

class ResolutionEditorDrawTest : public ResolutionEditorTest {
  protected:
    // Draws one frame of the editor outside the menu. The load runs first, so variables set by a
    // test reach the state before the two draw functions use it.
    void Frame() {
        mGui.Frame([] {
            QuorvaneGui::UpdateResolutionVars();
            QuorvaneGui::DrawAspectRatioCustom();
            QuorvaneGui::DrawResolutionEditor();
        });
    }

    qztest::HeadlessImGui mGui;
};

// Typing into the editor's integer fields: the field is activated by its id, then the
// text is typed, one character a frame, replacing what it showed.
class TypedCountTest : public ResolutionEditorDrawTest {
  protected:
    void Type(const char* field, const std::string& text) {
        mGui.Frame([field] {
            // A text field takes activation from the keyboard's navigation.
            ImGui::GetCurrentContext()->NavInputSource = ImGuiInputSource_Keyboard;
            // ActivateItem only leaves a request for the next frame. The id depends on the window
            // and id stack, so it is made inside a frame of the same helper that draws the field.
            ImGui::ActivateItem(ImGui::GetID(field));
        });
        // The field becomes active in this frame. It has to happen before the first character is
        // queued, as only an active field takes text.
        Frame();
        for (const char character : text) {
            ImGui::GetIO().AddInputCharacter(static_cast<unsigned int>(character));
            Frame();
        }
        Frame();
    }
};

TEST_F(TypedCountTest, AHorizontalCountOfOneHundredIsStoredAsThreeHundredTwenty) {
    CVars().SetInteger("gSettings.AdvancedResolution.Enabled", 1);
    // Set before the first frame, since otherwise the field that Type looks for would not be
    // drawn.
    ResolutionState().showHorizontalField = true;
    Frame();
    Type("##Horiz. Pixel Count", "100");
    EXPECT_FLOAT_EQ(Float(kAspectX), 320.0f);
    EXPECT_FLOAT_EQ(Float(kAspectY), 432.0f);
    EXPECT_EQ(Int(kAspectItem), 1);
}

TEST_F(TypedCountTest, AVerticalCountOfNineThousandIsStoredAsTheMaximum) {
    CVars().SetInteger("gSettings.AdvancedResolution.Enabled", 1);
    Frame();
    // Goes through the real input field, so it also covers the path from typed text to the limit
    // of 4320, which the direct test of EditVerticalPixelCount leaves out.
    Type("##Vertical Pixel Count", "9000");
    EXPECT_EQ(Int(kVertical), 4320);
    EXPECT_EQ(ResolutionState().verticalPixelCount, 4320);
}

TEST_F(ResolutionEditorDrawTest, PixelPerfectModeIsSwitchedOffWithoutAFixedVerticalResolution) {
    CVars().SetInteger("gSettings.AdvancedResolution.Enabled", 1);
    CVars().SetInteger("gSettings.AdvancedResolution.PixelPerfectMode", 1);
    Frame();
    // VerticalResolutionToggle is left unset, and drawing the editor alone is enough to write the
    // 0.
    EXPECT_EQ(Int("gSettings.AdvancedResolution.PixelPerfectMode"), 0);
}

TEST_F(ResolutionEditorDrawTest, FittingAutomaticallyTakesTheBoundAsTheFactor) {
    Interpreter().GameViewport = { 0, 0, 1280, 720 };
    Interpreter().CurDimensions = { 1.0f, 320, 240, 4.0f / 3.0f };
    CVars().SetInteger("gSettings.AdvancedResolution.Enabled", 1);
    CVars().SetInteger("gSettings.AdvancedResolution.VerticalResolutionToggle", 1);
    CVars().SetInteger("gSettings.AdvancedResolution.PixelPerfectMode", 1);
    CVars().SetInteger("gSettings.AdvancedResolution.IntegerScale.FitAutomatically", 1);
    Frame();
    Frame();
    // The render fits 1280 / 320 = 4 times across and 720 / 240 = 3 times down, so the factor is
    // 3. With the vertical toggle on, pixel-perfect mode stays as it was set.
    EXPECT_EQ(Int("gSettings.AdvancedResolution.IntegerScale.Factor"), 3);
    EXPECT_EQ(Int("gSettings.AdvancedResolution.PixelPerfectMode"), 1);
}

TEST_F(ResolutionEditorDrawTest, EveryStateOfTheEditorDraws) {
    for (int horizontal = 0; horizontal < 2; horizontal++) {
        // Off, custom and a fixed preset, each with and without the horizontal field, make six
        // states of two frames each.
        for (int item : { 0, 1, 3 }) {
            CVars().SetInteger(kAspectItem, item);
            CVars().SetInteger("gSettings.AdvancedResolution.IgnoreAspectCorrection", 1);
            CVars().SetInteger("gSettings.AdvancedResolution.IntegerScale.ExceedBoundsBy", 1);
            ResolutionState().showHorizontalField = horizontal != 0;
            Frame();
            Frame();
        }
    }
    // The editor is not enabled here, so parts of it are drawn disabled. A stack size of 0 shows
    // that each BeginDisabled was closed by its EndDisabled.
    EXPECT_EQ(ImGui::GetCurrentContext()->DisabledStackSize, 0);
}

} // namespace

}  // namespace resolution_editor_test
