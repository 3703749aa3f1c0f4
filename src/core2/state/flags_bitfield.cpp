/*
 * Stores the progress and global flags as bit arrays and reports writes to them as events. The
 * public functions of both arrays are thin calls into Get, Write, ReadBits and WriteBits, which
 * take a FlagArray naming the target, check the range and then use the flags_bit functions. Those
 * lower functions check nothing and work on any byte array. Clearing, backup and restore work on
 * whole arrays and raise no event, so listeners do not learn of them.
 */
#include "core2/state/flags_bitfield.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <spdlog/spdlog.h>

#include <cstring>

#define FLAGS_SOURCE "src/core2/flags_bitfield.c"

// Walk the table up to the -1 pair instead of computing one number from the other: the distance
// differs between runs, as in 102 to 255 and 125 to 268, and global flag 101 comes last.
const FlagMirrorPair gFlagMirrorTable[38] = {
    { 102, 255 }, { 103, 256 }, { 104, 257 }, { 105, 258 }, { 106, 259 }, { 107, 260 }, { 108, 261 }, { 109, 262 },
    { 110, 263 }, { 111, 264 }, { 112, 265 }, { 113, 266 }, { 114, 267 }, { 125, 268 }, { 126, 269 }, { 127, 270 },
    { 128, 271 }, { 129, 272 }, { 130, 273 }, { 131, 274 }, { 132, 275 }, { 133, 276 }, { 134, 277 }, { 135, 278 },
    { 136, 279 }, { 137, 280 }, { 138, 281 }, { 139, 282 }, { 140, 283 }, { 141, 284 }, { 142, 285 }, { 143, 286 },
    { 144, 287 }, { 145, 288 }, { 146, 289 }, { 147, 290 }, { 101, 291 }, { -1, -1 },
};

namespace {

ProgressFlags sProgress;
GlobalFlags sGlobal;
GlobalFlags sGlobalBackup;

// One flag array with its size, kind for events and the lines its writes raise from.
struct FlagArray {
    // The name appears in the log messages only. The line numbers and locations are passed along
    // with the events, one pair for single-bit and one for multi-bit writes.
    const char* name;
    uint8_t* bytes;
    int32_t flagCount;
    FlagKind kind;
    int32_t singleLine;
    const char* singleLocation;
    int32_t multiLine;
    const char* multiLocation;
};

const FlagArray sProgressArray = {
    "progress", sProgress.bytes,    PROGRESS_FLAG_COUNT, FLAG_KIND_PROGRESS, 146, FLAGS_SOURCE ":146",
    158,        FLAGS_SOURCE ":158"
};
const FlagArray sGlobalArray = {
    "global", sGlobal.bytes, GLOBAL_FLAG_COUNT, FLAG_KIND_GLOBAL, 309, FLAGS_SOURCE ":309", 321, FLAGS_SOURCE ":321"
};

bool FlagInRange(const FlagArray& array, int32_t n) {
    if (n >= 0 && n < array.flagCount) {
        return true;
    }
    SPDLOG_ERROR("[flags] {} flag {} is outside 0..{}; ignored", array.name, n, array.flagCount - 1);
    return false;
}

bool RangeInRange(const FlagArray& array, int32_t first, int32_t count) {
    // Comparing first with flagCount - count avoids the sum first + count, which could overflow.
    // With 200 flags and a count of 4, first may be at most 196. A count of 0 or less passes, and
    // the bit loops then touch nothing.
    if (count <= 0 || (first >= 0 && first <= array.flagCount - count)) {
        return true;
    }
    SPDLOG_ERROR("[flags] {} flags {}..{} are outside 0..{}; ignored", array.name, first,
                 static_cast<int64_t>(first) + count - 1, array.flagCount - 1);
    return false;
}

bool Get(const FlagArray& array, int32_t n) {
    return FlagInRange(array, n) && flags_bit_test(array.bytes, n);
}

// Writes the bit and answers the bit before; raises when asked and the bit changed.
bool Write(const FlagArray& array, int32_t n, int32_t value, bool raise) {
    if (!FlagInRange(array, n)) {
        return false;
    }
    const bool old = flags_bit_test(array.bytes, n);
    flags_bit_write(array.bytes, n, value);
    // Reading the bit back turns any value into the 0 or 1 that the event carries, and shows
    // whether the write changed it.
    const bool now = flags_bit_test(array.bytes, n);
    if (raise && now != old) {
        flags_changed_raise(array.kind, n, now, 1, FLAGS_SOURCE, array.singleLine, array.singleLocation);
    }
    return old;
}

uint32_t ReadBits(const FlagArray& array, int32_t first, int32_t count) {
    return RangeInRange(array, first, count) ? flags_bits_read(array.bytes, first, count) : 0;
}

void WriteBits(const FlagArray& array, int32_t first, uint32_t value, int32_t count) {
    if (!RangeInRange(array, first, count)) {
        return;
    }
    flags_bits_write(array.bytes, first, value, count);
    flags_changed_raise(array.kind, first, static_cast<int32_t>(value), count, FLAGS_SOURCE, array.multiLine,
                        array.multiLocation);
}

} // namespace

