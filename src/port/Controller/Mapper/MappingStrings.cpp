// Building and reading SDL mapping lines.
#include "Controller/Mapper/MappingStrings.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_platform.h>
#include <fmt/format.h>

#include <algorithm>

namespace Mapper {

namespace {

// A GUID has 16 bytes, written as 32 hex digits.
constexpr size_t kGuidLength = 32;

// Commas separate the fields of a mapping line, so one inside a name would split it into two
// fields.
std::string WithoutCommas(std::string text) {
    std::replace(text.begin(), text.end(), ',', ' ');
    return text;
}

// An empty text counts as blank too, since no character other than a space is found.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// True for two halves of one axis that leave from the same point, such as 0 to -32768 and 0 to
// 32767 on axis 2.
bool SameAxisStart(const Binding& a, const Binding& b) {
    return a.kind == BindingKind::AXIS && b.kind == BindingKind::AXIS && a.index == b.index && a.from == b.from;
}

// Takes the table by value because joining halves changes it; the caller's bindings stay split.
void AppendSticks(std::string& line, BindingTable table) {
    for (const StickAxisSlots& stick : kStickAxes) {
        const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(stick.axis));
        if (name == nullptr) {
            continue;
        }
        Binding& negative = table[stick.negativeSlot];
        Binding& positive = table[stick.positiveSlot];
        // Joins two halves into one field: 0 to -32768 and 0 to 32767 become -32768 to 32767 in
        // the negative slot. from must take the old to before to is overwritten, and the emptied
        // positive slot writes nothing.
        if (SameAxisStart(negative, positive)) {
            negative.from = negative.to;
            negative.to = positive.to;
            positive = Binding {};
        }
        if (negative.kind != BindingKind::NONE) {
            // A whole axis is written without a sign, as in "leftx:a0,"; a half that stands alone
            // gets "-" or "+" before the name.
            line +=
                fmt::format("{}{}:{},", IsFullAxisBinding(negative) ? "" : "-", name, FormatBindingSource(negative));
        }
        if (positive.kind != BindingKind::NONE) {
            line += fmt::format("+{}:{},", name, FormatBindingSource(positive));
        }
    }
}

void AppendTrigger(std::string& line, const Binding& binding, SDL_GameControllerAxis axis) {
    const char* name = SDL_GameControllerGetStringForAxis(axis);
    if (binding.kind != BindingKind::NONE && name != nullptr) {
        line += fmt::format("{}:{},", name, FormatBindingSource(binding));
    }
}

// A whole stick axis read from a line becomes its two halves.
void SplitWholeStickAxes(BindingTable& table) {
    for (const StickAxisSlots& stick : kStickAxes) {
        Binding& negative = table[stick.negativeSlot];
        Binding& positive = table[stick.positiveSlot];
        // Left alone when the positive half has its own binding, which the split would overwrite.
        if (!IsFullAxisBinding(negative) || positive.kind != BindingKind::NONE) {
            continue;
        }
        // Read before from and to change. An axis running from high to low gives the negative half
        // kAxisMax and the positive half kAxisMin, which AppendSticks joins back into the same
        // range.
        const bool inverted = negative.to < negative.from;
        positive = negative;
        negative.from = 0;
        negative.to = inverted ? kAxisMax : kAxisMin;
        positive.from = 0;
        positive.to = inverted ? kAxisMin : kAxisMax;
    }
}

} // namespace

std::string BuildMappingString(SDL_Joystick* joystick, const BindingTable& table, const std::string& name) {
    if (joystick == nullptr) {
        return "";
    }
    SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick);
    Uint16 crc = 0;
    SDL_GetJoystickGUIDInfo(guid, nullptr, nullptr, nullptr, &crc);
    // SDL keeps the name's checksum in bytes 2 and 3 of the GUID. They are zeroed here and the
    // checksum goes into a field of its own, the form MakeMappingKey also produces.
    if (crc != 0) {
        guid.data[2] = 0;
        guid.data[3] = 0;
    }
    char guidText[33] = {};
    SDL_JoystickGetGUIDString(guid, guidText, sizeof(guidText));

    std::string shownName = WithoutCommas(name);
    // Falls back to the joystick's own name, then to the GUID text when SDL has no name.
    if (IsBlank(shownName)) {
        const char* joystickName = SDL_JoystickName(joystick);
        shownName = WithoutCommas(joystickName != nullptr ? joystickName : guidText);
    }
    std::string line = fmt::format("{},{},platform:{},", guidText, shownName, SDL_GetPlatform());
    if (crc != 0) {
        // Padded to four digits, so 0x1a becomes "crc:001a,".
        line += fmt::format("crc:{:04x},", crc);
    }
    // Slots below kFirstStickSlot have the same numbers as SDL's buttons, hence the plain cast.
    for (int32_t slot = 0; slot < kFirstStickSlot; slot++) {
        const char* target = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(slot));
        if (table[slot].kind != BindingKind::NONE && target != nullptr) {
            line += fmt::format("{}:{},", target, FormatBindingSource(table[slot]));
        }
    }
    AppendSticks(line, table);
    AppendTrigger(line, table[kLeftTriggerSlot], SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    AppendTrigger(line, table[kRightTriggerSlot], SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return line;
}

// Clears the table first, so a line without bindings leaves it empty and returns 0. The count is
// of fields read, so a whole stick axis counts once although it fills two slots.
int32_t ParseMappingBindings(const std::string& mapping, BindingTable& table) {
    ClearBindings(table);
    int32_t count = 0;
    size_t start = 0;
    // The "<=" allows a last, empty field after a closing comma; it has no colon and is skipped,
    // and start then passes the size and ends the loop.
    while (start <= mapping.size()) {
        size_t end = mapping.find(',', start);
        if (end == std::string::npos) {
            end = mapping.size();
        }
        const std::string field = mapping.substr(start, end - start);
        const size_t colon = field.find(':');
        if (colon != std::string::npos) {
            const int32_t slot = ControlSlotFromTarget(field.substr(0, colon));
            // Fields with a colon that name no control give a negative slot and are passed over
            // before the table is indexed.
            if (slot >= 0 && ParseBindingSource(field.substr(colon + 1), table[slot])) {
                count++;
            }
        }
        start = end + 1;
    }
    SplitWholeStickAxes(table);
    return count;
}

std::string NormalizeGuid(const std::string& guidText) {
    if (guidText.size() < kGuidLength) {
        return guidText;
    }
    // Blanks the four checksum digits: "0300abcd1234..." becomes "030000001234...". A text shorter
    // than a GUID was returned unchanged above.
    return guidText.substr(0, 4) + "0000" + guidText.substr(8);
}

std::string MakeMappingKey(const std::string& line) {
    const size_t comma = line.find(',');
    // A line without a first field has no GUID to go by and gets an empty key.
    if (line.empty() || comma == std::string::npos || comma == 0) {
        return "";
    }
    std::string key = NormalizeGuid(line.substr(0, comma));
    const size_t crc = line.size() > 4 ? line.find(",crc:") : std::string::npos;
    if (crc != std::string::npos) {
        const size_t fieldStart = crc + 1;
        const size_t fieldEnd = line.find(',', fieldStart);
        // The checksum stays in the key, so lines for two pads with the same GUID but different
        // checksums remain apart. Without a closing comma the field runs to the end of the line.
        key += "," + line.substr(fieldStart, fieldEnd == std::string::npos ? std::string::npos : fieldEnd - fieldStart);
    }
    return key;
}

} // namespace Mapper
