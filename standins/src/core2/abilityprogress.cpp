/*
 * Offers a zeroed eight-byte save section, while every ability bit reads as 0 whatever those bytes
 * hold.
 */
#include "core2/abilityprogress.h"

namespace {
uint8_t sAbilityWords[8];
}

// The caller gets a pointer to the static array itself, not a copy, so writes through it persist.
void ability_save_section_get(int32_t* size, uint8_t** data) {
    *size = sizeof(sAbilityWords);
    *data = sAbilityWords;
}

int32_t ability_test_bit(int32_t) {
    return 0;
}

void ability_reset(void) {}
void ability_learn_all(void) {}
void ability_hints_show_all(void) {}
void ability_first_use_hint(int32_t) {}
