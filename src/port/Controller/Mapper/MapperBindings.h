#pragma once
// What a gamepad mapping binds: 31 control slots (SDL's game-controller buttons 0 to
// 20, the halves of the four stick axes, the two triggers), the raw joystick input
// bound to each, and that input's token in SDL's mapping-string syntax.
#include <array>
#include <cstdint>
#include <string>

namespace Mapper {

enum class BindingKind : uint32_t { NONE = 0, BUTTON = 1, AXIS = 2, HAT = 3 };

// The raw input of one control. For AXIS, from and to are the raw values where the
// output starts and where it is full; for HAT, from is the direction mask.
struct Binding {
    BindingKind kind = BindingKind::NONE;
    int32_t index = 0;
    int32_t from = 0;
    int32_t to = 0;
    // Read from a mapping string, a captured button or hat, or a captured axis that
    // had returned near its rest.
    bool complete = false;

    bool operator==(const Binding&) const = default;
};

constexpr int32_t kControlSlotCount = 31;
constexpr int32_t kFirstStickSlot = 21;
constexpr int32_t kLeftTriggerSlot = 29;
constexpr int32_t kRightTriggerSlot = 30;
constexpr int32_t kAxisMin = -32768;
constexpr int32_t kAxisMax = 32767;

using BindingTable = std::array<Binding, kControlSlotCount>;

// One stick axis and the slots of its negative and positive halves.
struct StickAxisSlots {
    int32_t axis;
    int32_t negativeSlot;
    int32_t positiveSlot;
};
inline constexpr std::array<StickAxisSlots, 4> kStickAxes = { {
    { 0, 21, 22 },
    { 1, 23, 24 },
    { 2, 25, 26 },
    { 3, 27, 28 },
} };

// The slot's name as the mapper shows it; "?" outside 0 to 30.
const char* ControlSlotLabel(int32_t slot);
// Whether the slot is a stick half or a trigger, whose own kind is AXIS.
bool IsAxisSlot(int32_t slot);

// The source token: "b3", "-a0", "+a0", "a4", "a4~", "h0.1"; empty when unbound.
std::string FormatBindingSource(const Binding& binding);
// Reads a source token into out (see the mapping-string syntax); false for a token it
// cannot read. A token shorter than two characters leaves out untouched.
bool ParseBindingSource(const std::string& token, Binding& out);
// The slot a mapping-string target ("a", "leftx", "+lefty", "lefttrigger") names, or -1.
int32_t ControlSlotFromTarget(const std::string& target);
// "Button 3", "Axis 4", "Axis 4 inv", "Axis 0 +", "Hat 0 Up"; empty when unbound.
std::string DescribeBinding(const Binding& binding);
bool IsFullAxisBinding(const Binding& binding);
void ClearBindings(BindingTable& table);

} // namespace Mapper
