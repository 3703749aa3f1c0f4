// Reading a question asset's lines for one language slot, bounded by the asset's size.
#include "core2/quiz/questionasset.h"

#include <cstring>

namespace {

// Turns a question's packed bytes into up to four text pointers per role. The reader takes R and W
// from the header, follows the slot's offset and walks the strings one after another, checking
// each before its role is looked up. The pointers lead into the caller's buffer, which must
// outlive them.
constexpr size_t kOffsetTable = 3;
constexpr uint8_t kQuestionCode = 128;

// The role a string's code stands for, or -1 for a string no role shows.
int32_t RoleOf(uint8_t code, int32_t right, int32_t wrongA, int32_t wrongB) {
    // Checked first, so a wrong option of 0 (none drawn) matches no string. Code 130 is option 2.
    if (code == kQuestionCode) {
        return QUIZ_ROLE_QUESTION;
    }
    const int32_t option = code - kQuestionCode;
    if (option == right) {
        return QUIZ_ROLE_RIGHT;
    }
    if (option == wrongA) {
        return QUIZ_ROLE_WRONG1;
    }
    if (option == wrongB) {
        return QUIZ_ROLE_WRONG2;
    }
    return -1;
}

} // namespace

bool quiz_asset_options(const uint8_t* asset, size_t size, int32_t* right, int32_t* wrong) {
    if (asset == nullptr || size < kOffsetTable) {
        return false;
    }
    *right = asset[1];
    *wrong = asset[2];
    return true;
}

bool quiz_asset_read_lines(const uint8_t* asset, size_t size, int32_t languageSlot, int32_t right, int32_t wrongA,
                           int32_t wrongB, QuizQuestionLines* out) {
    std::memset(out, 0, sizeof(*out));
    int32_t r = 0;
    int32_t w = 0;
    if (!quiz_asset_options(asset, size, &r, &w) || r + w == 0 || languageSlot < 0) {
        return false;
    }
    // Slot 1 gives 3 + 2 = 5, so its offset lies in bytes 5 and 6.
    const size_t table = kOffsetTable + 2 * static_cast<size_t>(languageSlot);
    if (table + 2 > size) {
        return false;
    }
    size_t at = static_cast<size_t>(asset[table]) | static_cast<size_t>(asset[table + 1]) << 8;
    if (at >= size) {
        return false;
    }
    const uint8_t strings = asset[at++];
    // Filled apart and copied out only at the end, so a bad later string leaves out empty.
    QuizQuestionLines found = {};
    for (uint8_t n = 0; n < strings; n++) {
        if (at + 2 > size) {
            return false;
        }
        const uint8_t code = asset[at];
        const size_t length = asset[at + 1];
        const size_t text = at + 2;
        // The length counts the closing 0, and the bound must be tested before the last byte is
        // read.
        if (length == 0 || text + length > size || asset[text + length - 1] != 0) {
            return false;
        }
        at = text + length;
        const int32_t role = RoleOf(code, right, wrongA, wrongB);
        if (role >= 0 && found.count[role] < QUIZ_ROLE_LINES) {
            found.lines[role][found.count[role]++] = reinterpret_cast<const char*>(asset + text);
        }
    }
    *out = found;
    return true;
}
