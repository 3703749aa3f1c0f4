#pragma once
// The input enumerations that controller mappings store and their fixed names.
// The numbers are written into the configuration file and into mapping ids, and the
// stick and direction names into configuration keys, so none of them may change.
#include <array>
#include <cstdint>

namespace Corran {

// The kind of device a mapping reads or drives.
enum class PhysicalDeviceType : int32_t {
    Keyboard = 0,
    Mouse = 1,
    SDLGamepad = 2,
};

// The kind of input a button or stick hands key and mouse button events to; the same
// devices as PhysicalDeviceType, numbered differently.
enum MappingType : uint8_t {
    MAPPING_TYPE_GAMEPAD = 0,
    MAPPING_TYPE_KEYBOARD = 1,
    MAPPING_TYPE_MOUSE = 2,
    MAPPING_TYPE_UNKNOWN = 255,
};

// The half of an SDL axis a mapping reads.
enum AxisDirection : int32_t {
    NEGATIVE = -1,
    POSITIVE = 1,
};

enum MouseBtn : int32_t {
    MOUSE_BTN_LEFT = 0,
    MOUSE_BTN_MIDDLE = 1,
    MOUSE_BTN_RIGHT = 2,
    MOUSE_BTN_BACKWARD = 3,
    MOUSE_BTN_FORWARD = 4,
    MOUSE_BTN_COUNT = 5,
    MOUSE_BTN_UNKNOWN = 6,
};

// The horizontal wheel axis takes NONE, LEFT or RIGHT, the vertical NONE, UP or DOWN.
enum WheelDirection : int32_t {
    QLN_WHEEL_NONE = 0,
    QLN_WHEEL_LEFT = 1,
    QLN_WHEEL_RIGHT = 2,
    QLN_WHEEL_UP = 3,
    QLN_WHEEL_DOWN = 4,
    QLN_WHEEL_UNKNOWN = 5,
};

// Whether a stored wheel direction is one of the four motions a mapping can wait for.
constexpr bool IsWheelMotion(int32_t direction) {
    return direction >= QLN_WHEEL_LEFT && direction <= QLN_WHEEL_DOWN;
}

enum StickIndex : int32_t {
    LEFT_STICK = 0,
    RIGHT_STICK = 1,
};

enum Direction : int32_t {
    LEFT = 0,
    RIGHT = 1,
    UP = 2,
    DOWN = 3,
};

// Indexed by the value.
inline constexpr std::array<const char*, 7> MouseButtonNames = {
    "MouseLeft", "MouseMiddle", "MouseRight", "MouseBackward", "MouseForward", "MOUSE_BTN_COUNT", "MOUSE_BTN_UNKNOWN",
};
inline constexpr std::array<const char*, 6> WheelDirectionNames = {
    "QLN_WHEEL_NONE", "WheelLeft", "WheelRight", "WheelUp", "WheelDown", "QLN_WHEEL_UNKNOWN",
};
inline constexpr std::array<const char*, 2> StickConfigNames = { "LeftStick", "RightStick" };
inline constexpr std::array<const char*, 4> DirectionConfigNames = { "Left", "Right", "Up", "Down" };

// The name of a button or wheel direction read back from the configuration, which a
// hand-edited file may hold out of range: such values take the "unknown" name.
inline const char* GetMouseButtonName(int32_t button) {
    return button >= 0 && button < static_cast<int32_t>(MouseButtonNames.size()) ? MouseButtonNames[button]
                                                                                 : MouseButtonNames[MOUSE_BTN_UNKNOWN];
}

inline const char* GetWheelDirectionName(int32_t direction) {
    return direction >= 0 && direction < static_cast<int32_t>(WheelDirectionNames.size())
               ? WheelDirectionNames[direction]
               : WheelDirectionNames[QLN_WHEEL_UNKNOWN];
}

} // namespace Corran
