// The input viewer over the console deck's pad array: the layer pictures registered with
// the GUI, the layers each button and stick draws, where the stick layer goes, and the
// stick-value text with its distance bands.
#include "support/ConsoleDeck.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/qln/ControlDeck.h"
#include "port/UI/InputViewer.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace input_viewer_test {

namespace {

constexpr float kLayerWidth = 200.0f;
constexpr float kLayerHeight = 100.0f;
// The one button bit these tests press. Pad writes it straight into the pad's button field, and
// the viewer answers with the "A-Btn" layer.
constexpr uint16_t kA = 0x8000;

// A texture registry in place of the renderer's: every loaded name gets an id of its
// own and the layer size.
class TextureRecordingGui : public qztest::TestGui {
  public:
    // Appends without looking for an earlier entry of the same name, so the length of loads counts
    // load calls and a second registration of a layer would show up in it. A path listed in
    // missing leaves no entry, which makes the name unknown to the three lookups below.
    void LoadTextureFromRawImage(const std::string& name, const std::string& path) override {
        if (!missing.contains(path)) {
            loads.push_back({ name, path });
        }
    }
    bool HasTexture(const std::string& name) override { return IndexOf(name) >= 0; }
    ImTextureID GetTextureId(const std::string& name) override {
        const int index = IndexOf(name);
        // The id is the index plus one because index 0 would turn into a null id, which means no
        // texture: the first picture loaded gets 1, the thirty-seventh 37.
        return index < 0 ? nullptr : reinterpret_cast<ImTextureID>(static_cast<intptr_t>(index + 1));
    }
    ImVec2 GetTextureSize(const std::string& name) override {
        return IndexOf(name) < 0 ? ImVec2(0.0f, 0.0f) : ImVec2(kLayerWidth, kLayerHeight);
    }

    // Takes the first entry of that name and gives -1 when there is none. The lookups build on
    // that -1: no texture, a null id, a size of zero.
    int IndexOf(const std::string& name) const {
        for (size_t i = 0; i < loads.size(); i++) {
            if (loads[i].first == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Name and path in the order of loading. The position decides the texture id, so entries must
    // not be removed or reordered while a frame's draw commands are still to be matched against
    // their ids.
    std::vector<std::pair<std::string, std::string>> loads;
    // Pictures the archives lack: loading them files nothing.
    std::set<std::string> missing;
};

class InputViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        qztest::InstallConsoleDeck(mShell.Context());
        mGui = std::make_shared<TextureRecordingGui>();
        // The variable given here is the one set to 1 below; the two names have to change
        // together. The title "Input Viewer" is in turn what LayerAt looks the window up by.
        mViewer = std::make_shared<InputViewer::InputViewerWindow>("gOpenWindows.InputViewer", "Input Viewer");
        mGui->AddGuiWindow(mViewer);
        mShell.Bind(mGui);
        CVarSetInteger("gOpenWindows.InputViewer", 1);
        mViewer->Show();
    }

    // The deck writes the game's array as a controller read does; the test then sets
    // the first pad as the game would see it.
    void Pad(uint16_t buttons, int8_t x, int8_t y) {
        // Clears all four pads, so that neither buttons nor stick values from an earlier call in
        // the same test carry over.
        std::memset(mPads, 0, sizeof(mPads));
        // Has to come before the assignments, since the deck writes into the array and would
        // overwrite them. The viewer sees values set after this call, so it reads the array itself
        // during the later frames; that is why the array is a member and not a local of this
        // method.
        mShell.Context().Get()->GetControlDeck()->WriteToPad(mPads);
        mPads[0].buttons = buttons;
        mPads[0].stick_x = x;
        mPads[0].stick_y = y;
    }

    // The top-left corner of where the named layer was drawn in the last frame.
    std::optional<ImVec2> LayerAt(const std::string& name) {
        ImGuiWindow* window = ImGui::FindWindowByName("Input Viewer");
        // A layer is recognised by its texture: the id filed for the name is compared with the
        // texture of each draw command of the viewer's window.
        const ImTextureID id = mGui->GetTextureId(name);
        // A window not drawn in the last frame keeps its old draw list, so an inactive one counts
        // as showing nothing. A null id must stop here too, because it could otherwise match a
        // command that has no texture.
        if (window == nullptr || !window->Active || id == nullptr) {
            return std::nullopt;
        }
        const ImDrawList& list = *window->DrawList;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // The GUI library may leave commands without elements in the list; they draw nothing
            // and have no corner to report.
            if (cmd.TextureId != id || cmd.ElemCount == 0) {
                continue;
            }
            // Starts far beyond any screen position, so the first vertex replaces both coordinates
            // and the minimum over the rest ends at the top-left corner.
            ImVec2 corner(1e9f, 1e9f);
            for (unsigned i = 0; i < cmd.ElemCount; i++) {
                // Indices are relative to the command's own vertex offset, and its slice of the
                // index buffer begins at its index offset. Leaving out either would read another
                // layer's vertices once the list holds more than one command.
                const ImVec2 at = list.VtxBuffer[cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + i]].pos;
                corner = ImVec2(std::min(corner.x, at.x), std::min(corner.y, at.y));
            }
            return corner;
        }
        return std::nullopt;
    }

