#pragma once
/* Counted bit sets: a 32-bit bit count followed by 32-bit words; bit n is bit n mod 32
 * of word n / 32. One heap block, freed with heap_free. Bits outside the count read
 * as clear and are never written. Game thread. */
#include <stdint.h>

typedef struct BitSet {
    int32_t count;
    uint32_t words[];
} BitSet;

/* A zeroed set of n bits; null when n is negative or the heap has no room. */
BitSet* bitset_new(int32_t n);
/* Sets (value not 0) or clears every bit. */
void bitset_fill(BitSet* set, int32_t value);
void bitset_write(BitSet* set, int32_t n, int32_t value);
bool bitset_test(const BitSet* set, int32_t n);
