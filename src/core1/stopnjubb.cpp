/*
 * Keeps item flags in one word and lets an event listener answer queries ahead of it. Changes go
 * straight to the word without asking the listener, so an answer can differ from what is stored.
 * The demo override saves the answers, not the raw word, then overwrites the item bits until
 * secretitem_apply_pending writes the saved answers back.
 */
#include "core1/stopnjubb.h"

#include "core2/state/savedata.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cstring>

namespace {

constexpr int32_t kStoreAttempts = 5;
// Bits 0 to 17 of the word, cleared when the save device reports damage.
constexpr uint32_t kDamagedBits = 0x3FFFF;

uint32_t sWord;
bool sDemoOverride;
// Two bits per item, item 1's unlocked bit highest and item 7's collected bit lowest.
uint16_t sSavedForDemo;

bool IsItem(int32_t item) {
    return item >= SECRETITEM_FIRST && item <= SECRETITEM_LAST;
}

uint32_t Bit(int32_t item, int32_t which) {
    // Item 3 has its unlocked bit at 2 and its collected bit at 9.
    return 1u << (which != 0 ? item - 1 : item + 6);
}

// Runs one device call on the word's bytes until it succeeds, five attempts at most.
void RetryDevice(int32_t (*call)(uint8_t*)) {
    // The device call gets a copy, so whatever it does to the bytes, sWord stays as it was.
    uint8_t bytes[sizeof(sWord)];
    std::memcpy(bytes, &sWord, sizeof(bytes));
    for (int32_t attempt = 1; attempt <= kStoreAttempts; attempt++) {
        if (call(bytes) == 0) {
            return;
        }
    }
}

} // namespace

bool secretitem_has(int32_t item, int32_t which) {
    SecretItemQueryEvent query = {};
    query.item = item;
    EventSystemCallEvent(PortEventIds::OnSnJItemState, &query, "stopnjubb.c", 269, "stopnjubb.c:269");
    if (query.handled) {
        return query.result != 0;
    }
    // The range check must come first, since item 0 would make Bit shift by -1.
    return IsItem(item) && (sWord & Bit(item, which)) != 0;
}

void secretitem_set(int32_t item, int32_t which, int32_t value) {
    if (!IsItem(item)) {
        return;
    }
    if (value & 1) {
        sWord |= Bit(item, which);
    } else {
        sWord &= ~Bit(item, which);
    }
}

void secretitem_store(void) {
    RetryDevice(savedata_write_error);
}

void secretitem_set_and_store(int32_t item, int32_t which, int32_t value) {
    secretitem_set(item, which, value);
    secretitem_store();
}

void secretitem_load(void) {
    uint8_t bytes[sizeof(sWord)];
    std::memcpy(bytes, &sWord, sizeof(bytes));
    if (savedata_device_error(bytes) != 0) {
        sWord &= ~kDamagedBits;
        secretitem_store();
    }
    secretitem_store();
}

void secretitem_refresh_state(void) {
    // Without this check a second start would save the demo's own flags over the real ones.
    if (sDemoOverride) {
        return;
    }
    sDemoOverride = true;
    uint32_t saved = 0;
    for (int32_t item = SECRETITEM_FIRST; item <= SECRETITEM_LAST; item++) {
        saved = saved * 2 + secretitem_has(item, 1);
        saved = saved * 2 + secretitem_has(item, 0);
    }
    sSavedForDemo = static_cast<uint16_t>(saved);
    for (int32_t item = SECRETITEM_FIRST; item <= SECRETITEM_LAST; item++) {
        secretitem_set(item, 1, 1);
        secretitem_set(item, 0, 0);
    }
}

void secretitem_apply_pending(void) {
    if (!sDemoOverride) {
        return;
    }
    uint32_t saved = sSavedForDemo;
    // Unpacks in the reverse of the packing order: the last bit pushed, item 7's collected bit,
    // comes off first.
    for (int32_t item = SECRETITEM_LAST; item >= SECRETITEM_FIRST; item--) {
        secretitem_set(item, 0, saved & 1);
        saved >>= 1;
        secretitem_set(item, 1, saved & 1);
        saved >>= 1;
    }
    sSavedForDemo = 0;
    sDemoOverride = false;
}

uint32_t secretitem_word_get(void) {
    return sWord;
}

void secretitem_word_set(uint32_t word) {
    sWord = word;
}
