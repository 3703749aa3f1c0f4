/*
 * Gives slot loading its shared rules and turns a JSON document into the text of a save file. Flag
 * rows pass through ResolveFlag, which picks the romhack's or the row's own bits, then
 * ClampPuzzleCount for piece counters, and the bit helpers store the result. Check states travel
 * as arrays read by position, so their writer and reader must keep one order. Text output is
 * dumped with indentation first and then rewritten in a single pass that joins number arrays.
 * Nothing here keeps state between calls.
 */
#include "Save/SaveSlotFormat.h"

#include "Enhancements/Fixes/TokenRenumbering.h"
#include "Romhack/GameConfig.h"
#include "Save/SaveJsonValues.h"
#include "core2/lair/jigsawpicture.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

// The flag bits the eleven piece counters share; a romhack layout must stay inside.
constexpr int32_t kPuzzleBitsFirst = 93;
constexpr int32_t kPuzzleBitsLast = 129;
constexpr size_t kCheckStateElements = 7;

// The -1 for a name that is no piece counter is what ResolveFlag takes as an ordinary flag.
int32_t PuzzleOf(const char* name) {
    for (int32_t i = 0; i < kSavePuzzleCount; i++) {
        if (std::strcmp(kSavePuzzleCounterNames[i], name) == 0) {
            return i;
        }
    }
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether the first character after text[open] that is not blank starts a number or
// closes the array.
bool OpensNumberArray(const std::string& text, size_t open) {
    for (size_t i = open + 1; i < text.size(); i++) {
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        }
        return (c >= '0' && c <= '9') || c == ']';
    }
    return false;
}

} // namespace

// A token counts here when its old number lies in the world's range and its new one does not. With
// a range of 1 to 10, a renumbering from 5 to 116 yields 116; one from 5 to 7 yields nothing,
// since the world's token array already covers 7.
std::vector<int32_t> SaveManager_OwnNumberTokensOf(const SaveWorld& world) {
    const auto inRange = [&world](int32_t n) {
        return !world.tokens.Empty() && n >= world.tokens.first && n <= world.tokens.last;
    };
    std::vector<int32_t> numbers;
    for (const TokenRenumbering& row : TokenRenumberings()) {
        if (inRange(row.from) && !inRange(row.to)) {
            numbers.push_back(row.to);
        }
    }
    return numbers;
}

SaveFlagPlacement ResolveFlag(const SaveFlagRow& row) {
    const int32_t puzzle = PuzzleOf(row.name);
    if (puzzle < 0) {
        return { row.offset, row.width, -1 };
    }
    // A negative offset or width means no layout to apply, and the row's own placement is used
    // without a warning.
    const int32_t offset = GameConfig_GetPuzzleFlag(puzzle);
    const int32_t width = GameConfig_GetPuzzleSize(puzzle);
    if (offset >= 0 && width >= 0) {
        // Both ends are inclusive: offset 120 with 10 bits ends at 129 and is taken, offset 121
        // ends at 130 and is refused. A width of 0 is refused too.
        if (width != 0 && offset >= kPuzzleBitsFirst && offset + width - 1 <= kPuzzleBitsLast) {
            return { offset, width, puzzle };
        }
        SPDLOG_WARN("[SaveManager] {} declares an out-of-range puzzle layout (offset {:#x}, {} bits); falling back "
                    "to the vanilla placement",
                    row.name, offset, width);
    }
    return { row.offset, row.width, puzzle };
}

uint32_t ClampPuzzleCount(int32_t puzzle, uint32_t count, const char* name) {
    const int32_t pieces = hub_picture_get_piece_cost(puzzle);
    // The sign is tested before the cast, as a negative piece count would turn into a huge limit.
    // A negative count leaves the value unclamped.
    if (pieces < 0 || count <= static_cast<uint32_t>(pieces)) {
        return count;
    }
    SPDLOG_WARN("[SaveManager] {} is {} but the picture only has {} slots; clamping", name, count, pieces);
    return static_cast<uint32_t>(pieces);
}

