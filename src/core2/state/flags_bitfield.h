#pragma once
/* The game's flag arrays of the game file and of the running game, and bit
 * operations over any byte array.
 *
 * Flag n of a byte array is bit n mod 8 (least significant first) of byte n / 8.
 * ProgressFlags (flags 0 to 295) are saved with the game file; GlobalFlags (flags 0
 * to 199) live while the program runs. Every write that changes a stored bit raises
 * "OnGameFlagSet" with a FlagChangedEvent; multi-bit writes raise one event always.
 * Flag numbers outside an array are logged and ignored: reads answer 0, writes
 * change nothing and raise nothing. Game thread only. */
#include <stdint.h>

#define PROGRESS_FLAG_COUNT 296
#define GLOBAL_FLAG_COUNT 200

typedef struct ProgressFlags {
    uint8_t bytes[PROGRESS_FLAG_COUNT / 8];
} ProgressFlags;

typedef struct GlobalFlags {
    uint8_t bytes[GLOBAL_FLAG_COUNT / 8];
} GlobalFlags;

/* The array a FlagChangedEvent names. */
typedef enum FlagKind {
    FLAG_KIND_PROGRESS = 0,
    FLAG_KIND_GLOBAL = 1,
    FLAG_KIND_LEVEL = 2,
    FLAG_KIND_MAP = 3,
} FlagKind;

/* The record of "OnGameFlagSet". */
typedef struct FlagChangedEvent {
    bool handled;
    int32_t flagKind;
    /* The flag written, or the first flag of a multi-bit write. */
    int32_t index;
    /* The new bit (0 or 1), or the bits of a multi-bit write. */
    int32_t value;
    /* 1, or the number of bits of a multi-bit write. */
    int32_t count;
} FlagChangedEvent;

/* One global flag that the game file carries in a progress flag. */
typedef struct FlagMirrorPair {
    int32_t globalFlag;
    int32_t progressFlag;
} FlagMirrorPair;

/* The 37 mirrored pairs, ended by a pair whose global flag is -1. */
extern const FlagMirrorPair gFlagMirrorTable[38];

/* Raises "OnGameFlagSet" with the record, from the given source file and line. */
void flags_changed_raise(FlagKind kind, int32_t index, int32_t value, int32_t count, const char* file, int32_t line,
                         const char* location);

/* Generic bit operations; the caller keeps every flag inside its array. */
bool flags_bit_test(const uint8_t* array, int32_t n);
/* Sets flag n when the low byte of value is not 0, else clears it. */
void flags_bit_write(uint8_t* array, int32_t n, int32_t value);
/* Bit i (taken modulo 32) of the answer is flag first + i. */
uint32_t flags_bits_read(const uint8_t* array, int32_t first, int32_t count);
/* Flag first + i takes bit i (taken modulo 32) of value. */
void flags_bits_write(uint8_t* array, int32_t first, uint32_t value, int32_t count);

bool flags_progress_get(int32_t n);
uint32_t flags_progress_read_bits(int32_t first, int32_t count);
void flags_progress_set(int32_t n, int32_t value);
/* As flags_progress_set; answers the bit before the write. */
bool flags_progress_set_old(int32_t n, int32_t value);
/* Raises only when raise is not 0 and the bit changed. */
void flags_progress_write(int32_t n, int32_t value, int32_t raise);
/* Writes count bits and raises one event, whether or not a bit changed. */
void flags_progress_write_bits(int32_t first, uint32_t value, int32_t count);
/* Clears every progress flag without raising. */
void flags_progress_clear_all(void);
/* *size receives 37 and *data the live array (save section 12). */
void flags_progress_save_section(int32_t* size, uint8_t** data);

bool flags_global_get(int32_t n);
uint32_t flags_global_read_bits(int32_t first, int32_t count);
void flags_global_set(int32_t n, int32_t value);
bool flags_global_set_old(int32_t n, int32_t value);
void flags_global_write(int32_t n, int32_t value, int32_t raise);
void flags_global_write_bits(int32_t first, uint32_t value, int32_t count);
void flags_global_clear_all(void);
/* *size receives 25 and *data the live array. */
void flags_global_save_section(int32_t* size, uint8_t** data);
/* Copy the whole global-flag block to its backup and back, without raising. */
void flags_global_backup(void);
void flags_global_restore(void);