void flags_changed_raise(FlagKind kind, int32_t index, int32_t value, int32_t count, const char* file, int32_t line,
                         const char* location) {
    FlagChangedEvent event = {};
    event.flagKind = kind;
    event.index = index;
    event.value = value;
    event.count = count;
    EventSystemCallEvent(PortEventIds::OnGameFlagSet, &event, file, line, location);
}

bool flags_bit_test(const uint8_t* array, int32_t n) {
    return (array[n / 8] >> (n % 8)) & 1;
}

void flags_bit_write(uint8_t* array, int32_t n, int32_t value) {
    // Flag 13, for example, is byte 1 with mask 0x20.
    const uint8_t mask = static_cast<uint8_t>(1 << (n % 8));
    // Only the low byte decides, so a value of 256 clears the flag although it is not 0.
    if ((value & 0xFF) != 0) {
        array[n / 8] |= mask;
    } else {
        array[n / 8] &= static_cast<uint8_t>(~mask);
    }
}

uint32_t flags_bits_read(const uint8_t* array, int32_t first, int32_t count) {
    uint32_t bits = 0;
    for (int32_t i = 0; i < count; i++) {
        // The cast to unsigned comes before the shift, so that bit 31 can be set without signed
        // overflow. Past 32 flags the bits fold together: flag first + 32 is ORed into bit 0.
        bits |= static_cast<uint32_t>(flags_bit_test(array, first + i)) << (i % 32);
    }
    return bits;
}

void flags_bits_write(uint8_t* array, int32_t first, uint32_t value, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        flags_bit_write(array, first + i, (value >> (i % 32)) & 1);
    }
}

bool flags_progress_get(int32_t n) {
    return Get(sProgressArray, n);
}

uint32_t flags_progress_read_bits(int32_t first, int32_t count) {
    return ReadBits(sProgressArray, first, count);
}

void flags_progress_set(int32_t n, int32_t value) {
    Write(sProgressArray, n, value, true);
}

bool flags_progress_set_old(int32_t n, int32_t value) {
    return Write(sProgressArray, n, value, true);
}

void flags_progress_write(int32_t n, int32_t value, int32_t raise) {
    Write(sProgressArray, n, value, raise != 0);
}

void flags_progress_write_bits(int32_t first, uint32_t value, int32_t count) {
    WriteBits(sProgressArray, first, value, count);
}

void flags_progress_clear_all(void) {
    // Clears the array in place, so the pointer held in sProgressArray stays good.
    std::memset(sProgress.bytes, 0, sizeof(sProgress.bytes));
}

void flags_progress_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sProgress.bytes);
    *data = sProgress.bytes;
}

bool flags_global_get(int32_t n) {
    return Get(sGlobalArray, n);
}

uint32_t flags_global_read_bits(int32_t first, int32_t count) {
    return ReadBits(sGlobalArray, first, count);
}

void flags_global_set(int32_t n, int32_t value) {
    Write(sGlobalArray, n, value, true);
}

bool flags_global_set_old(int32_t n, int32_t value) {
    return Write(sGlobalArray, n, value, true);
}

void flags_global_write(int32_t n, int32_t value, int32_t raise) {
    Write(sGlobalArray, n, value, raise != 0);
}

void flags_global_write_bits(int32_t first, uint32_t value, int32_t count) {
    WriteBits(sGlobalArray, first, value, count);
}

void flags_global_clear_all(void) {
    std::memset(sGlobal.bytes, 0, sizeof(sGlobal.bytes));
}

void flags_global_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sGlobal.bytes);
    *data = sGlobal.bytes;
}

void flags_global_backup(void) {
    // There is a single backup, and a second call overwrites it. Before the first call it is all
    // zero, so a restore would then clear every global flag.
    sGlobalBackup = sGlobal;
}

void flags_global_restore(void) {
    // The bytes are copied into the live array, so pointers given out by flags_global_save_section
    // still refer to it.
    sGlobal = sGlobalBackup;
}