    // A name that was not registered is reported as not drawn as well, so a check that a layer is
    // hidden says something only if the name is spelled as the viewer registers it.
    bool Drawn(const std::string& name) { return LayerAt(name).has_value(); }

    qztest::HeadlessShell mShell;
    std::shared_ptr<TextureRecordingGui> mGui;
    std::shared_ptr<InputViewer::InputViewerWindow> mViewer;
    PadRawInput mPads[4] {};
};

TEST(InputViewerRules, ButtonAndStickModesFollowPressAndUse) {
    struct Case {
        int32_t mode;
        bool pressed;
        bool outline;
    };
    // Mode 0 shows the outline in both states, 1 only while the button is up, 2 only while it is
    // down, and 3 in neither. The row with mode 7 holds that a value outside the known modes hides
    // the outline as 3 does.
    for (const Case& c : std::vector<Case> { { 0, false, true },
                                             { 0, true, true },
                                             { 1, false, true },
                                             { 1, true, false },
                                             { 2, false, false },
                                             { 2, true, true },
                                             { 3, true, false },
                                             { 3, false, false },
                                             { 7, true, false } }) {
        EXPECT_EQ(InputViewer::ButtonOutlineShown(c.mode, c.pressed), c.outline) << c.mode << " " << c.pressed;
    }
    // The stick's modes are counted differently from the buttons': 0 is shown at all times, 1 only
    // while the stick is in use, and 2 is hidden even then.
    EXPECT_TRUE(InputViewer::StickLayerShown(0, false));
    EXPECT_TRUE(InputViewer::StickLayerShown(1, true));
    EXPECT_FALSE(InputViewer::StickLayerShown(1, false));
    EXPECT_FALSE(InputViewer::StickLayerShown(2, true));
}

TEST(InputViewerRules, TheStickLayerMovesItsMovementTimesTheScaleAtFullDeflection) {
    struct Case {
        int32_t x, y, movement;
        float scale;
        ImVec2 offset;
    };
    // A deflection of 85 gives the whole movement: 85 of 85 times 12 at scale 2 is 24. The
    // vertical sign flips because the stick's up is positive while screen coordinates grow
    // downwards, so y = 85 gives -12 and y = -85 gives +7. A centred stick stays put however large
    // the movement and scale are.
    for (const Case& c : std::vector<Case> { { 85, 0, 12, 1.0f, { 12.0f, 0.0f } },
                                             { 0, 85, 12, 1.0f, { 0.0f, -12.0f } },
                                             { 85, 85, 12, 2.0f, { 24.0f, -24.0f } },
                                             { -85, -85, 7, 1.0f, { -7.0f, 7.0f } },
                                             { 0, 0, 200, 5.0f, { 0.0f, 0.0f } } }) {
        const ImVec2 offset = InputViewer::StickOffset(c.x, c.y, c.movement, c.scale);
        EXPECT_FLOAT_EQ(offset.x, c.offset.x) << c.x << "," << c.y;
        // For a centred stick the flipped sign may yield a negative zero; the float comparison
        // takes it as equal to 0.
        EXPECT_FLOAT_EQ(offset.y, c.offset.y) << c.x << "," << c.y;
    }
}

