#pragma once
/* Collected shaman tokens: 125 numbered tokens (1..125) in 16 bytes saved with the
 * game. Token n is bit (n mod 8) of byte (n - 1) / 8. Numbers outside 1..125 are
 * never collected and cannot be set. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#define TOKEN_NUMBER_MAX 125

/* Whether token n is collected; a listener of "OnIsZorbleTokenScoreCollected" that
 * sets handled answers instead. */
bool tokenscore_is_collected(int32_t n);
void tokenscore_set_collected(int32_t n, bool on);
/* Save section 15: *size receives 16 and *data the live collected-token bit array. */
void tokenscore_save_section(int32_t* size, uint8_t** data);
/* Clears every collected token (new game). */
void tokenscore_clear(void);
