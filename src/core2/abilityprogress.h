#pragma once
/* Learned and used abilities. */
#include <stdint.h>

/* Save section 10: *size receives 8 and *data the two live 32-bit ability words
 * (learned, then used). */
void ability_save_section_get(int32_t* size, uint8_t** data);
/* New game: both ability words cleared. */
void ability_reset(void);
/* Bit n of the learned-abilities word (0 or 1). */
int32_t ability_test_bit(int32_t n);
/* Marks every ability learned / every ability hint shown. */
void ability_learn_all(void);
void ability_hints_show_all(void);
/* The first-use hint of ability n, shown once. */
void ability_first_use_hint(int32_t n);
