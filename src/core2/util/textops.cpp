/*
 * Appends, copies and measures strings byte by byte, with each append first walking the text to
 * its terminator.
 */
#include "core2/util/textops.h"

void text_append_int(char* text, int32_t n) {
    char* out = text + text_length(text);
    // Widened, so that the most negative value has a magnitude too.
    int64_t value = n;
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    // Digits come out lowest first, 120 as 0, 2, 1, and are written back in reverse. An int32_t
    // needs at most ten.
    char digits[12];
    int32_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        *out++ = digits[--count];
    }
    *out = '\0';
}

void text_append(char* text, const char* other) {
    text_copy(text + text_length(text), other);
}

void text_copy(char* destination, const char* source) {
    while ((*destination++ = *source++) != '\0') {
    }
}

int32_t text_length(const char* text) {
    int32_t length = 0;
    while (text[length] != '\0') {
        length++;
    }
    return length;
}
