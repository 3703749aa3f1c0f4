/*
 * Provides list linking, byte copying and pitch ratios that keep no state of their own.
 */
#include "core1/audiolib/audioutil.h"

void audio_list_link(AudioListNode* node, AudioListNode* after) {
    node->prev = after;
    node->next = after->next;
    if (after->next != nullptr) {
        after->next->prev = node;
    }
    after->next = node;
}

// The previous node may be the list head, which needs no special case.
void audio_list_unlink(AudioListNode* node) {
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    }
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    }
}

void audio_copy_bytes(const void* source, void* destination, int32_t n) {
    const auto* from = static_cast<const uint8_t*>(source);
    auto* to = static_cast<uint8_t*>(destination);
    for (int32_t i = 0; i < n; i++) {
        to[i] = from[i];
    }
}

float audio_cents_to_ratio(int32_t cents) {
    float ratio = 1.0f;
    // One cent up or down, about 2 to the power of 1/1200 or its inverse.
    float factor = cents >= 0 ? 1.0005778f : 0.99942255f;
    uint32_t n = cents >= 0 ? static_cast<uint32_t>(cents) : 0u - static_cast<uint32_t>(cents);
    // Each set bit of n multiplies in one squared factor: 5 cents, binary 101, uses the first and
    // fourth powers.
    while (n != 0) {
        if ((n & 1) != 0) {
            ratio *= factor;
        }
        n >>= 1;
        factor *= factor;
    }
    return ratio;
}
