#pragma once
/* Collected shaman tokens. */
#include <stdint.h>

/* Save section 15: *size receives 16 and *data the live collected-token bit array. */
void tokenscore_save_section(int32_t* size, uint8_t** data);
/* Clears every collected token (new game). */
void tokenscore_clear(void);
