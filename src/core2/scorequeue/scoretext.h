#pragma once
// The number a HUD display prints, kept in its record until the print buffer's flush.
#include "core2/util/textops.h"

#include <stdint.h>

// Room for any 32-bit value with its sign and the terminating zero.
#define SCORE_TEXT_SIZE 12

inline void score_text_set(char* text, int32_t value) {
    text[0] = '\0';
    text_append_int(text, value);
}
