#pragma once
/* A quiz question asset read for one language slot: the question's lines and the lines
 * of the right answer and two wrong answers. Byte 1 is R (right-answer variants), byte 2
 * W (further wrong options), then one 16-bit offset per language slot, low byte first;
 * at the slot's offset a string count and the strings, each a code byte, a length byte
 * and that many text bytes (0-terminated). Code 128 is a question line, 128 + k a line
 * of option k. Assets may come from mods and language packs: nothing is read outside
 * the given size. Any thread. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Lines kept per role; further lines of a role are dropped. */
#define QUIZ_ROLE_LINES 4
#define QUIZ_ROLES 4
#define QUIZ_ROLE_QUESTION 0
#define QUIZ_ROLE_RIGHT 1
#define QUIZ_ROLE_WRONG1 2
#define QUIZ_ROLE_WRONG2 3

typedef struct QuizQuestionLines {
    uint8_t count[QUIZ_ROLES];
    /* Pointers into the asset, each at a 0-terminated text. */
    const char* lines[QUIZ_ROLES][QUIZ_ROLE_LINES];
} QuizQuestionLines;

/* R and W of the asset; false when it is shorter than its header. */
bool quiz_asset_options(const uint8_t* asset, size_t size, int32_t* right, int32_t* wrong);
/* Fills out with the lines of the slot for the question and for options right, wrongA
 * and wrongB (roles 1, 2 and 3). False, with out emptied, when the asset fails a check:
 * the header, the slot's offset, the string count or a string runs past its end, a
 * string is not 0-terminated within its length, or R + W is 0. */
bool quiz_asset_read_lines(const uint8_t* asset, size_t size, int32_t languageSlot, int32_t right, int32_t wrongA,
                           int32_t wrongB, QuizQuestionLines* out);

#ifdef __cplusplus
}
#endif
