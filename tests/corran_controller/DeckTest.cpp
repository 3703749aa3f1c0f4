// The framework deck: pad record, console buttons, game-input blocks and the GUI's
// capture of gamepad, keyboard and mouse input.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "libquillon/bridge/controllerbridge.h"
#include "libquillon/qln/ConsoleButtons.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>

namespace deck_test {

namespace {

using qztest::GuiLayout;

// Pins the pad record's layout and the button bits, then drives the deck through its own methods,
// the exported block functions and the queries that decide whether the GUI or the game gets an
// input. Tests on this fixture have a deck in their context, while plain TEST cases show what
// happens without one. Blocks are kept in the deck by id, and a single held block turns all three
// capture answers to true. GUI state comes from GuiLayout, which has to run its frames with the
// mouse at a chosen point before a query is made.
class DeckTest : public qztest::ControllerTest {};

TEST(PadRecord, LayoutIsTheOneTheGameReads) {
    // Offsets are pinned along with the size, because two swapped fields could leave the total at
    // 20 and still break a reader that goes by position.
    EXPECT_EQ(sizeof(PadRawInput), 20u);
    EXPECT_EQ(offsetof(PadRawInput, buttons), 0u);
    EXPECT_EQ(offsetof(PadRawInput, stick_x), 2u);
    EXPECT_EQ(offsetof(PadRawInput, stick_y), 3u);
    EXPECT_EQ(offsetof(PadRawInput, gyro_x), 8u);
    EXPECT_EQ(offsetof(PadRawInput, gyro_y), 12u);
    EXPECT_EQ(offsetof(PadRawInput, stick2_x), 16u);
    EXPECT_EQ(offsetof(PadRawInput, stick2_y), 17u);
    PadRawInput pads[4];
    // Array elements lie one record apart, so the way from the first to the fourth is 3 * 20 = 60
    // bytes.
    EXPECT_EQ(reinterpret_cast<char*>(&pads[3]) - reinterpret_cast<char*>(&pads[0]), 60);
}

TEST(PadRecord, ConsoleButtonsAreFourteenDistinctBitsLeaving0x40And0x80) {
    const uint16_t buttons[] = { QLN::A,      QLN::B, QLN::Z, QLN::Start, QLN::DUp,   QLN::DDown, QLN::DLeft,
                                 QLN::DRight, QLN::L, QLN::R, QLN::CUp,   QLN::CDown, QLN::CLeft, QLN::CRight };
    uint16_t all = 0;
    for (uint16_t bit : buttons) {
        // A single bit shares nothing with itself minus one: 0x8000 & 0x7FFF is 0. A value of zero
        // would pass too, but then the union checked after the loop would lack a bit.
        EXPECT_EQ(bit & (bit - 1), 0) << bit;
        EXPECT_EQ(all & bit, 0) << bit;
        all |= bit;
    }
    // The expected union is 0xFF3F, sixteen bits less two, which fits fourteen single bits without
    // overlap.
    EXPECT_EQ(all, 0xFFFF & ~0x00C0);
    EXPECT_EQ(QLN::A, 0x8000);
    EXPECT_EQ(QLN::Start, 0x1000);
    EXPECT_EQ(QLN::L, 0x0020);
    EXPECT_EQ(QLN::CRight, 0x0001);
}

TEST_F(DeckTest, ButtonNamesAreTheBitmaskInDecimal) {
    // The value is printed in base ten without prefix or padding, so 0x8000 becomes 32768 and
    // 0x0020 becomes 32.
    EXPECT_EQ(Deck()->GetButtonNameForBitmask(QLN::A), "32768");
    EXPECT_EQ(Deck()->GetButtonNameForBitmask(QLN::CRight), "1");
    EXPECT_EQ(Deck()->GetButtonNameForBitmask(QLN::L), "32");
}

TEST_F(DeckTest, OwnsItsServicesFromTheStart) {
    EXPECT_NE(Deck()->GetConnectedPhysicalDeviceManager(), nullptr);
    EXPECT_NE(Deck()->GetGlobalSDLDeviceSettings(), nullptr);
    EXPECT_NE(Deck()->GetControllerDefaultMappings(), nullptr);

    const auto mine = std::make_shared<Corran::ControllerDefaultMappings>();
    class DeckWithMappings : public Corran::ControlDeck {
      public:
        using Corran::ControlDeck::ControlDeck;
        // An empty body is enough here, since the test builds this deck just to look at the
        // mappings passed to its inherited constructor.
        void WriteToPad(void*) override {}
    };
    DeckWithMappings deck(mine);
    // Shared pointers compare by address, so the deck must return the very object it was given and
    // not an equal copy.
    EXPECT_EQ(deck.GetControllerDefaultMappings(), mine);
}

TEST_F(DeckTest, AnIdBlockedTwiceIsFreedByOneUnblock) {
    EXPECT_FALSE(Deck()->IsBlockingGameInput());
    Deck()->BlockGameInput(14122);
    // Blocks behave as a set and not as a counter: repeating an id adds nothing, so callers
    // sharing an id can't rely on nested block and unblock pairs.
    Deck()->BlockGameInput(14122);
    EXPECT_TRUE(Deck()->IsBlockingGameInput());
    Deck()->UnblockGameInput(14122);
    EXPECT_FALSE(Deck()->IsBlockingGameInput());
}

TEST_F(DeckTest, BlocksAreIndependentAndUnknownUnblocksDoNothing) {
    Deck()->BlockGameInput(14122);
    Deck()->BlockGameInput(95237930);
    // Id 7 was never blocked, so this must not release anyone else's block. After 14122 goes as
    // well, 95237930 alone still holds the input back.
    Deck()->UnblockGameInput(7);
    Deck()->UnblockGameInput(14122);
    EXPECT_TRUE(Deck()->IsBlockingGameInput());
    Deck()->UnblockGameInput(95237930);
    EXPECT_FALSE(Deck()->IsBlockingGameInput());
}

TEST_F(DeckTest, ExportsBlockThroughTheContextsDeck) {
    // The export takes just an id and finds the deck through the current context, so its effect is
    // read back from the deck itself.
    ControllerBlockGameInput(14122);
    EXPECT_TRUE(Deck()->IsBlockingGameInput());
    ControllerUnblockGameInput(14122);
    EXPECT_FALSE(Deck()->IsBlockingGameInput());
}

TEST(DeckExports, DoNothingWithoutADeck) {
    // This context has no deck, and both exports must return quietly instead of following a null
    // pointer.
    qztest::ContextScope context;
    ControllerBlockGameInput(1);
    ControllerUnblockGameInput(1);
    EXPECT_EQ(context.Get()->GetControlDeck(), nullptr);
}

TEST_F(DeckTest, WhileAnyBlockIsHeldEveryCaptureAnswersTrue) {
    GuiLayout gui;
    // With the mouse over the game window nothing is captured, so the true answers further down
    // can come only from the block.
    gui.Frames(GuiLayout::kGameX, GuiLayout::kWindowY);
    ASSERT_FALSE(Corran::ShouldGuiCaptureGamepadInput());
    ASSERT_FALSE(Corran::ShouldGuiCaptureKeyboardInput());
    ASSERT_FALSE(Corran::ShouldGuiCaptureMouseInput());

    ControllerBlockGameInput(95);
    EXPECT_TRUE(Corran::ShouldGuiCaptureGamepadInput());
    EXPECT_TRUE(Corran::ShouldGuiCaptureKeyboardInput());
    EXPECT_TRUE(Corran::ShouldGuiCaptureMouseInput());
}

TEST_F(DeckTest, GamepadGoesToTheMenuOnlyWithControllerNavigation) {
    struct Case {
        bool menuVisible;
        int32_t controlNav;
        bool captured;
    };
    // All four combinations are listed because neither condition is enough alone: an open menu
    // with ControlNav 0 still leaves the gamepad to the game.
    const Case cases[] = {
        { false, 0, false },
        { false, 1, false },
        { true, 0, false },
        { true, 1, true },
    };
    for (const auto& c : cases) {
        mGui->menuVisible = c.menuVisible;
        CVars()->SetInteger("gSettings.ControlNav", c.controlNav);
        EXPECT_EQ(Corran::ShouldGuiCaptureGamepadInput(), c.captured) << c.menuVisible << " " << c.controlNav;
    }
}

TEST_F(DeckTest, KeyboardGoesToAnActiveItemOutsideTheGameWindow) {
    GuiLayout gui;
    // Makes an item active without drawing a widget. The id and the window are the current ones
    // when the callback runs, so the place it is called from decides which window owns the item.
    const auto activate = [] { ImGui::SetActiveID(ImGui::GetID("field"), ImGui::GetCurrentWindow()); };
    gui.Frames(GuiLayout::kGameX, GuiLayout::kWindowY, activate);
    EXPECT_TRUE(Corran::ShouldGuiCaptureKeyboardInput());

    GuiLayout gameItem;
    // The mouse position is the same as before and an item is active again, but now it belongs to
    // the game window, so the keyboard stays with the game.
    gameItem.Frames(GuiLayout::kGameX, GuiLayout::kWindowY, {}, activate);
    EXPECT_FALSE(Corran::ShouldGuiCaptureKeyboardInput());
}

TEST_F(DeckTest, KeyboardGoesToAnOpenModalPopup) {
    GuiLayout gui;
    gui.Frames(GuiLayout::kGameX, GuiLayout::kWindowY, [] {
        ImGui::OpenPopup("Confirm");
        // ImGui allows EndPopup only after BeginPopupModal has returned true, hence the call
        // inside the condition.
        if (ImGui::BeginPopupModal("Confirm")) {
            ImGui::EndPopup();
        }
    });
    EXPECT_TRUE(Corran::ShouldGuiCaptureKeyboardInput());
}

TEST_F(DeckTest, KeyboardStaysWithTheGameWithoutAGuiContext) {
    EXPECT_FALSE(Corran::ShouldGuiCaptureKeyboardInput());
}

TEST_F(DeckTest, MouseReachesTheGameOnlyOverTheGameWindow) {
    struct Case {
        const char* where;
        float x;
        float y;
        bool captured;
    };
    // Capture is the default for the mouse: empty space outside the windows keeps it from the game
    // just as the menu window does.
    const Case cases[] = {
        { "game window", GuiLayout::kGameX, GuiLayout::kWindowY, false },
        { "menu window", GuiLayout::kMenuX, GuiLayout::kWindowY, true },
        { "no window", GuiLayout::kGameX, GuiLayout::kOutsideY, true },
    };
    for (const auto& c : cases) {
        GuiLayout gui;
        gui.Frames(c.x, c.y);
        EXPECT_EQ(Corran::ShouldGuiCaptureMouseInput(), c.captured) << c.where;
    }
}

TEST_F(DeckTest, MouseWithoutAGuiContextHoversNothing) {
    // The fallback is the reverse of the keyboard's. With no GUI the game window can't be hovered,
    // so the mouse counts as captured.
    EXPECT_TRUE(Corran::ShouldGuiCaptureMouseInput());
}

TEST(DeckCapture, WithoutADeckFollowsTheGuiAlone) {
    qztest::ContextScope bare;
    // With no deck there is no block to ask about, which leaves the GUI's own state: no menu, no
    // active item and no hovered game window.
    EXPECT_FALSE(Corran::ShouldGuiCaptureGamepadInput());
    EXPECT_FALSE(Corran::ShouldGuiCaptureKeyboardInput());
    EXPECT_TRUE(Corran::ShouldGuiCaptureMouseInput());
}

class PortTestController : public Corran::Controller {
  public:
    using Corran::Controller::Controller;
    // Reading does nothing, because the port test needs the class for its type alone.
    void ReadToPad(PadRawInput*) override {}
};

class NotAController : public Corran::ControlDevice {
  public:
    using Corran::ControlDevice::ControlDevice;
};

TEST(ControlPort, HandsOutItsDeviceOnlyWhenItIsAController) {
    const auto controller = std::make_shared<PortTestController>(2, std::vector<uint16_t> { QLN::A });
    Corran::ControlPort port(2, controller);
    EXPECT_EQ(port.GetPortIndex(), 2);
    EXPECT_EQ(port.GetConnectedController(), controller);

    // A device of another type and a missing device both give null, so a caller can't tell the two
    // apart by this result.
    Corran::ControlPort other(1, std::make_shared<NotAController>(1));
    EXPECT_EQ(other.GetConnectedController(), nullptr);
    Corran::ControlPort empty(0, nullptr);
    EXPECT_EQ(empty.GetConnectedController(), nullptr);
}

} // namespace

}  // namespace deck_test
