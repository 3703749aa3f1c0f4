// The controller mapping editor drawn by the headless GUI over the console deck: what
// its popups capture becomes the deck's mappings, which the game then receives; the
// game gets no pad input while a popup is open; the stick options, "Clear All", the
// device list, a mapping's buttons kept inside a narrow column at a large scale, and
// port 1's ignored gamepads in the configuration.
#include "InputEditorFixture.h"

#include "port/UI/UIWidgets.h"

#include "support/LogCapture.h"
#include "support/VirtualGamepad.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "libquillon/qln/ControlDeck.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace input_editor_test {

namespace {

using qztest::InputEditorTest;

// One controller read as the game makes it: the records cleared first.
std::array<PadRawInput, 4> ReadPads(Corran::ControlDeck& deck) {
    std::array<PadRawInput, 4> pads {};
    std::memset(pads.data(), 0, sizeof(PadRawInput) * pads.size());
    deck.WriteToPad(pads.data());
    return pads;
}

TEST_F(InputEditorTest, AGamepadButtonPressedInTheCapturePopupDrivesTheGamesButton) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    OpenEditor();
    const auto button = ControllerOf(0)->GetButton(QLN::A);
    // Counted before the capture because the defaults may already map this button; the test looks
    // for one more, not for a fixed number.
    const size_t before = button->GetAllButtonMappings().size();

    ASSERT_TRUE(ClickInTab(0, { "###addButtonMappingButton0-32768" }));
    mShell.Step();
    EXPECT_TRUE(Shows("Press any button,\nmove any axis,\nor press any key\nto add mapping")) << FrameText();
    EXPECT_TRUE(Deck()->IsBlockingGameInput()) << "no pad input reaches the game while the popup is open";
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
    // The gamepad's button is held, but no frame has run since, so the popup has not captured it
    // yet and the game must still read nothing.
    EXPECT_EQ(ReadPads(*Deck())[0].buttons, 0);

    mShell.Step();
    ASSERT_EQ(button->GetAllButtonMappings().size(), before + 1) << "the press became a mapping of port 1";
    mShell.Step();
    EXPECT_FALSE(Shows("to add mapping")) << "the popup closed";
    // At the settled 60 frames a second this is 20, so the count below has to end between 19 and
    // 21. The assertion stops the test if the rate is too low for a tolerance of one frame to mean
    // much.
    const int third = static_cast<int>(ImGui::GetIO().Framerate / 3.0f);
    ASSERT_GT(third, 10);
    // Starts at 1 for the frame already run after the capture. The limit of 200 ends the loop if
    // the block is never lifted, and the comparison then fails.
    int blockedFrames = 1;
    while (Deck()->IsBlockingGameInput() && blockedFrames < 200) {
        mShell.Step();
        blockedFrames++;
    }
    EXPECT_NEAR(blockedFrames, third, 1) << "the block lasts a third of a second after the popup";
    // The button has been held since the capture, so the new mapping must show as soon as the
    // block is gone. The mask leaves other buttons out of the check.
    EXPECT_EQ(ReadPads(*Deck())[0].buttons & QLN::A, QLN::A);
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_LEFTSTICK, false);
    EXPECT_EQ(ReadPads(*Deck())[0].buttons & QLN::A, 0);
}