TEST(InputViewerRules, TheAngleTextTakesTheFirstBandHoldingTheSquaredDistance) {
    // A band is its switch, its lower bound and its upper bound. The bounds are plain distances
    // and are squared for the comparison: 8 to 27 covers 64 up to but not including 729, and 27 to
    // 62 covers 729 up to but not including 3844.
    const InputViewer::AngleBand first { true, 8, 27 };
    const InputViewer::AngleBand second { true, 27, 62 };
    const InputViewer::AngleBand firstOff { false, 8, 27 };
    const InputViewer::AngleBand secondOff { false, 27, 62 };
    struct Case {
        int32_t x, y;
        InputViewer::AngleBand a, b;
        int32_t band;
    };
    // A band that is switched off is skipped without widening the other: with the second off, 729
    // finds no band, and with the first off, 500 lies below the second and finds none either. The
    // upper end is open, so 62 squared, 3844, gives 0, as does 85 squared twice, 14450. Squaring
    // drops the signs, so the direction plays no part.
    for (const Case& c : std::vector<Case> { { 10, 20, first, second, 1 }, // 500
                                             { 8, 0, first, second, 1 },   // 64: the lower bound holds
                                             { 7, 3, first, second, 0 },   // 58
                                             { 27, 0, first, second, 2 },  // 729: past band 1
                                             { 27, 0, first, secondOff, 0 },
                                             { 10, 20, firstOff, second, 0 },
                                             { 62, 0, first, second, 0 },
                                             { -85, -85, first, second, 0 } }) {
        EXPECT_EQ(InputViewer::AngleBandOf(c.x, c.y, c.a, c.b), c.band) << c.x << "," << c.y;
    }
    // The blanks after the numbers belong to the text, the one at the very end included.
    EXPECT_EQ(InputViewer::AngleText(10, -5), "X: 10   Y: -5 ");
}

TEST_F(InputViewerTest, RegistersTheLayerPicturesOnceThePressedLayersFirst) {
    Pad(0, 0, 0);
    // Several frames, so that a registration repeated on every frame would push the count past 37.
    mShell.Steps(3);
    // Fatal on a mismatch, because the fixed positions below would otherwise read past the end.
    // The count is the background at 0, eighteen pressed layers at 1 to 18 and eighteen outlines
    // at 19 to 36.
    ASSERT_EQ(mGui->loads.size(), 37u);
    EXPECT_EQ(mGui->loads.front(), std::make_pair(std::string("Input-Viewer-Background"),
                                                  std::string("textures/buttons/InputViewerBackground.png")));
    EXPECT_EQ(mGui->loads[18].first, "Right-Stick");
    EXPECT_EQ(mGui->loads[19].first, "A-Btn Outline");
    EXPECT_EQ(mGui->loads.back().first, "Right-Stick Outline");
    for (const auto& [name, path] : mGui->loads) {
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix and nothing further along the path.
        EXPECT_EQ(path.rfind("textures/buttons/", 0), 0u) << path;
    }
}

TEST_F(InputViewerTest, AMissingPictureIsLoggedOnceAndItsLayerDrawsNothing) {
    qztest::LogCapture log;
    // Has to be set before the first frame: the pictures are loaded while the shell steps, not
    // while the fixture is set up.
    mGui->missing = { "textures/buttons/ABtnOutline.png", "textures/buttons/Mod2.png" };
    Pad(0, 0, 0);
    // Four frames with the pictures still absent: a warning written per frame would be counted
    // four times, not once.
    mShell.Steps(4);
    for (const char* path : { "textures/buttons/ABtnOutline.png", "textures/buttons/Mod2.png" }) {
        EXPECT_EQ(log.Count(spdlog::level::warn, std::string("Input viewer: no picture ") + path +
                                                     " in the archives; its layer is not drawn"),
                  1u)
            << log.Text();
    }
    // The total of two rules out a warning about any other picture. "Mod2.png" is among the two
    // although the modifiers are hidden by default, so loading does not depend on which layers are
    // shown.
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Input viewer: no picture"), 2u) << log.Text();
    EXPECT_FALSE(Drawn("A-Btn Outline"));
    // A neighbour whose picture is present still draws, which shows that the window itself was up
    // and only the one layer is left out.
    EXPECT_TRUE(Drawn("B-Btn Outline"));
}

TEST_F(InputViewerTest, DrawsNoWindowUntilTheDeckHasWrittenThePads) {
    mShell.Steps(2);
    ImGuiWindow* window = ImGui::FindWindowByName("Input Viewer");
    // Either outcome will do: the lookup gives null for a window that was never begun, and an
    // inactive window for one that was begun but not in this frame.
    EXPECT_TRUE(window == nullptr || !window->Active);
    Pad(0, 0, 0);
    mShell.Steps(2);
    EXPECT_TRUE(Drawn("Input-Viewer-Background"));
}

