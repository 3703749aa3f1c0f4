/*
 * Allocates bit sets with room rounded up to whole words, and checks single-bit reads and writes
 * against the stored bit count.
 */
#include "core2/util/bitset.h"

#include "core1/heap.h"

#include <cstring>

namespace {

// Rounds up: 32 bits take one word, 33 take two, 0 take none.
int32_t WordCount(int32_t bits) {
    return (bits + 31) / 32;
}

} // namespace

BitSet* bitset_new(int32_t n) {
    if (n < 0) {
        return nullptr;
    }
    auto* set = static_cast<BitSet*>(heap_calloc(sizeof(BitSet) + sizeof(uint32_t) * WordCount(n)));
    if (set != nullptr) {
        set->count = n;
    }
    return set;
}

void bitset_fill(BitSet* set, int32_t value) {
    // Fills whole words, so spare bits of the last word change too; the range check in bitset_test
    // keeps them from being seen.
    std::memset(set->words, value != 0 ? 0xFF : 0, sizeof(uint32_t) * WordCount(set->count));
}

void bitset_write(BitSet* set, int32_t n, int32_t value) {
    if (n < 0 || n >= set->count) {
        return;
    }
    const uint32_t bit = 1u << (n % 32);
    if (value != 0) {
        set->words[n / 32] |= bit;
    } else {
        set->words[n / 32] &= ~bit;
    }
}

bool bitset_test(const BitSet* set, int32_t n) {
    if (n < 0 || n >= set->count) {
        return false;
    }
    return (set->words[n / 32] >> (n % 32)) & 1u;
}