TEST_F(InputEditorTest, ClearAllAsksForThePortAndClearsOnlyWhenConfirmed) {
    // Ports count from 0 in the deck and from 1 on the screen, so index 1 is the "port 2" of the
    // popup's text. It is given mappings here so that there is something to clear.
    ControllerOf(1)->AddDefaultMappings(Corran::PhysicalDeviceType::Keyboard);
    const auto mappingsOfPort2 = [&] { return ControllerOf(1)->GetButton(QLN::B)->GetAllButtonMappings().size(); };
    ASSERT_GT(mappingsOfPort2(), 0u);
    OpenEditor();
    // The tab is brought to the front first, because the items of a tab that is not selected are
    // not drawn and ClickInTab would find nothing.
    ASSERT_TRUE(ClickItem(
        kWindow, { std::string(kWindow), std::string("##ControllerConfigPortTabs"), std::string("###port1") }));
    ASSERT_TRUE(ClickInTab(1, { "Clear All" }));
    mShell.Step();
    EXPECT_TRUE(Shows("This will clear all mappings for port 2.\n\nContinue?")) << FrameText();
    // The popup is a window of its own, so its buttons hash from its title and not from the
    // editor's name and tab as the items above do.
    ASSERT_TRUE(ClickItem("Clear All##clearAllPopup", { std::string("Clear All##clearAllPopup"), "Cancel" }));
    EXPECT_GT(mappingsOfPort2(), 0u);

    ASSERT_TRUE(ClickInTab(1, { "Clear All" }));
    ASSERT_TRUE(ClickItem("Clear All##clearAllPopup", { std::string("Clear All##clearAllPopup"), "Clear All" }));
    EXPECT_EQ(mappingsOfPort2(), 0u);
    EXPECT_GT(ControllerOf(0)->GetButton(QLN::B)->GetAllButtonMappings().size(), 0u) << "port 1 keeps its own";
}

TEST_F(InputEditorTest, AStickOptionStepsFromItsDefaultAndItsResetShowsOnlyWhileItDiffers) {
    OpenEditor();
    const auto stick = ControllerOf(0)->GetLeftStick();
    EXPECT_EQ(stick->GetSensitivityPercentage(), 100);
    EXPECT_EQ(stick->GetDeadzonePercentage(), 20);
    EXPECT_EQ(stick->GetNotchSnapAngle(), 0);
    // The first label is the tree node around the options; its id seeds the ids of what is inside,
    // so leaving it out of the path would make the lookup fail.
    const std::vector<qztest::IdPart> reset = { "Analog Stick Options##0", "Reset to Default###resetStickDeadzone0" };
    // A false answer means that Locate found no such item in the frame, which is how the test sees
    // that the button is hidden.
    EXPECT_FALSE(ClickInTab(0, reset)) << "no reset at the default";

    // One step takes the deadzone from 20 to 21, which is enough to bring the reset out; clicking
    // that returns it to 20 and hides the button again.
    ASSERT_TRUE(ClickInTab(0, { "Analog Stick Options##0", "+##Deadzone0" }));
    EXPECT_EQ(stick->GetDeadzonePercentage(), 21);
    ASSERT_TRUE(ClickInTab(0, reset));
    EXPECT_EQ(stick->GetDeadzonePercentage(), 20);
    EXPECT_FALSE(ClickInTab(0, reset));
}

TEST_F(InputEditorTest, MappingButtonsThatDoNotFitContinueUnderTheFirstOne) {
    OpenEditor();
    // With fewer than two mappings the row might fit even the narrow window, and the add button
    // would have no reason to move.
    ASSERT_GE(ControllerOf(0)->GetButton(QLN::A)->GetAllButtonMappings().size(), 2u);
    const ImGuiID add = Id({ std::string(kWindow), std::string("##ControllerConfigPortTabs"), std::string("###port0"),
                             std::string("###addButtonMappingButton0-32768") });
    ImGuiWindow* window = ImGui::FindWindowByName(kWindow);
    const ImRect wide = Locate(kWindow, add);
    // 86 pixels from the window's left edge is where the first mapping button starts. The add
    // button stands to the right of that while the row fits, and exactly there once it has moved
    // to a new line.
    EXPECT_GT(wide.Min.x, window->Pos.x + 86.0f) << "beside the mappings while they fit";

    ImGui::SetWindowSize(kWindow, ImVec2(150.0f, 2300.0f));
    mShell.Step();
    const ImRect narrow = Locate(kWindow, add);
    EXPECT_FLOAT_EQ(narrow.Min.x, window->Pos.x + 86.0f) << "aligned with the first mapping button";
    EXPECT_GT(narrow.Min.y, wide.Min.y);
}