TEST_F(InputViewerTest, DefaultsShowTheButtonOutlinesAndTheStickButHideTheDpadAndTheRightStick) {
    Pad(0, 0, 0);
    mShell.Steps(2);
    for (const char* shown : { "Input-Viewer-Background", "A-Btn Outline", "B-Btn Outline", "Start-Btn Outline",
                               "C-Up Outline", "Z-Btn Outline", "Analog-Stick Outline", "Analog-Stick" }) {
        EXPECT_TRUE(Drawn(shown)) << shown;
    }
    for (const char* hidden :
         { "A-Btn", "Dpad-Up Outline", "Dpad-Left", "Right-Stick", "Right-Stick Outline", "Modifier-1 Outline" }) {
        EXPECT_FALSE(Drawn(hidden)) << hidden;
    }
}

TEST_F(InputViewerTest, APressLightsTheALayerInPlaceOfItsOutline) {
    Pad(kA, 0, 0);
    mShell.Steps(2);
    EXPECT_TRUE(Drawn("A-Btn"));
    EXPECT_FALSE(Drawn("A-Btn Outline"));
    EXPECT_TRUE(Drawn("B-Btn Outline"));
    // Shown only while pressed: the pressed button draws both, the others nothing.
    CVarSetInteger("gInputViewer.ButtonOutlineMode", 2);
    // One frame is enough here: the pads are already written and hold A down, and the new mode is
    // read when the layers are next drawn.
    mShell.Steps(1);
    EXPECT_TRUE(Drawn("A-Btn"));
    EXPECT_TRUE(Drawn("A-Btn Outline"));
    EXPECT_FALSE(Drawn("B-Btn Outline"));
    CVarClear("gInputViewer.ButtonOutlineMode");
}

TEST_F(InputViewerTest, TheStickLayerFollowsTheStickAndTheScale) {
    struct Case {
        int8_t x, y;
        float scale;
        ImVec2 offset;
    };
    // The expected numbers rest on the default movement of 12 pixels, which the test leaves unset:
    // 12 at scale 1 and 24 at scale 2.
    for (const Case& c : std::vector<Case> { { 85, 0, 1.0f, { 12.0f, 0.0f } },
                                             { 0, 85, 1.0f, { 0.0f, -12.0f } },
                                             { 85, 85, 2.0f, { 24.0f, -24.0f } } }) {
        CVarSetFloat("gInputViewer.Scale", c.scale);
        Pad(0, c.x, c.y);
        mShell.Steps(2);
        // The outline stays in place while the stick moves, so the difference of the two corners
        // is the movement alone, wherever the window stands on the screen.
        const auto origin = LayerAt("Analog-Stick Outline");
        const auto stick = LayerAt("Analog-Stick");
        // Both layers must be found before their corners are read, since the checks below
        // dereference the optionals.
        ASSERT_TRUE(origin.has_value() && stick.has_value());
        // The casts make the message print numbers; an int8_t would be streamed as a character.
        EXPECT_FLOAT_EQ(stick->x - origin->x, c.offset.x) << int(c.x) << "," << int(c.y);
        EXPECT_FLOAT_EQ(stick->y - origin->y, c.offset.y) << int(c.x) << "," << int(c.y);
    }
    // While in use only: a centred stick draws neither layer.
    CVarSetInteger("gInputViewer.AnalogStick.VisibilityMode", 1);
    CVarSetInteger("gInputViewer.AnalogStick.OutlineMode", 1);
    Pad(0, 0, 0);
    mShell.Steps(1);
    EXPECT_FALSE(Drawn("Analog-Stick"));
    EXPECT_FALSE(Drawn("Analog-Stick Outline"));
    CVarClear("gInputViewer.Scale");
    CVarClear("gInputViewer.AnalogStick.VisibilityMode");
    CVarClear("gInputViewer.AnalogStick.OutlineMode");
}

// The settings window's contents, drawn where a test puts them.
class OpenSettings : public InputViewer::SettingsWindow {
  public:
    using InputViewer::SettingsWindow::DrawElement;
    using InputViewer::SettingsWindow::SettingsWindow;
};

// The settings' text with every section's header opened, as a click would.
std::string SettingsText(qztest::HeadlessImGui& gui, OpenSettings& settings) {
    return gui.LoggedText([&] {
        for (const char* header :
             { "Buttons", "Analog Stick", "Additional (\"Right\") Stick", "Analog Angle Values" }) {
            // Headers keep their open state in the window's storage under their id. It is set
            // before the draw, in the same window, because the id depends on where it is computed.
            // A label that differs from the drawn header's would open nothing and leave its
            // section out of the text.
            ImGui::GetStateStorage()->SetInt(ImGui::GetID(header), 1);
        }
        settings.DrawElement();
    });
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Goes on behind each match, so overlapping matches are not counted. The part must not be
    // empty: the search would then find the same place again without end.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        count++;
    }
    return count;
}

