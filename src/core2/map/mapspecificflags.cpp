/*
 * Keeps 32 flags in one word shared by all the functions here. Writes of single flags and of runs
 * of flags end in flags_map_write, the one place that raises a change event. Replacing or clearing
 * the word and flags_map_clear_bit change it silently.
 */
#include "core2/map/mapspecificflags.h"

#include "core2/state/flags_bitfield.h"

#define MAP_FLAGS_SOURCE "src/core2/map/mapspecificflags.c"

namespace {

uint32_t sMapFlags;

uint32_t Mask(int32_t n) {
    // The mask keeps the shift within 0 to 31 for any n: 33 gives bit 1 and -1 gives bit 31.
    return 1u << (n & 31);
}

} // namespace

bool flags_map_get(int32_t n) {
    return (sMapFlags & Mask(n)) != 0;
}

uint32_t flags_map_word_get(void) {
    return sMapFlags;
}

void flags_map_word_set(uint32_t word) {
    sMapFlags = word;
}

void flags_map_clear(void) {
    sMapFlags = 0;
}

bool flags_map_clear_bit(int32_t n) {
    const bool old = flags_map_get(n);
    sMapFlags &= ~Mask(n);
    return old;
}

void flags_map_write(int32_t n, int32_t value, int32_t raise) {
    const bool old = flags_map_get(n);
    const bool now = value != 0;
    if (now) {
        sMapFlags |= Mask(n);
    } else {
        sMapFlags &= ~Mask(n);
    }
    // The word already holds the new bit when the event is raised.
    if (raise != 0 && now != old) {
        flags_changed_raise(FLAG_KIND_MAP, n, now, 1, MAP_FLAGS_SOURCE, 68, MAP_FLAGS_SOURCE ":68");
    }
}

void flags_map_set(int32_t n, int32_t value) {
    flags_map_write(n, value, 1);
}

uint32_t flags_map_read_bits(int32_t first, int32_t count) {
    uint32_t bits = 0;
    for (int32_t i = 0; i < count; i++) {
        bits |= static_cast<uint32_t>(flags_map_get(first + i)) << (i & 31);
    }
    return bits;
}

void flags_map_write_bits(int32_t first, uint32_t value, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        flags_map_set(first + i, (value >> (i & 31)) & 1);
    }
}
