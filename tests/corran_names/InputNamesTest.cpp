/*
 * Checks that the name tables for mouse buttons, wheel directions, sticks and stick directions
 * line up with the enum values that index them. The first two tests walk an expected list and
 * compare the raw table and its lookup function at the same position, so a table and its enum
 * cannot drift apart unnoticed. The lookup functions are also given values outside their tables,
 * where indexing the table directly would be out of bounds.
 */
#include "corran/controller/controldevice/controller/mapping/InputNames.h"

#include <gtest/gtest.h>

#include <string>

namespace input_names_test {

namespace {

using namespace Corran;

// The position in the expected list doubles as the required enum value, from MOUSE_BTN_LEFT at 0
// to MOUSE_BTN_UNKNOWN at 6. Inserting or reordering an enumerator fails here even when the table
// still has seven names.
TEST(InputNames, MouseButtonsAreNamedByValue) {
    // The names are held as std::string so that EXPECT_EQ compares their text and not the
    // addresses of literals.
    const std::pair<MouseBtn, std::string> expected[] = {
        { MOUSE_BTN_LEFT, "MouseLeft" },
        { MOUSE_BTN_MIDDLE, "MouseMiddle" },
        { MOUSE_BTN_RIGHT, "MouseRight" },
        { MOUSE_BTN_BACKWARD, "MouseBackward" },
        { MOUSE_BTN_FORWARD, "MouseForward" },
        { MOUSE_BTN_COUNT, "MOUSE_BTN_COUNT" },
        { MOUSE_BTN_UNKNOWN, "MOUSE_BTN_UNKNOWN" },
    };
    // This stops the test before the loop indexes a table of another length.
    ASSERT_EQ(MouseButtonNames.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(expected[i].first, static_cast<int32_t>(i));
        EXPECT_EQ(MouseButtonNames[i], expected[i].second);
        EXPECT_EQ(GetMouseButtonName(expected[i].first), expected[i].second);
    }
}

TEST(InputNames, WheelDirectionsAreNamedByValue) {
    const std::pair<WheelDirection, std::string> expected[] = {
        { QLN_WHEEL_NONE, "QLN_WHEEL_NONE" }, { QLN_WHEEL_LEFT, "WheelLeft" },
        { QLN_WHEEL_RIGHT, "WheelRight" },    { QLN_WHEEL_UP, "WheelUp" },
        { QLN_WHEEL_DOWN, "WheelDown" },      { QLN_WHEEL_UNKNOWN, "QLN_WHEEL_UNKNOWN" },
    };
    ASSERT_EQ(WheelDirectionNames.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(expected[i].first, static_cast<int32_t>(i));
        EXPECT_EQ(WheelDirectionNames[i], expected[i].second);
        EXPECT_EQ(GetWheelDirectionName(expected[i].first), expected[i].second);
    }
}

// The mouse table ends at 6 and the wheel table at 5, so 7 and 6 are the first values past each
// end. The negative values show that the lower bound is checked too.
TEST(InputNames, ValuesOutsideTheTablesTakeTheUnknownName) {
    for (int32_t value : { -1, 7, 1000, INT32_MIN }) {
        EXPECT_STREQ(GetMouseButtonName(value), "MOUSE_BTN_UNKNOWN") << value;
    }
    for (int32_t value : { -1, 6, INT32_MAX }) {
        EXPECT_STREQ(GetWheelDirectionName(value), "QLN_WHEEL_UNKNOWN") << value;
    }
}

TEST(InputNames, SticksAndDirectionsHaveTheirConfigurationWords) {
    EXPECT_EQ(LEFT_STICK, 0);
    EXPECT_EQ(RIGHT_STICK, 1);
    EXPECT_STREQ(StickConfigNames[LEFT_STICK], "LeftStick");
    EXPECT_STREQ(StickConfigNames[RIGHT_STICK], "RightStick");
    EXPECT_EQ(StickConfigNames.size(), 2u);

    // The index check in the loop pins LEFT to 0 and DOWN to 3, since the enum value itself is
    // used as the table index.
    const std::pair<Direction, const char*> directions[] = {
        { LEFT, "Left" }, { RIGHT, "Right" }, { UP, "Up" }, { DOWN, "Down" }
    };
    ASSERT_EQ(DirectionConfigNames.size(), std::size(directions));
    for (size_t i = 0; i < std::size(directions); i++) {
        EXPECT_EQ(directions[i].first, static_cast<int32_t>(i));
        EXPECT_STREQ(DirectionConfigNames[directions[i].first], directions[i].second);
    }
}

} // namespace

}  // namespace input_names_test
