// Keys, mouse buttons and the mouse wheel driving pad buttons and stick directions.
#include "ControllerFixture.h"

#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"

namespace keyboard_mouse_test {

namespace {

using namespace Corran;
using qztest::GuiLayout;

// Feeds events straight into single mappings and reads the pad bits or stick value they give, so
// event handling and GUI capture are tested together. Key and mouse button mappings remember that
// their input is held, and capture merely hides this while it lasts. The wheel has no release:
// WheelHandler takes the window's motion once per fill, reports directions for that fill and keeps
// a decaying buffer that the stick mappings follow. The handler outlives a test, so wheel tests
// settle it before they scroll. A pushed direction reads 85 for all three kinds of input.
constexpr int32_t kSpace = 0x39;
constexpr int32_t kUpArrow = 0x148;

class KeyboardMouseTest : public qztest::ControllerTest {
  protected:
    uint16_t Buttons(ControllerButtonMapping& mapping) {
        // UpdatePad works on the caller's bits, so starting from zero makes the result this
        // mapping's contribution alone.
        uint16_t buttons = 0;
        mapping.UpdatePad(buttons);
        return buttons;
    }

    // One pad fill's wheel update with this motion.
    void Fill(float x, float y) {
        // The motion has to be in the window before Update runs. A call with zero motion is not
        // idle, since it lets the buffers decay by one step.
        mWindow->wheel = { x, y };
        WheelHandler::GetInstance()->Update();
    }

    // The handler lives for the process: let earlier motion die out.
    void SettleWheel() {
        // A buffer holds at most 3 and loses 1 in a still fill, so three fills empty it and the
        // fourth is spare.
        for (int i = 0; i < 4; i++) {
            Fill(0.0f, 0.0f);
        }
    }

    // The mouse over the game picture, so that mouse input reaches the game.
    void MouseOverGame() { mGuiLayout.Frames(GuiLayout::kGameX, GuiLayout::kWindowY); }