// The box of the editor's child window whose name holds the label; empty when none.
ImRect ChildBox(const char* window, const char* label) {
    const ImGuiWindow* editor = ImGui::FindWindowByName(window);
    for (ImGuiWindow* child : ImGui::GetCurrentContext()->Windows) {
        // The GUI keeps child windows in its list after they stop being drawn, hence the check for
        // an active one. It builds a child's name from the parent's name, the label and an id, so
        // the label is searched for inside the name.
        if (child->ParentWindow == editor && child->Active && std::strstr(child->Name, label) != nullptr) {
            return child->Rect();
        }
    }
    return {};
}

class NarrowEditorTest : public InputEditorTest {
  protected:
    // The editor that wide, drawn once; answers where its column ends.
    float ColumnOf(float width) {
        // The clip rectangle is worked out when the window is next drawn, so the frame has to come
        // between the resize and the read. The answer is a screen coordinate, like the boxes from
        // Locate, and the two compare directly.
        ImGui::SetWindowSize(kWindow, ImVec2(width, 2300.0f));
        mShell.Step();
        return ImGui::FindWindowByName(kWindow)->InnerClipRect.Max.x;
    }
};

TEST_F(InputEditorTest, AMappingsGlyphButtonsGoOnBelowItWhereTheColumnCannotHoldThemBeside) {
    OpenEditor();
    UseTheLargestMenuScale();
    const auto button = [&](const std::string& label) {
        return Locate(kWindow, Id({ std::string(kWindow), std::string("##ControllerConfigPortTabs"),
                                    std::string("###port0"), label }));
    };
    // About as wide as the menu's column of the page at 640 by 480, and narrower.
    for (const float width : { 300.0f, 270.0f }) {
        ImGui::SetWindowSize(kWindow, ImVec2(width, 2300.0f));
        mShell.Step();
        const float columnEnd = ImGui::FindWindowByName(kWindow)->InnerClipRect.Max.x;
        // Counts the mappings that have a threshold button, so that the checks on that button
        // can't pass merely because no mapping reached them.
        int axisMappings = 0;
        for (const auto& [bitmask, controllerButton] : ControllerOf(0)->GetAllButtons()) {
            // Looking up a button runs frames while these mappings are being walked. Nothing is
            // clicked, so none is added or removed meanwhile.
            for (const auto& [id, mapping] : controllerButton->GetAllButtonMappings()) {
                const ImRect edit = button("###editButtonMappingButton" + id);
                const std::string name = mapping->GetPhysicalInputName();
                // The name may wrap between words but not within one. With a longest word of 200
                // pixels and a padding of 8 on each side, the button has to be at least 215.5
                // wide; the half pixel allows for rounding.
                EXPECT_GE(edit.GetWidth() + 0.5f,
                          UIWidgets::LongestWordWidth(name.c_str()) + 2.0f * ImGui::GetStyle().FramePadding.x)
                    << name << " at " << width << ": its button holds each word of its name";
                const ImRect remove = button("###removeButtonMappingButton" + id);
                // An item that was not drawn has an empty box whose right edge is 0, which would
                // pass the comparison with the column's end, so the area is checked first.
                ASSERT_GT(remove.GetArea(), 0.0f) << id;
                EXPECT_LE(remove.Max.x, columnEnd + 0.5f) << name << " at " << width;
                if (dynamic_cast<Corran::SDLAxisDirectionToButtonMapping*>(mapping.get()) != nullptr) {
                    axisMappings++;
                    const ImRect threshold = button("###editAxisThresholdButton" + id);
                    ASSERT_GT(threshold.GetArea(), 0.0f) << id;
                    EXPECT_LE(threshold.Max.x, columnEnd + 0.5f) << name << " at " << width;
                }
            }
        }
        EXPECT_GT(axisMappings, 0) << "the defaults map some buttons to an axis";
    }
}

