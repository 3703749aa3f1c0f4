// Text banks: the bank of a text id fetched by asset id, the section of the text
// language picked from its offsets table with every read inside the bank, and the
// game's text language.
#include "core2/dialog/binload.h"

#include "core2/model/assetfetch.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/ResourceHelpers.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// Holds a record of one current text bank and finds the section in it for the chosen language.
// dialog_bank_load fetches the asset, gets a slot for sLanguage, resolves it with
// dialog_bank_section, stores the result in sBank and then tells the listeners. The language is
// read at load time, so a change shows at the next load. Release and reset forget the record
// without freeing the data.
constexpr const char* kSource = "src/core2/dialog/binload";
constexpr int32_t kLoadedLine = 68;
constexpr const char* kLoadedLocation = "src/core2/dialog/binload:68";
// The byte before the offsets table.
constexpr size_t kTableStart = 1;
constexpr size_t kOffsetBytes = 2;
constexpr uint8_t kCommandByte = 253;
constexpr uint8_t kExtendedLetter = 'j';
constexpr uint8_t kFontDigitZero = 16;
constexpr uint8_t kFontColon = '>';

// The defaults stand for no bank. data is the start of the whole bank, while sectionSize counts
// from the chosen section to the bank's end, later sections included.
struct TextBank {
    uint8_t* data = nullptr;
    int32_t id = -1;
    size_t sectionSize = 0;
};

TextBank sBank;
uint8_t sLanguage = 0;

void ForgetBank() {
    sBank = {};
}

} // namespace

// Slot n has its offset at byte 1 + 2n. With offsets 7, 40 and 90 the table fills bytes 1 to 6;
// slot 3 would need bytes 7 and 8, which end past 7, so the answer is null.
const uint8_t* dialog_bank_section(const uint8_t* bank, size_t size, int32_t slot, size_t* sectionSize) {
    if (sectionSize != nullptr) {
        *sectionSize = 0;
    }
    if (bank == nullptr || slot < 0) {
        return nullptr;
    }
    // The table ends where the first section starts: every slot up to the one asked
    // for must lie before each section named so far.
    size_t tableEnd = size;
    size_t offset = 0;
    for (size_t k = 0; k <= static_cast<size_t>(slot); k++) {
        const size_t at = kTableStart + kOffsetBytes * k;
        if (at + kOffsetBytes > tableEnd) {
            return nullptr;
        }
        // Low byte first: the bytes 7 and 1 give 7 + 256 = 263.
        offset = static_cast<size_t>(bank[at]) | static_cast<size_t>(bank[at + 1]) << 8;
        tableEnd = std::min(tableEnd, offset);
    }
    // The loop checks where the table entries lie, not where the last offset points. It must fall
    // inside the bank and behind its own entry, so for slot 0 at 3 or later.
    if (offset >= size || offset < kTableStart + kOffsetBytes * (static_cast<size_t>(slot) + 1)) {
        return nullptr;
    }
    if (sectionSize != nullptr) {
        *sectionSize = size - offset;
    }
    return bank + offset;
}

uint8_t* dialog_bank_load(int32_t textId) {
    // Forgetting first means that a failed load leaves no bank and a section size of 0.
    ForgetBank();
    auto* data = static_cast<uint8_t*>(asset_fetch(textId));
    if (data == nullptr) {
        spdlog::warn("Text bank {} does not load", textId);
        return nullptr;
    }
    // A negative size turned unsigned would become huge and defeat the bounds checks, so it is
    // raised to 0 first.
    const auto size = static_cast<size_t>(std::max(asset_size_get(), 0));
    const int32_t slot = ResourceHelpers_GetAssetLanguageSlot(static_cast<uint32_t>(textId), sLanguage);
    size_t sectionSize = 0;
    const uint8_t* section = dialog_bank_section(data, size, slot, &sectionSize);
    if (section == nullptr) {
        spdlog::warn("Text bank {} ({} bytes) holds no section for language slot {}", textId, size, slot);
        return nullptr;
    }
    uint8_t* text = data + (section - data);
    // Stored before the event, so a listener that asks for the section size gets the new bank's.
    sBank = { data, textId, sectionSize };
    DialogLoadedArgs args = {};
    args.bankId = textId;
    args.text = reinterpret_cast<char*>(text);
    EventSystemCallEvent(PortEventIds::OnDialogLoaded, &args, kSource, kLoadedLine, kLoadedLocation);
    return text;
}

int32_t dialog_bank_section_size(void) {
    return static_cast<int32_t>(sBank.sectionSize);
}

// The id is ignored: whichever bank is current is forgotten.
void dialog_bank_release(int32_t) {
    ForgetBank();
}

void dialog_bank_reset(void) {
    ForgetBank();
}

int32_t dialog_language_get(void) {
    return sLanguage;
}

void dialog_language_set(int32_t index) {
    // An index out of range keeps the present language.
    if (index >= 0 && index < ResourceHelpers_GetLanguageCount()) {
        sLanguage = static_cast<uint8_t>(std::min<int32_t>(index, UINT8_MAX));
    }
}

void dialog_language_reset(void) {
    sLanguage = 0;
}

// The second byte is read only after the first matches, so an empty text is not read past its
// terminator.
bool dialog_text_is_extended(const uint8_t* text) {
    return text != nullptr && text[0] == kCommandByte && text[1] == kExtendedLetter;
}

// Rewrites the text in place up to its zero byte: "12:30" becomes 17, 18, '>', 19, 16. None of the
// results is a digit, a colon or zero, so a second run changes nothing.
void dialog_text_digits_to_font(uint8_t* text) {
    if (text == nullptr) {
        return;
    }
    for (uint8_t* c = text; *c != 0; c++) {
        if (*c >= '0' && *c <= '9') {
            *c = static_cast<uint8_t>(*c - '0' + kFontDigitZero);
        } else if (*c == ':') {
            *c = kFontColon;
        }
    }
}
