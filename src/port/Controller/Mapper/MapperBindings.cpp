// Control slots and the binding tokens of SDL's mapping-string syntax.
#include "Controller/Mapper/MapperBindings.h"

#include <SDL2/SDL_gamecontroller.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Mapper {

namespace {

// Indexed by slot number, so the order must match the slots: 0 to 20 follow SDL's button numbers,
// 21 to 28 the halves in kStickAxes, 29 and 30 the triggers.
constexpr std::array<const char*, kControlSlotCount> kSlotLabels = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "Left Stick Click",
    "Right Stick Click",
    "Left Bumper",
    "Right Bumper",
    "D-Pad Up",
    "D-Pad Down",
    "D-Pad Left",
    "D-Pad Right",
    "Misc 1",
    "Paddle 1",
    "Paddle 2",
    "Paddle 3",
    "Paddle 4",
    "Touchpad",
    "Left Stick Left",
    "Left Stick Right",
    "Left Stick Up",
    "Left Stick Down",
    "Right Stick Left",
    "Right Stick Right",
    "Right Stick Up",
    "Right Stick Down",
    "Left Trigger",
    "Right Trigger",
};

// Reads decimal digits from text at pos as far as they go; none gives 0. Saturates
// instead of overflowing on a long run of digits.
int32_t ReadDecimal(const std::string& text, size_t& pos) {
    int64_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Clamping at each digit keeps the next multiplication well inside 64 bits: 99999999999
        // ends as 2147483647. The digits past the limit are still consumed, so pos ends on the
        // first character that is not a digit, where the hat parser looks for its dot.
        value = std::min<int64_t>(value * 10 + (text[pos] - '0'), INT32_MAX);
        pos++;
    }
    return static_cast<int32_t>(value);
}

// The mask has one bit per direction: 1 up, 2 right, 4 down, 8 left. A diagonal is the sum of two,
// such as 3 for up and right; opposite pairs such as 5 have no name and give "?".
const char* HatDirectionName(int32_t mask) {
    switch (mask) {
        case 1:
            return "Up";
        case 2:
            return "Right";
        case 3:
            return "Up-Right";
        case 4:
            return "Down";
        case 6:
            return "Down-Right";
        case 8:
            return "Left";
        case 9:
            return "Up-Left";
        case 12:
            return "Down-Left";
        default:
            return "?";
    }
}

} // namespace

const char* ControlSlotLabel(int32_t slot) {
    if (slot < 0 || slot >= kControlSlotCount) {
        return "?";
    }
    return kSlotLabels[slot];
}

bool IsAxisSlot(int32_t slot) {
    return slot >= kFirstStickSlot && slot < kControlSlotCount;
}

// The sign marks a half axis that starts at the centre: 0 to -32768 on axis 0 gives "-a0". Other
// axis ranges are written as the bare axis, with "~" when they run downwards, so -32768 to 32767
// on axis 4 gives "a4" and the reverse "a4~".
std::string FormatBindingSource(const Binding& binding) {
    switch (binding.kind) {
        case BindingKind::BUTTON:
            return fmt::format("b{}", binding.index);
        case BindingKind::AXIS:
            if (binding.from == 0 && binding.to == kAxisMin) {
                return fmt::format("-a{}", binding.index);
            }
            if (binding.from == 0 && binding.to == kAxisMax) {
                return fmt::format("+a{}", binding.index);
            }
            return fmt::format("a{}{}", binding.index, binding.to < binding.from ? "~" : "");
        case BindingKind::HAT:
            return fmt::format("h{}.{}", binding.index, binding.from);
        default:
            return "";
    }
}

