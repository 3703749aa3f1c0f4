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
/* The learned word, read and replaced whole; the hint word replaced whole. */
uint32_t ability_learned_mask_get(void);
void ability_learned_mask_set(uint32_t word);
void ability_hint_shown_mask_set(uint32_t word);
/* Bit n of the hint word; setting it. */
int32_t ability_hint_shown_test(int32_t n);
void ability_hint_shown_mark(int32_t n);
/* Sets (learned != 0) or clears bit n; raises "OnAbilityLearned" when the bit changed
 * (the optional form only when raise is also non-zero). Bits outside 0 to 31 are
 * ignored. */
void ability_set(int32_t n, int32_t learned);
void ability_set_optional_event(int32_t n, int32_t learned, int32_t raise);
/* Marks every ability learned / every ability hint shown. */
void ability_learn_all(void);
void ability_hints_show_all(void);
/* The first-use hint of ability n, shown once: the jingle, the hint's dialog or map
 * flag, and its hint bit. */
void ability_first_use_hint(int32_t n);
