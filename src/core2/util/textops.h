#pragma once
/* Operations on the game's NUL-terminated byte strings. The caller provides the room;
 * there are no length limits. */
#include <stdint.h>

/* Appends n in decimal: a minus sign for negative n, the digits without leading
 * zeros ("0" for 0). */
void text_append_int(char* text, int32_t n);
void text_append(char* text, const char* other);
void text_copy(char* destination, const char* source);
int32_t text_length(const char* text);