    // Kept in the fixture so that the GUI state lasts for the whole test; a mapping's reading
    // depends on the latest frames run here.
    GuiLayout mGuiLayout;
};

TEST_F(KeyboardMouseTest, KeyEventsFollowTheirRules) {
    struct Case {
        KbEventType type;
        int32_t scancode;
        bool used;
        bool pressedAfter;
    };
    // Applied in order to one mapping of Space, starting released.
    const Case cases[] = {
        { KEY_DOWN, kUpArrow, false, false },   { KEY_DOWN, kSpace, true, true },
        { KEY_UP, kUpArrow, false, true },      { static_cast<KbEventType>(3), kSpace, false, true },
        { ALL_KEYS_UP, 0, true, false },        { KEY_DOWN, kSpace, true, true },
        { ALL_KEYS_UP, kUpArrow, true, false }, { KEY_UP, kSpace, true, false },
    };
    // Down and up events count for the mapped key alone, while ALL_KEYS_UP releases it whatever
    // scancode comes along. A type outside these three, such as 3, is refused and leaves the key
    // held. The return value tells that the event was meant for this mapping and not that its
    // state changed: the last row releases a key that is already up and still gives true.
    KeyboardKeyToButtonMapping mapping(0, 0x1000, kSpace);
    for (const auto& c : cases) {
        EXPECT_EQ(mapping.ProcessKeyboardEvent(c.type, c.scancode), c.used) << c.type << " " << c.scancode;
        EXPECT_EQ(Buttons(mapping), c.pressedAfter ? 0x1000 : 0) << c.type << " " << c.scancode;
    }
}

TEST_F(KeyboardMouseTest, AKeyMappingMadeWhileTheKeyIsHeldWaitsForItsNextPress) {
    // A new mapping starts released whatever the real key is doing, and it takes an event to
    // change that.
    KeyboardKeyToAxisDirectionMapping up(0, LEFT_STICK, UP, kUpArrow);
    EXPECT_EQ(up.GetNormalizedAxisDirectionValue(), 0.0f);
    up.ProcessKeyboardEvent(KEY_DOWN, kUpArrow);
    EXPECT_EQ(up.GetNormalizedAxisDirectionValue(), 85.0f);
}

TEST_F(KeyboardMouseTest, AHeldKeyGivesNothingWhileTheGuiHasTheKeyboardAndReturnsAfter) {
    KeyboardKeyToButtonMapping button(0, 0x1000, kSpace);
    KeyboardKeyToAxisDirectionMapping stick(0, LEFT_STICK, UP, kSpace);
    button.ProcessKeyboardEvent(KEY_DOWN, kSpace);
    stick.ProcessKeyboardEvent(KEY_DOWN, kSpace);
    // The block hides the held key without releasing it. No KEY_UP arrives in between, so both
    // mappings give their values again after the unblock without a new press.
    Deck()->BlockGameInput(1);
    EXPECT_EQ(Buttons(button), 0);
    EXPECT_EQ(stick.GetNormalizedAxisDirectionValue(), 0.0f);
    Deck()->UnblockGameInput(1);
    EXPECT_EQ(Buttons(button), 0x1000);
    EXPECT_EQ(stick.GetNormalizedAxisDirectionValue(), 85.0f);
}

TEST_F(KeyboardMouseTest, MouseButtonsFollowTheirEventsOverTheGamePicture) {
    MouseOverGame();
    MouseButtonToButtonMapping button(0, 0x8000, MOUSE_BTN_LEFT);
    MouseButtonToAxisDirectionMapping stick(0, RIGHT_STICK, DOWN, MOUSE_BTN_LEFT);
    EXPECT_FALSE(button.ProcessMouseButtonEvent(true, MOUSE_BTN_RIGHT));
    EXPECT_EQ(Buttons(button), 0);
    // Pressed state belongs to the mapping object, so the same click has to be passed to the
    // button and to the stick.
    EXPECT_TRUE(button.ProcessMouseButtonEvent(true, MOUSE_BTN_LEFT));
    EXPECT_TRUE(stick.ProcessMouseButtonEvent(true, MOUSE_BTN_LEFT));
    EXPECT_EQ(Buttons(button), 0x8000);
    EXPECT_EQ(stick.GetNormalizedAxisDirectionValue(), 85.0f);
    EXPECT_TRUE(button.ProcessMouseButtonEvent(false, MOUSE_BTN_LEFT));
    EXPECT_EQ(Buttons(button), 0);
}

TEST_F(KeyboardMouseTest, AHeldMouseButtonGivesNothingAwayFromTheGamePicture) {
    MouseButtonToButtonMapping button(0, 0x8000, MOUSE_BTN_LEFT);
    // The press is remembered although the mouse is not yet over the game. Position matters when
    // the mapping is read, which is why the final check finds the button pressed without a second
    // event.
    button.ProcessMouseButtonEvent(true, MOUSE_BTN_LEFT);
    mGuiLayout.Frames(GuiLayout::kMenuX, GuiLayout::kWindowY);
    EXPECT_EQ(Buttons(button), 0);
    mGuiLayout.Frames(GuiLayout::kGameX, GuiLayout::kOutsideY);
    EXPECT_EQ(Buttons(button), 0);
    MouseOverGame();
    EXPECT_EQ(Buttons(button), 0x8000);
}

TEST_F(KeyboardMouseTest, WheelBuffersClampDecayAndGiveTheirDirections) {
    // The trace below expects exact buffer values, so motion left by an earlier test would shift
    // its rows.
    SettleWheel();
    const auto wheel = WheelHandler::GetInstance();
    struct Step {
        float x;
        float y;
        float right;
        float left;
        float up;
        float down;
        WheelDirection directionX;
        WheelDirection directionY;
    };
    // Opposite motion first uses up the buffer it runs against: 2.5 to the right less 1.0 leaves
    // 1.5, and still fills take that to 0.5 and then 0, not below. Upwards, 5.0 is cut to 3.0 and
    // 1.5 down leaves 1.5. The next 4.0 down spends that 1.5 and puts the remaining 2.5 into the
    // down buffer, while 4.0 to the left starts from zero and is cut to 3.0.
    const Step steps[] = {
        { 2.5f, 0.0f, 2.5f, 0.0f, 0.0f, 0.0f, QLN_WHEEL_RIGHT, QLN_WHEEL_NONE },
        { -1.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f, QLN_WHEEL_LEFT, QLN_WHEEL_NONE },
        { 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, QLN_WHEEL_NONE, QLN_WHEEL_NONE },
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, QLN_WHEEL_NONE, QLN_WHEEL_NONE },
        { 0.0f, 5.0f, 0.0f, 0.0f, 3.0f, 0.0f, QLN_WHEEL_NONE, QLN_WHEEL_UP },
        { 0.0f, -1.5f, 0.0f, 0.0f, 1.5f, 0.0f, QLN_WHEEL_NONE, QLN_WHEEL_DOWN },
        { -4.0f, -4.0f, 0.0f, 3.0f, 0.0f, 2.5f, QLN_WHEEL_LEFT, QLN_WHEEL_DOWN },
        { 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 1.5f, QLN_WHEEL_NONE, QLN_WHEEL_NONE },
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        const auto& s = steps[i];
        Fill(s.x, s.y);
        EXPECT_FLOAT_EQ(wheel->GetBufferedDirectionValue(QLN_WHEEL_RIGHT), s.right) << i;
        EXPECT_FLOAT_EQ(wheel->GetBufferedDirectionValue(QLN_WHEEL_LEFT), s.left) << i;
        EXPECT_FLOAT_EQ(wheel->GetBufferedDirectionValue(QLN_WHEEL_UP), s.up) << i;
        EXPECT_FLOAT_EQ(wheel->GetBufferedDirectionValue(QLN_WHEEL_DOWN), s.down) << i;
        // Directions follow the motion of this fill and not the buffers: in step 1 the right
        // buffer still holds 1.5 while the direction is already left.
        EXPECT_EQ(wheel->GetDirections(), std::make_pair(s.directionX, s.directionY)) << i;
    }
    // Neither value has a buffer of its own, so both read 0 although the last step left 2.0 on the
    // left and 1.5 down.
    EXPECT_EQ(wheel->GetBufferedDirectionValue(QLN_WHEEL_NONE), 0.0f);
    EXPECT_EQ(wheel->GetBufferedDirectionValue(QLN_WHEEL_UNKNOWN), 0.0f);
}

TEST_F(KeyboardMouseTest, WheelButtonsArePressedForTheFillThatSawTheMotion) {
    MouseOverGame();
    SettleWheel();
    MouseWheelToButtonMapping up(0, 0x0800, QLN_WHEEL_UP);
    MouseWheelToButtonMapping right(0, 0x0100, QLN_WHEEL_RIGHT);
    Fill(0.0f, 1.0f);
    EXPECT_EQ(Buttons(up), 0x0800);
    EXPECT_EQ(Buttons(right), 0);
    // One still fill releases the button, so a single scroll is a press of one fill.
    Fill(0.0f, 0.0f);
    EXPECT_EQ(Buttons(up), 0);
    // Both axes move in the same fill, and neither direction may hide the other.
    Fill(2.0f, 3.0f);
    EXPECT_EQ(Buttons(up), 0x0800);
    EXPECT_EQ(Buttons(right), 0x0100);
}

TEST_F(KeyboardMouseTest, WheelSticksStayPushedWhileTheirBufferLasts) {
    MouseOverGame();
    SettleWheel();
    MouseWheelToAxisDirectionMapping up(0, RIGHT_STICK, UP, QLN_WHEEL_UP);
    // The push is full or nothing and does not scale with the buffer. A motion of 5.0 is cut to 3
    // and lasts for the readings at 3, 2 and 1, and 1.5 lasts for those at 1.5 and 0.5. Scrolling
    // down never pushes up.
    const std::pair<float, std::vector<float>> cases[] = {
        { 1.0f, { 85.0f, 0.0f } },
        { 5.0f, { 85.0f, 85.0f, 85.0f, 0.0f } },
        { 1.5f, { 85.0f, 85.0f, 0.0f } },
        { -2.0f, { 0.0f, 0.0f } },
    };
    for (const auto& [motion, values] : cases) {
        // Without this, what the previous motion left in the buffers would be added to the next
        // one or cancel it.
        SettleWheel();
        Fill(0.0f, motion);
        for (size_t fill = 0; fill < values.size(); fill++) {
            // The first reading belongs to the fill with the motion, so still fills start with the
            // second; values[2] is read after two steps of decay.
            if (fill > 0) {
                Fill(0.0f, 0.0f);
            }
            EXPECT_EQ(up.GetNormalizedAxisDirectionValue(), values[fill]) << motion << " fill " << fill;
        }
    }
}

TEST_F(KeyboardMouseTest, WheelMappingsGiveNothingAwayFromTheGamePicture) {
    mGuiLayout.Frames(GuiLayout::kMenuX, GuiLayout::kWindowY);
    SettleWheel();
    MouseWheelToButtonMapping button(0, 0x0800, QLN_WHEEL_UP);
    MouseWheelToAxisDirectionMapping stick(0, RIGHT_STICK, UP, QLN_WHEEL_UP);
    // Over the game picture this same motion gives 0x0800 and 85, so the zeros below come from the
    // hovered menu window.
    Fill(0.0f, 1.0f);
    EXPECT_EQ(Buttons(button), 0);
    EXPECT_EQ(stick.GetNormalizedAxisDirectionValue(), 0.0f);
}

TEST_F(KeyboardMouseTest, NamesComeFromTheWindowAndTheNameTables) {
    // The window builds the key's name from its scancode in decimal: 0x39 is 57 and 0x148 is 328.
    EXPECT_EQ(KeyboardKeyToButtonMapping(0, 1, kSpace).GetPhysicalInputName(), "Key57");
    EXPECT_EQ(KeyboardKeyToAxisDirectionMapping(0, LEFT_STICK, UP, kUpArrow).GetPhysicalInputName(), "Key328");
    EXPECT_EQ(MouseButtonToButtonMapping(0, 1, MOUSE_BTN_BACKWARD).GetPhysicalInputName(), "MouseBackward");
    EXPECT_EQ(MouseButtonToAxisDirectionMapping(0, LEFT_STICK, UP, MOUSE_BTN_UNKNOWN).GetPhysicalInputName(),
              "MOUSE_BTN_UNKNOWN");
    EXPECT_EQ(MouseWheelToButtonMapping(0, 1, QLN_WHEEL_DOWN).GetPhysicalInputName(), "WheelDown");
    // 9 is not a named wheel direction, and the lookup has to end at the unknown name instead of
    // running past its table.
    EXPECT_EQ(
        MouseWheelToAxisDirectionMapping(0, LEFT_STICK, UP, static_cast<WheelDirection>(9)).GetPhysicalInputName(),
        "QLN_WHEEL_UNKNOWN");
}

TEST(KeyboardMappingNames, WithoutAWindowTheKeyIsUnknown) {
    // This test has no fixture and so no window to ask for the key's name, and the mapping must
    // answer without one.
    EXPECT_EQ(KeyboardKeyToButtonMapping(0, 1, kSpace).GetPhysicalInputName(), "Unknown");
}

} // namespace

}  // namespace keyboard_mouse_test