// Bit 93, for example, is bit 5 of byte 11.
int32_t SaveManager_TestBit(const uint8_t* bytes, int32_t bit) {
    return (bytes[bit / 8] >> (bit % 8)) & 1;
}

int32_t SaveManager_GetBits(const uint8_t* bytes, int32_t first, int32_t count) {
    int32_t value = 0;
    for (int32_t i = 0; i < count; i++) {
        value |= SaveManager_TestBit(bytes, first + i) << i;
    }
    return value;
}

// Not interchangeable with SaveRecord::SetItemBit, which counts from 1 and picks its byte by (n -
// 1) / 8: number 8 is byte 1 here and byte 0 there.
void SaveManager_SetBit(uint8_t* bytes, int32_t bit, int32_t on) {
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    bytes[bit / 8] = on ? (bytes[bit / 8] | mask) : (bytes[bit / 8] & ~mask);
}

// Bits of value above count are dropped and neighbouring bits stay untouched: 9 in a width of 3 is
// stored as 1.
void SaveManager_SetBits(uint8_t* bytes, int32_t first, int32_t count, int32_t value) {
    for (int32_t i = 0; i < count; i++) {
        SaveManager_SetBit(bytes, first + i, (value >> i) & 1);
    }
}

void SaveManager_WriteRandoState(nlohmann::json& out, const RandoCheckState& state) {
    out = nlohmann::json::array({ state.checkId, state.itemId, state.sourceCheckId, state.sourceSubId, state.shuffled,
                                  state.obtained, state.skipped });
}

RandoCheckState SaveManager_ReadRandoCheckState(const nlohmann::json& array, RandoCheckState base) {
    // Elements past the seventh are ignored. Fields of base that the array does not carry pass
    // through unchanged.
    if (!array.is_array() || array.size() < kCheckStateElements) {
        throw std::runtime_error("a check state is not an array of seven elements");
    }
    base.checkId = static_cast<int32_t>(SaveJson::Number(array[0]));
    base.itemId = static_cast<int32_t>(SaveJson::Number(array[1]));
    base.sourceCheckId = static_cast<int32_t>(SaveJson::Number(array[2]));
    base.sourceSubId = static_cast<int32_t>(SaveJson::NumberOrBool(array[3]));
    base.shuffled = array[4].get<bool>();
    base.obtained = array[5].get<bool>();
    base.skipped = array[6].get<bool>();
    return base;
}

// The dumped text with arrays of numbers on one line.
static std::string FormatDumpedJson(const std::string& text);

std::string SaveManager_JsonToString(const nlohmann::json& value) {
    return FormatDumpedJson(value.dump(4, ' ', false, nlohmann::json::error_handler_t::strict));
}

std::string SaveManager_JsonToString(const nlohmann::ordered_json& value) {
    return FormatDumpedJson(value.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::strict));
}

// inString is tested before anything else, so inlineArray sees structure and never the content of
// a string.
static std::string FormatDumpedJson(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    bool inlineArray = false;
    // Text inside strings is copied as it stands: a bracket or comma there is data.
    bool inString = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (inString) {
            result += c;
            // An escape is copied as a pair, so that an escaped quote does not end the string
            // early.
            if (c == '\\' && i + 1 < text.size()) {
                result += text[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            result += c;
            continue;
        }
        // In [[1, 2], [3, 4]] the outer bracket is followed by another bracket and keeps its line
        // breaks, while both inner arrays are joined.
        if (c == '[' && i + 1 < text.size() && OpensNumberArray(text, i)) {
            inlineArray = true;
            result += c;
            continue;
        }
        if (!inlineArray) {
            result += c;
        } else if (IsSpace(c)) {
            continue;
        } else if (c == ']') {
            inlineArray = false;
            result += c;
        } else if (c == ',') {
            // The dump's line breaks and indentation are dropped inside the array, so the space
            // after the comma is put back here.
            result += ", ";
        } else {
            result += c;
        }
    }
    return result;
}