bool ParseBindingSource(const std::string& token, Binding& out) {
    std::string text = token;
    const bool inverted = !text.empty() && text.back() == '~';
    if (inverted) {
        text.pop_back();
    }
    char sign = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        sign = text[0];
        text.erase(0, 1);
    }
    // Tested after the sign and "~" are gone, so "+a" and "a~" fail here too. It also guarantees
    // that text[1] exists for the cases below.
    if (text.size() < 2) {
        return false;
    }
    out = Binding {};
    out.complete = true;
    size_t pos = 1;
    switch (text[0]) {
        case 'a':
            out.kind = BindingKind::AXIS;
            out.index = ReadDecimal(text, pos);
            if (sign == '-') {
                out.to = kAxisMin;
            } else if (sign == '+') {
                out.to = kAxisMax;
            } else {
                // An unsigned token covers the whole axis: "a4" runs from -32768 to 32767, "a4~"
                // from 32767 to -32768. A signed one keeps from at 0.
                out.from = inverted ? kAxisMax : kAxisMin;
                out.to = inverted ? kAxisMin : kAxisMax;
            }
            return true;
        case 'b':
            out.kind = BindingKind::BUTTON;
            out.index = ReadDecimal(text, pos);
            return true;
        case 'h': {
            if (!std::isdigit(static_cast<unsigned char>(text[pos]))) {
                return false;
            }
            const int32_t index = ReadDecimal(text, pos);
            // ReadDecimal has left pos behind the index. For "h0.4" that is the dot at 2, and the
            // digit at 3 starts the mask. The length is tested first so that neither access runs
            // past the text.
            if (pos + 1 >= text.size() || text[pos] != '.' ||
                !std::isdigit(static_cast<unsigned char>(text[pos + 1]))) {
                return false;
            }
            pos++;
            out.kind = BindingKind::HAT;
            out.index = index;
            out.from = ReadDecimal(text, pos);
            return true;
        }
        default:
            out = Binding {};
            return false;
    }
}

// Tries the name as an axis before trying it as a button. The triggers ignore a sign, as each has
// a single slot.
int32_t ControlSlotFromTarget(const std::string& target) {
    std::string name = target;
    char prefix = 0;
    if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
        prefix = name[0];
        name.erase(0, 1);
    }
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        return kLeftTriggerSlot;
    }
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        return kRightTriggerSlot;
    }
    for (const StickAxisSlots& stick : kStickAxes) {
        if (axis == stick.axis) {
            // "+lefty" gives slot 24 and "-lefty" slot 23; a bare "lefty" names the whole axis and
            // also gives the negative slot, 23.
            return prefix == '+' ? stick.positiveSlot : stick.negativeSlot;
        }
    }
    // Buttons have no halves, so a signed name that is no axis names no slot.
    if (prefix != 0) {
        return -1;
    }
    const int32_t button = SDL_GameControllerGetButtonFromString(name.c_str());
    // SDL answers -1 for an unknown name, which passes through as "no slot". The upper limit keeps
    // a button number beyond 20 from landing on a stick slot.
    return button < kFirstStickSlot ? button : -1;
}

std::string DescribeBinding(const Binding& binding) {
    switch (binding.kind) {
        case BindingKind::BUTTON:
            return fmt::format("Button {}", binding.index);
        case BindingKind::AXIS:
            if (IsFullAxisBinding(binding)) {
                return fmt::format("Axis {}{}", binding.index, binding.to < binding.from ? " inv" : "");
            }
            // A half axis is named by its direction: 0 to -32768 on axis 1 gives "Axis 1 -".
            return fmt::format("Axis {} {}", binding.index, binding.to < binding.from ? "-" : "+");
        case BindingKind::HAT:
            return fmt::format("Hat {} {}", binding.index, HatDirectionName(binding.from));
        default:
            return "";
    }
}

// Both ends must be the exact extremes, in either order; a range that starts at 0 is a half axis.
bool IsFullAxisBinding(const Binding& binding) {
    return binding.kind == BindingKind::AXIS && ((binding.from == kAxisMin && binding.to == kAxisMax) ||
                                                 (binding.from == kAxisMax && binding.to == kAxisMin));
}

void ClearBindings(BindingTable& table) {
    table.fill(Binding {});
}

} // namespace Mapper
