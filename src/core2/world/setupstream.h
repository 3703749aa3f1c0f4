#pragma once
/* A map's setup data as the game reads it: a stream of one-byte tags and 32-bit
 * words, copied as they lie in the data. Every read is preceded by a tag test; a tag
 * that does not match is held for the next test, so a failed test never consumes a
 * second byte. Tag 0 ends a level of the stream.
 *
 * The stream never reads past the end of its data: a tag test there fails, a word
 * read there gives zeros, and either marks the stream exhausted so that readers can
 * stop. Game thread. */
#include <stddef.h>
#include <stdint.h>

typedef struct SetupStream SetupStream;

/* A stream over size bytes of data, which the caller keeps while the stream lives.
 * Null when the heap has no room. */
SetupStream* setupstream_open_buffer(const void* data, size_t size);
/* Frees the stream (not its data); null is allowed. */
void setupstream_free(SetupStream* stream);

/* True, consuming the tag, when the next tag is tag; otherwise false and the tag
 * stays pending for the next test. */
bool setupstream_expect_tag(SetupStream* stream, int32_t tag);
/* Copy the next bytes into out: n bytes (transfer and transfer_bytes), one 4-byte
 * word, or n words. */
void setupstream_transfer(SetupStream* stream, void* out, int32_t n);
void setupstream_transfer_word(SetupStream* stream, void* out);
void setupstream_transfer_bytes(SetupStream* stream, void* out, int32_t n);
void setupstream_transfer_words(SetupStream* stream, void* out, int32_t n);
/* After a matching tag, read one byte, a 2-byte short, one word, n bytes or n words
 * into out and answer true; on another tag answer false and read nothing. */
bool setupstream_read_tagged_byte(SetupStream* stream, int32_t tag, void* out);
bool setupstream_read_tagged_short(SetupStream* stream, int32_t tag, void* out);
bool setupstream_read_tagged_word(SetupStream* stream, int32_t tag, void* out);
bool setupstream_read_tagged_bytes(SetupStream* stream, int32_t tag, void* out, int32_t n);
bool setupstream_read_tagged_words(SetupStream* stream, int32_t tag, void* out, int32_t n);
/* Whether a read has met the end of the data. */
bool setupstream_exhausted(const SetupStream* stream);

/* The setup data of map, read through the port's resource layer; null when the map
 * has none. */
SetupStream* setupstream_open_map(int32_t map);