TEST_F(NarrowEditorTest, TheStickPreviewShrinksToTheColumnDownToHalfItsSizeAndItsLinesGoBelowIt) {
    OpenEditor();
    UseTheLargestMenuScale();
    // 96 * 40 / 13 is about 295.4 pixels, and half of it about 147.7. The last width, 140, is
    // below that half, so it leads to the case where the preview no longer fits.
    const float full = AtTheLargestScale(96.0f);
    const auto stick = ControllerOf(0)->GetLeftStick();
    // Wide enough for the lines beside the preview, about the menu's column at 640 by
    // 480, narrower, and narrower than half the preview.
    for (const float width : { 1280.0f, 300.0f, 240.0f, 140.0f }) {
        const float columnEnd = ColumnOf(width);
        const ImRect preview = ChildBox(kWindow, "##AnalogPreview0");
        ASSERT_GT(preview.GetArea(), 0.0f) << width;
        // The cases go by the room measured from the preview's left edge, not by the window's
        // width, since padding and indent take part of it.
        const float room = columnEnd - preview.Min.x;
        if (room >= full) {
            EXPECT_NEAR(preview.GetWidth(), full, 1.0f) << "as large as drawn where the column holds it";
        } else if (room >= full / 2.0f) {
            // With a room of 220 pixels, for instance, the preview may take anything from about
            // 147 up to 220.
            EXPECT_LE(preview.Max.x, columnEnd + 0.5f) << width;
            EXPECT_GE(preview.GetWidth(), full / 2.0f - 1.0f) << width;
        } else {
            EXPECT_NEAR(preview.GetWidth(), full / 2.0f, 1.0f) << "never smaller than half at " << width;
        }
        for (const Corran::Direction direction : { Corran::UP, Corran::DOWN, Corran::LEFT, Corran::RIGHT }) {
            const ImRect add = InTab({ "###addStickDirectionMappingButton0-0-" + std::to_string(direction) });
            ASSERT_GT(add.GetArea(), 0.0f) << direction;
            EXPECT_LE(add.Max.x, columnEnd + 0.5f) << direction << " at " << width;
            if (width == 1280.0f) {
                EXPECT_GT(add.Min.x, preview.Max.x) << "beside the preview where the column holds the lines";
            } else {
                EXPECT_GT(add.Min.y, preview.Max.y) << "below the preview at " << width;
            }
            for (const auto& [id, mapping] : stick->GetAllAxisDirectionMappingsByDirection(direction)) {
                const ImRect remove = InTab({ "###removeStickDirectionMappingButton" + id });
                ASSERT_GT(remove.GetArea(), 0.0f) << id;
                EXPECT_LE(remove.Max.x, columnEnd + 0.5f) << id << " at " << width;
            }
        }
        // Here the preview, held at half its size, is wider than its column, so its coordinates
        // are not expected to be whole.
        if (width < 200.0f) {
            continue;
        }
        // The coordinates are drawn whole, the preview scrolled into view.
        ImGuiWindow* window = ImGui::FindWindowByName(kWindow);
        // Brings the preview to 100 pixels below the window's top. With no scroll yet, the window
        // at 60 and the preview at 1500, the target is 1500 - 60 - 100 = 1340. The scroll takes
        // effect in the frame that follows.
        ImGui::SetScrollY(window, window->Scroll.y + preview.Min.y - window->Pos.y - 100.0f);
        mShell.Step();
        // Shows drops blanks and line breaks, so the two forms differ by the comma alone:
        // "X:0,Y:0" on one line, or "X:0Y:0" when the coordinates are split over two.
        EXPECT_TRUE(Shows("X:  0, Y:  0") || Shows("X:  0\nY:  0")) << width << ": " << FrameText();
        // Back to the top, so that the next width is measured from the same position.
        ImGui::SetScrollY(window, 0.0f);
        mShell.Step();
    }
}