TEST(InputViewerSettings, EachShownButtonGetsItsOwnModeOnlyWithoutTheSharedMode) {
    qztest::ContextScope context;
    qztest::HeadlessImGui gui;
    OpenSettings settings("gOpenWindows.InputViewerSettings", "Input Viewer Settings");
    // The leading "Outline" is what tells a button's own entry from the shared one, whose text has
    // the same words without it. That is why the shared wording can be found while this one occurs
    // 0 times.
    const std::string perButton = "Outline Shown Only While Not Pressed";
    std::string text = SettingsText(gui, settings);
    EXPECT_NE(text.find("Shown Only While Not Pressed"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, perButton), 0u) << text;
    // Ten buttons are shown by default; the D-pad and the modifiers are not.
    CVarSetInteger("gInputViewer.UseGlobalButtonOutlineMode", 0);
    EXPECT_EQ(Occurrences(SettingsText(gui, settings), perButton), 10u);
    CVarSetInteger("gInputViewer.Dpad", 1);
    CVarSetInteger("gInputViewer.DpadOutlineMode", 3);
    text = SettingsText(gui, settings);
    // The D-pad has one mode for all its directions. Set to 3 it adds a single "Always Hidden"
    // entry and leaves the ten of the other buttons as they were.
    EXPECT_EQ(Occurrences(text, perButton), 10u);
    EXPECT_EQ(Occurrences(text, "Outline Always Hidden"), 1u);
    // The stick-value colours show only with the values.
    EXPECT_EQ(text.find("Highlight ESS Position"), std::string::npos);
    CVarSetInteger("gInputViewer.AnalogAngles.Enabled", 1);
    EXPECT_NE(SettingsText(gui, settings).find("Highlight ESS Position"), std::string::npos);
}

// The scale slider names itself once, and its value is a number of two decimals.
TEST(InputViewerSettings, TheScaleSliderShowsItsLabelOnceAndItsValueAsANumber) {
    qztest::ContextScope context;
    qztest::HeadlessImGui gui;
    OpenSettings settings("gOpenWindows.InputViewerSettings", "Input Viewer Settings");
    CVarSetFloat("gInputViewer.Scale", 1.25f);
    const std::string text = SettingsText(gui, settings);
    EXPECT_EQ(Occurrences(text, "Input Viewer Scale"), 1u) << text;
    // The slider's line: its label, its buttons and its value, up to the next entry.
    const size_t start = text.find("Input Viewer Scale");
    // Cut off at the next entry, because other sliders do carry a percent sign in their values and
    // would fail the check on this one.
    const std::string slider = text.substr(start, text.find("Enable Dragging") - start);
    EXPECT_EQ(slider.find('%'), std::string::npos) << slider;
    EXPECT_NE(slider.find("1.25"), std::string::npos) << slider;
    // Needed beside the check for "1.25", which a value written with six decimals would also
    // satisfy, being its beginning.
    EXPECT_EQ(slider.find("1.250000"), std::string::npos) << slider;
    CVarClear("gInputViewer.Scale");
}

// No name shows a value's placeholder: the sliders' values carry their units. A name's
// words wrap at its blanks in a narrow column, none joined by a slash.
TEST(InputViewerSettings, TheNamesHoldNoPlaceholderNorSlashedWordsAndTheValuesTheirUnits) {
    qztest::ContextScope context;
    qztest::HeadlessImGui gui;
    OpenSettings settings("gOpenWindows.InputViewerSettings", "Input Viewer Settings");
    CVarSetInteger("gInputViewer.AnalogAngles.Enabled", 1);
    const std::string text = SettingsText(gui, settings);
    // These are pieces of format strings, not of finished values: "100%" passes, since a lone
    // percent sign at the end of a number matches none of the three.
    for (const char* placeholder : { "%d", "%.", "%%" }) {
        EXPECT_EQ(text.find(placeholder), std::string::npos) << placeholder << " in " << text;
    }
    for (const char* shown : { "Analog Stick Movement", "12px", "Right Stick Movement", "7px", "Angle Text Scale",
                               "100%", "Angle Text Offset", "0px", "Analog Stick Outline and Background Visibility",
                               "Right Stick Outline and Background Visibility" }) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    }
    CVarClear("gInputViewer.AnalogAngles.Enabled");
}

} // namespace

} // namespace input_viewer_test
