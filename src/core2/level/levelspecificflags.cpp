#include "core2/level/levelspecificflags.h"

#include "core2/state/flags_bitfield.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <spdlog/spdlog.h>

#include <cstring>

#define LEVEL_FLAGS_SOURCE "src/core2/level/levelspecificflags.c"

namespace {

uint8_t sLevelFlags[LEVEL_FLAG_COUNT / 8];

bool InRange(int32_t n) {
    if (n >= 0 && n < LEVEL_FLAG_COUNT) {
        return true;
    }
    SPDLOG_ERROR("[flags] level flag {} is outside 0..{}; ignored", n, LEVEL_FLAG_COUNT - 1);
    return false;
}

bool RangeInRange(int32_t first, int32_t count) {
    if (count <= 0 || (first >= 0 && first <= LEVEL_FLAG_COUNT - count)) {
        return true;
    }
    SPDLOG_ERROR("[flags] level flags {}..{} are outside 0..{}; ignored", first,
                 static_cast<int64_t>(first) + count - 1, LEVEL_FLAG_COUNT - 1);
    return false;
}

// The port's answer for flag n when a listener handled the query, else the stored bit.
int32_t Query(int32_t n) {
    LevelFlagQueryEvent query = {};
    query.index = n;
    EventSystemCallEvent(PortEventIds::OnGetLevelSpecificFlag, &query, LEVEL_FLAGS_SOURCE, 81,
                         LEVEL_FLAGS_SOURCE ":81");
    if (query.handled) {
        return query.result;
    }
    return InRange(n) && flags_bit_test(sLevelFlags, n);
}

void Write(int32_t n, int32_t value, bool raise) {
    if (!InRange(n)) {
        return;
    }
    const bool old = flags_bit_test(sLevelFlags, n);
    flags_bit_write(sLevelFlags, n, value);
    const bool now = flags_bit_test(sLevelFlags, n);
    if (raise && now != old) {
        flags_changed_raise(FLAG_KIND_LEVEL, n, now, 1, LEVEL_FLAGS_SOURCE, 111, LEVEL_FLAGS_SOURCE ":111");
    }
}

} // namespace

int32_t flags_level_get(int32_t n) {
    return Query(n);
}

int32_t flags_level_set_old(int32_t n, int32_t value) {
    const int32_t old = Query(n);
    Write(n, value, true);
    return old;
}

void flags_level_set(int32_t n, int32_t value) {
    Write(n, value, true);
}

void flags_level_write(int32_t n, int32_t value, int32_t raise) {
    Write(n, value, raise != 0);
}

void flags_level_write_bits(int32_t first, uint32_t value, int32_t count) {
    if (!RangeInRange(first, count)) {
        return;
    }
    flags_bits_write(sLevelFlags, first, value, count);
    flags_changed_raise(FLAG_KIND_LEVEL, first, static_cast<int32_t>(value), count, LEVEL_FLAGS_SOURCE, 123,
                        LEVEL_FLAGS_SOURCE ":123");
}

uint32_t flags_level_read_bits(int32_t first, int32_t count) {
    return RangeInRange(first, count) ? flags_bits_read(sLevelFlags, first, count) : 0;
}

void flags_level_clear(void) {
    std::memset(sLevelFlags, 0, sizeof(sLevelFlags));
}

void flags_level_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sLevelFlags);
    *data = sLevelFlags;
}