TEST_F(NarrowEditorTest, ClearAllAndSetDefaultsKeepToANarrowColumn) {
    OpenEditor();
    UseTheLargestMenuScale();
    for (const float width : { 1280.0f, 300.0f, 200.0f }) {
        const float columnEnd = ColumnOf(width);
        const ImRect clear = InTab({ "Clear All" });
        const ImRect defaults = InTab({ "Set Defaults##0" });
        ASSERT_GT(clear.GetArea(), 0.0f) << width;
        ASSERT_GT(defaults.GetArea(), 0.0f) << width;
        EXPECT_LE(clear.Max.x, columnEnd + 0.5f) << width;
        EXPECT_LE(defaults.Max.x, columnEnd + 0.5f) << width;
        // In the narrower windows the two may stand beside or below each other; the test asks only
        // that neither passes the column's end.
        if (width == 1280.0f) {
            EXPECT_FLOAT_EQ(defaults.Min.y, clear.Min.y) << "side by side where the column holds both";
        }
    }
}

TEST_F(NarrowEditorTest, ARumbleDevicesButtonsAndItsAddButtonKeepToANarrowColumn) {
    OpenEditor();
    UseTheLargestMenuScale();
    // The labels below are built from this mapping's id, "P0", so without it none of the device's
    // items would be found.
    ASSERT_EQ(ControllerOf(0)->GetRumble()->GetAllRumbleMappings().count("P0"), 1u);
    // The sections above it closed, so that it stands in the shell's screen.
    for (const char* header : { "Buttons", "D-Pad", "Analog Stick", "Rumble" }) {
        ASSERT_TRUE(ClickInTab(0, { header })) << header;
    }
    // Raising the intensity once takes it off its default, which brings out its reset button. It
    // stays raised, so the button is there to measure at both widths.
    ASSERT_TRUE(ClickInTab(0, { "###RumbleP0", "+##Small Motor IntensityP0" })) << "a reset to show";
    // About as wide as the menu's column of the page at 640 by 480, and narrower.
    for (const float width : { 300.0f, 270.0f }) {
        const float columnEnd = ColumnOf(width);
        for (const std::vector<qztest::IdPart>& path : std::vector<std::vector<qztest::IdPart>> {
                 { "###removeRumbleMappingP0" },
                 { "###rumbleTestButtonP0" },
                 { "###addRumbleMapping0" },
                 { "###RumbleP0", "+##Small Motor IntensityP0" },
                 { "###RumbleP0", "Reset to Default###resetHighFrequencyIntensityP0" } }) {
            const ImRect box = InTab(path);
            ASSERT_GT(box.GetArea(), 0.0f) << std::get<std::string>(path.back());
            EXPECT_LE(box.Max.x, columnEnd + 0.5f) << std::get<std::string>(path.back()) << " at " << width;
        }
        // The text comes from the last frame of the lookups above, so it belongs to this width. A
        // label wrapped over several lines passes as well, since line breaks are not compared.
        EXPECT_TRUE(Shows("Add rumble device")) << FrameText();
    }
}

TEST_F(InputEditorTest, UntickingAGamepadMakesThePortIgnoreIt) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    OpenEditor();
    const auto devices = Deck()->GetConnectedPhysicalDeviceManager();
    // The id after "###" stays the same whatever the box's visible text is, so one label serves
    // for both clicks: the first unticks the gamepad and the second ticks it again.
    const std::string tick = "###instanceId_" + std::to_string(gamepad.InstanceId());
    ASSERT_FALSE(devices->PortIsIgnoringInstanceId(0, gamepad.InstanceId()));
    ASSERT_TRUE(ClickInTab(0, { tick }));
    EXPECT_TRUE(devices->PortIsIgnoringInstanceId(0, gamepad.InstanceId()));
    ASSERT_TRUE(ClickInTab(0, { tick }));
    EXPECT_FALSE(devices->PortIsIgnoringInstanceId(0, gamepad.InstanceId()));
}

