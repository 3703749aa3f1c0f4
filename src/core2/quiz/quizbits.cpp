// The quiz's asked-bits array: asked questions, mastered squares and used joker slots.
#include "core2/quiz/quiz.h"

#include "core1/heap.h"
#include "core2/state/flags_bitfield.h"

namespace {

// Keeps 408 flags packed in 51 heap bytes; without the array, or outside its range, reads give
// false and writes do nothing.
constexpr int32_t kBits = 408;
uint8_t* sBits = nullptr;

} // namespace

void quiz_bits_create(void) {
    // Frees an existing array first, so creating again starts from cleared bits without a leak.
    quiz_bits_free();
    sBits = static_cast<uint8_t*>(heap_calloc(kBits / 8));
}

void quiz_bits_free(void) {
    if (sBits != nullptr) {
        heap_free(sBits);
        sBits = nullptr;
    }
}

bool quiz_bit_get(int32_t n) {
    return sBits != nullptr && n >= 0 && n < kBits && flags_bit_test(sBits, n);
}

void quiz_bit_set(int32_t n, bool value) {
    if (sBits != nullptr && n >= 0 && n < kBits) {
        flags_bit_write(sBits, n, value ? 1 : 0);
    }
}
