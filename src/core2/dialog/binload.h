#pragma once
/* Text banks: one asset per text id holding its text in one or more languages, and
 * the game's text language.
 *
 * A bank is a byte the game skips, then a table of 16-bit little-endian offsets, one
 * per language slot, from the bank's start to the slot's section; the sections follow
 * the table. A section is the bottom list and the top list, each a count byte and
 * that many lines (code byte, length byte, the line's bytes, zero-terminated within
 * them). Banks come from language packs and romhacks: a slot past the offsets table
 * or an offset past the bank is refused, never read. Game thread. */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The section of language slot in the bank of size bytes; null (and *sectionSize 0)
 * when the slot lies past the offsets table, which ends where the first section
 * starts, or its section starts past the bank. *sectionSize receives the bytes from
 * the section to the bank's end; sectionSize may be null. */
const uint8_t* dialog_bank_section(const uint8_t* bank, size_t size, int32_t slot, size_t* sectionSize);

/* Fetches the bank of textId and answers the section of the text language (or of
 * the slot a language pack gives that text), after "OnDialogLoaded" let the port
 * edit it in place; null, logged, when the bank does not load or is refused. */
uint8_t* dialog_bank_load(int32_t textId);
/* The bytes from the section dialog_bank_load last answered to its bank's end; 0
 * when it answered null or the bank was forgotten. Readers of the section stay
 * inside them. */
int32_t dialog_bank_section_size(void);
/* Forgets the current bank; the asset stays with the resource layer. */
void dialog_bank_release(int32_t textId);
/* The same at map load. */
void dialog_bank_reset(void);

/* The text language index in use (0 at game start). */
int32_t dialog_language_get(void);
/* Takes index as the text language when it is at least 0 and below the port's
 * language count; otherwise the language stays. */
void dialog_language_set(int32_t index);
/* Language 0; at game start. */
void dialog_language_reset(void);

/* True when text begins with byte 253 and 'j': a line in the extended font. */
bool dialog_text_is_extended(const uint8_t* text);
/* In place up to the terminating zero: '0' to '9' become 16 to 25 and ':' becomes
 * '>', the extended font's digit codes. */
void dialog_text_digits_to_font(uint8_t* text);

#ifdef __cplusplus
}
#endif