// Follows the ignored gamepads between the configuration and the deck. The editor reads the
// setting when it is opened and writes it when destroyed, so a test calls WriteSetting before
// OpenEditor and Stored after CloseEditor.
class IgnoredControllersTest : public InputEditorTest {
  protected:
    void WriteSetting(const nlohmann::json& value) {
        mShell.Context().Config()->SetBlock("CVars", { { "gSettings", { { "IgnoredControllers", value } } } });
    }

    nlohmann::json Stored() {
        const nlohmann::json root = mShell.Context().Config()->GetJsonRoot();
        // A missing key gives null, which is how a test tells a removed setting from an empty
        // list. The two outer keys have to exist, as indexing a constant object does not create
        // them.
        return root["CVars"]["gSettings"].value("IgnoredControllers", nlohmann::json());
    }

    std::shared_ptr<Corran::ConnectedPhysicalDeviceManager> Devices() {
        return Deck()->GetConnectedPhysicalDeviceManager();
    }

    // Lets the GUI drop the editor, whose destructor writes the setting.
    void CloseEditor() {
        // The GUI and the fixture each hold a reference to the editor, so its destructor runs only
        // after both have let go.
        mShell.Gui().ClearGuiWindows();
        mEditor.reset();
    }
};

TEST_F(IgnoredControllersTest, Port1IgnoresTheStoredIdsAndSkipsWhatIsNotAnId) {
    // The list mixes two usable ids with a string and a fraction. Both of those are passed over,
    // yet one warning covers them, and the ids before and after them still count.
    WriteSetting({ 7, "x", 9, 1.5 });
    // The capture has to be in place before OpenEditor, because the setting is read, and the
    // warning logged, while the editor starts.
    qztest::LogCapture log;
    OpenEditor();
    EXPECT_EQ(Devices()->GetIgnoredInstanceIdsForPort(0), (std::unordered_set<int32_t> { 7, 9 }));
    EXPECT_TRUE(Devices()->GetIgnoredInstanceIdsForPort(1).empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "[InputEditor]"), 1u) << log.Text();
}

TEST_F(IgnoredControllersTest, AValueThatIsNotAListIsIgnoredWithOneWarning) {
    // The text would read as a number, but it is not in a list, so no id is taken from it.
    WriteSetting("7");
    qztest::LogCapture log;
    OpenEditor();
    EXPECT_TRUE(Devices()->GetIgnoredInstanceIdsForPort(0).empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "IgnoredControllers is not an array"), 1u) << log.Text();
}

TEST_F(IgnoredControllersTest, OnlyPort1sListIsWrittenAndAnEmptyOneRemovesTheKey) {
    WriteSetting({ 3 });
    OpenEditor();
    Devices()->IgnoreGamepadForPort(0, 11);
    Devices()->IgnoreGamepadForPort(1, 12);
    CloseEditor();
    nlohmann::json stored = Stored();
    ASSERT_TRUE(stored.is_array()) << stored.dump();
    // Compared as sets because the deck keeps the ids unordered and their order in the stored
    // array is not fixed. The 3 was read at opening and the 11 added since; port 2's 12 must be
    // absent.
    EXPECT_EQ(std::set<int>(stored.begin(), stored.end()), (std::set<int> { 3, 11 }));

    Devices()->UnignoreGamepadForPort(0, 3);
    Devices()->UnignoreGamepadForPort(0, 11);
    OpenEditor();
    // Opening read 3 and 11 back from the configuration, so removing them before was not enough.
    // They are removed again while the editor is open, and closing it then finds an empty list.
    Devices()->UnignoreGamepadForPort(0, 3);
    Devices()->UnignoreGamepadForPort(0, 11);
    CloseEditor();
    EXPECT_TRUE(Stored().is_null()) << Stored().dump();
}

} // namespace

} // namespace input_editor_test
