// Pellessa, the hint-giver: ten appearances in the hub, each telling three secrets about
// the villain that answer the quiz board's villain questions, with the same answer
// variants; after the third she offers to fill the player's health, once per appearance.
#include "core2/lair/lair.h"

#include "core2/quiz/quiz.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"

namespace {

constexpr int32_t kPatternSetFlag = 92;
constexpr int32_t kPatternFlags = 211;
constexpr int32_t kPatternBits = 8;
constexpr int32_t kVariantFlags = 38;
constexpr int32_t kVariantsReadyFlag = 98;

} // namespace

void hub_villain_answers_prepare(void) {
    if (!flags_progress_get(kPatternSetFlag) || flags_global_get(kVariantsReadyFlag)) {
        return;
    }
    rand_seed_reset_skip(static_cast<int32_t>(flags_progress_read_bits(kPatternFlags, kPatternBits)));
    for (int32_t q = 0; q < quiz_bank_size(QUIZ_BANK_VILLAIN); q++) {
        flags_global_write_bits(kVariantFlags + 2 * q, static_cast<uint32_t>(rand_int_range(0, 3)), 2);
    }
    flags_global_set(kVariantsReadyFlag, 1);
}
