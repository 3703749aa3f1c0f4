// A controller button: its id list in the configuration, reloading, defaults, events
// and raw presses.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"
#include "libquillon/qln/ConsoleButtons.h"

#include <imgui.h>

namespace button_test {

namespace {

using namespace Corran;

// Port index 0 appears as Port1 in keys but as P0 in mapping ids. 32768 is the bitmask of A.
constexpr const char* kIdsOfA = "gSettings.Controllers.Port1.Buttons.32768ButtonMappingIds";

class ButtonTest : public qztest::ControllerTest {
  protected:
    // Starting from zero shows only the bits this button sets.
    uint16_t Pad(ControllerButton& button) {
        uint16_t buttons = 0;
        button.UpdatePad(buttons);
        return buttons;
    }

    // Scancodes are given in hex here but appear in decimal in the ids: 0x2D becomes KB45 and 0x15
    // becomes KB21.
    std::shared_ptr<KeyboardKeyToButtonMapping> Key(int32_t scancode, uint16_t bitmask = QLN::A) {
        return std::make_shared<KeyboardKeyToButtonMapping>(0, bitmask, scancode);
    }

    ControllerButton mButton { 0, QLN::A };
};

// An empty table deletes the key rather than storing an empty string, so a later read falls back
// to the caller's default.
TEST_F(ButtonTest, SavingNoIdsRemovesTheKey) {
    CVars()->SetString(kIdsOfA, "stale,");
    mButton.SaveButtonMappingIdsToConfig();
    EXPECT_FALSE(ConfigHas(kIdsOfA));
    EXPECT_STREQ(CVars()->GetString(kIdsOfA, "none"), "none");
}

TEST_F(ButtonTest, IdsAreSavedWithAFinalCommaAndReloadedSkippingEmptyPieces) {
    auto x = Key(0x2D);
    auto y = Key(0x15);
    // Reloading builds mappings from their saved records, so both records must exist before the
    // list names them. The second mapping is never added to the button by hand.
    x->SaveToConfig();
    y->SaveToConfig();
    mButton.AddButtonMapping(x);
    mButton.SaveButtonMappingIdsToConfig();
    EXPECT_STREQ(CVars()->GetString(kIdsOfA, ""), "P0-B32768-KB45,");

    CVars()->SetString(kIdsOfA, "P0-B32768-KB45,,P0-B32768-KB21,");
    mButton.ReloadAllMappingsFromConfig();
    // The list has an empty piece between its two commas. It gives no mapping, and the first
    // mapping, already in the table, is not doubled: two remain.
    EXPECT_EQ(mButton.GetAllButtonMappings().size(), 2u);
    EXPECT_NE(mButton.GetButtonMappingById("P0-B32768-KB21"), nullptr);
    EXPECT_STREQ(CVars()->GetString(kIdsOfA, ""), "P0-B32768-KB45,,P0-B32768-KB21,") << "reloading writes nothing";
}

// Only the first id has a record behind it, so one mapping results from a list of two.
TEST_F(ButtonTest, AnIdWhoseRecordGivesNoMappingIsDroppedAtReload) {
    CVars()->SetString(kIdsOfA, "P0-B32768-KB45,missing,");
    Key(0x2D)->SaveToConfig();
    mButton.ReloadAllMappingsFromConfig();
    EXPECT_EQ(mButton.GetAllButtonMappings().size(), 1u);
}

TEST_F(ButtonTest, TwoMappingsOfOneKeyLetOnlyTheFirstSeeTheEvent) {
    // The same key for two bitmasks gives two ids in one button's table.
    auto first = Key(0x2D, QLN::A);
    auto second = Key(0x2D, QLN::B);
    mButton.AddButtonMapping(first);
    mButton.AddButtonMapping(second);
    EXPECT_TRUE(mButton.ProcessKeyboardEvent(KEY_DOWN, 0x2D));
    // Which mapping comes first depends on the order of the table, so either bit is accepted, but
    // both together would fail.
    const uint16_t pad = Pad(mButton);
    EXPECT_TRUE(pad == QLN::A || pad == QLN::B) << pad;
}

TEST_F(ButtonTest, AnAllKeysUpReleasesEveryKeyboardMapping) {
    mButton.AddButtonMapping(Key(0x2D));
    mButton.AddButtonMapping(Key(0x15));
    mButton.ProcessKeyboardEvent(KEY_DOWN, 0x2D);
    mButton.ProcessKeyboardEvent(KEY_DOWN, 0x15);
    ASSERT_EQ(Pad(mButton), QLN::A);
    // One event releases both keys; 0x15 never gets a KEY_UP of its own. The late KEY_UP for 0x2D
    // that follows must leave the pad at zero.
    EXPECT_TRUE(mButton.ProcessKeyboardEvent(ALL_KEYS_UP, 0));
    mButton.ProcessKeyboardEvent(KEY_UP, 0x2D);
    EXPECT_EQ(Pad(mButton), 0) << "neither key may stay stuck";
}

TEST_F(ButtonTest, MouseButtonEventsSkipWheelMappings) {
    qztest::GuiLayout gui;
    gui.Frames(qztest::GuiLayout::kGameX, qztest::GuiLayout::kWindowY);
    mButton.AddButtonMapping(std::make_shared<MouseWheelToButtonMapping>(0, QLN::A, QLN_WHEEL_UP));
    // With only a wheel mapping in the table nobody takes the click, so the result is false. It
    // turns true once a mouse button mapping is added.
    EXPECT_FALSE(mButton.ProcessMouseButtonEvent(true, MOUSE_BTN_LEFT));
    mButton.AddButtonMapping(std::make_shared<MouseButtonToButtonMapping>(0, QLN::A, MOUSE_BTN_LEFT));
    EXPECT_TRUE(mButton.ProcessMouseButtonEvent(true, MOUSE_BTN_LEFT));
    EXPECT_EQ(Pad(mButton), QLN::A);
}

TEST_F(ButtonTest, MouseDefaultsOnlyRewriteTheExistingRecordsAndList) {
    auto x = Key(0x2D);
    mButton.AddButtonMapping(x);
    // There are no mouse defaults for a button, so the table keeps its one key. Neither the record
    // nor the list was saved before, so finding both afterwards shows that this call writes them.
    mButton.AddDefaultMappings(PhysicalDeviceType::Mouse);
    EXPECT_EQ(mButton.GetAllButtonMappings().size(), 1u);
    EXPECT_STREQ(CVars()->GetString(kIdsOfA, ""), "P0-B32768-KB45,");
    EXPECT_TRUE(ConfigHas("gSettings.Controllers.ButtonMappings.P0-B32768-KB45.KeyboardScancode"));
}

TEST_F(ButtonTest, ClearingOneMappingLeavesTheOthersAndUnknownIdsChangeNothing) {
    auto x = Key(0x2D);
    auto y = Key(0x15);
    // Records are saved here but the id list is not, so the list checked below was written by
    // ClearButtonMapping itself.
    for (const auto& mapping : { x, y }) {
        mButton.AddButtonMapping(mapping);
        mapping->SaveToConfig();
    }
    mButton.ClearButtonMapping("P0-B32768-KB99");
    EXPECT_EQ(mButton.GetAllButtonMappings().size(), 2u);
    // Clearing removes the mapping from the table, its id from the list and its record from the
    // configuration, leaving the other mapping's record alone.
    mButton.ClearButtonMapping(x->GetButtonMappingId());
    EXPECT_STREQ(CVars()->GetString(kIdsOfA, ""), "P0-B32768-KB21,");
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.ButtonMappings.P0-B32768-KB45.KeyboardScancode"));
    EXPECT_TRUE(ConfigHas("gSettings.Controllers.ButtonMappings.P0-B32768-KB21.KeyboardScancode"));
}

TEST_F(ButtonTest, ClearingByDeviceTypeKeepsOtherDevices) {
    qztest::VirtualGamepad gamepad;
    mButton.AddButtonMapping(Key(0x2D));
    mButton.AddButtonMapping(std::make_shared<SDLButtonToButtonMapping>(0, QLN::A, SDL_CONTROLLER_BUTTON_A));
    mButton.ClearAllButtonMappingsForDeviceType(PhysicalDeviceType::Keyboard);
    EXPECT_STREQ(CVars()->GetString(kIdsOfA, ""), "P0-B32768-SDLB0,");
    // With the last mapping gone the list key disappears too, as when saving an empty table.
    mButton.ClearAllButtonMappings();
    EXPECT_FALSE(ConfigHas(kIdsOfA));
}

TEST_F(ButtonTest, AKeyCapturedInTheSameFrameAsAGamepadPressGivesAKeyboardMapping) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    ControllerButton button(0, QLN::B);
    // The first call only starts listening: nothing is held yet.
    EXPECT_FALSE(button.AddOrEditButtonMappingFromRawPress(QLN::B, ""));
    // The button has no mappings, yet the event counts as taken because the button is listening
    // for a new input.
    EXPECT_TRUE(button.ProcessKeyboardEvent(KEY_DOWN, 0x2E));
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    // Key and gamepad button are both held now. The key wins and only one mapping is made, with
    // 0x2E showing as KB46.
    EXPECT_TRUE(button.AddOrEditButtonMappingFromRawPress(QLN::B, ""));
    EXPECT_EQ(button.GetAllButtonMappings().size(), 1u);
    EXPECT_NE(button.GetButtonMappingById("P0-B16384-KB46"), nullptr);
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port1.HasConfig", 0), 1);
}

TEST_F(ButtonTest, AReleasedKeyIsNoLongerCaptured) {
    EXPECT_FALSE(mButton.AddOrEditButtonMappingFromRawPress(QLN::A, ""));
    mButton.ProcessKeyboardEvent(KEY_DOWN, 0x2D);
    // A captured key counts only while it is held. Released before the next call, it leaves
    // nothing to map, so the button is still without mappings.
    mButton.ProcessKeyboardEvent(KEY_UP, 0x2D);
    EXPECT_FALSE(mButton.AddOrEditButtonMappingFromRawPress(QLN::A, ""));
    EXPECT_TRUE(mButton.GetAllButtonMappings().empty());
}

TEST_F(ButtonTest, ARawPressReplacingAMappingTakesItsPlaceInRecordAndList) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    auto old = Key(0x2D);
    mButton.AddButtonMapping(old);
    old->SaveToConfig();
    mButton.SaveButtonMappingIdsToConfig();

