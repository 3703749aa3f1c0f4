#pragma once
/* A map's setup data as the game reads it: a stream of one-byte tags and 32-bit
 * words, opened by map id and closed after reading. Tag 0 ends a level of the
 * stream. Game thread. */
#include <stdint.h>

typedef struct SetupStream SetupStream;

/* True, consuming the tag, when the next tag is tag; otherwise false and the tag
 * stays pending for the next test. */
bool setupstream_expect_tag(SetupStream* stream, int32_t tag);
/* Reads n words after a matching tag; false, reading nothing, on another tag. */
bool setupstream_read_tagged_words(SetupStream* stream, int32_t tag, void* out, int32_t n);
/* Reads n words into out. */
void setupstream_transfer_words(SetupStream* stream, void* out, int32_t n);