    gamepad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    // Passing the old id turns the capture into a replacement: the new id takes the old one's
    // place in the list, the old record is deleted and the new one is written. SDL numbers the
    // left trigger as axis 4, hence SDLA4.
    EXPECT_TRUE(mButton.AddOrEditButtonMappingFromRawPress(QLN::A, old->GetButtonMappingId()));
    EXPECT_STREQ(CVars()->GetString(kIdsOfA, ""), "P0-B32768-SDLA4-ADP,");
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.ButtonMappings.P0-B32768-KB45.KeyboardScancode"));
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.ButtonMappings.P0-B32768-SDLA4-ADP.SDLControllerAxis", -1),
              4);
}

TEST_F(ButtonTest, AMouseButtonCountsOnlyOverTheEditorsPopupAwayFromItsItems) {
    // The first call only starts listening, so the click that follows is captured.
    mButton.AddOrEditButtonMappingFromRawPress(QLN::A, "");
    EXPECT_TRUE(mButton.ProcessMouseButtonEvent(true, MOUSE_BTN_RIGHT));

    {
        // Over the game picture the click is ignored and the button keeps waiting.
        qztest::GuiLayout game;
        game.Frames(qztest::GuiLayout::kGameX, qztest::GuiLayout::kWindowY);
        EXPECT_FALSE(mButton.AddOrEditButtonMappingFromRawPress(QLN::A, ""));
    }

    ImGuiContext* popupContext = ImGui::CreateContext();
    // CreateContext makes the new context current only when there is none, so it is selected
    // explicitly.
    ImGui::SetCurrentContext(popupContext);
    ImGui::GetIO().DisplaySize = ImVec2(800.0f, 600.0f);
    // Keeps ImGui from writing its settings file.
    ImGui::GetIO().IniFilename = nullptr;
    unsigned char* pixels;
    int width;
    int height;
    // There is no renderer here to build the font atlas, and NewFrame needs it built; asking for
    // the pixels does that.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // ImGui works out what the mouse is over from windows laid out in earlier frames, so one frame
    // would not be enough. The window spans 200 to 500 on both axes, so the cursor at 300, 300 is
    // inside it, below the title bar and over no item.
    for (int frame = 0; frame < 3; frame++) {
        ImGui::GetIO().MousePos = ImVec2(300.0f, 300.0f);
        ImGui::NewFrame();
        if (frame == 0) {
            ImGui::OpenPopup("Press an input");
        }
        ImGui::SetNextWindowPos(ImVec2(200.0f, 200.0f));
        ImGui::SetNextWindowSize(ImVec2(300.0f, 300.0f));
        // EndPopup may be called only when BeginPopupModal returned true.
        if (ImGui::BeginPopupModal("Press an input")) {
            ImGui::EndPopup();
        }
        ImGui::EndFrame();
    }
    // The right click captured earlier is still waiting and is accepted now, without a new mouse
    // event. The right button shows as 2 in the id.
    EXPECT_TRUE(mButton.AddOrEditButtonMappingFromRawPress(QLN::A, ""));
    EXPECT_NE(mButton.GetButtonMappingById("P0-B32768-MOUSE2"), nullptr);
    ImGui::DestroyContext(popupContext);
}

} // namespace

}  // namespace button_test
