/*
 * Produces repeatable number sequences from two separate three-word states that start out equal.
 * Each draw runs Step on one stream, and the range functions scale the fraction it returns.
 * Results depend on how many draws came before, so one extra draw from a stream shifts everything
 * after it. There is a single backup per stream, and a second rand_backup overwrites the first.
 */
#include "core2/util/rand.h"

namespace {

constexpr RandStream kSeed = { 0x19F0458B, 0x2C060731, 2157 };

RandStream sStream1 = kSeed;
RandStream sStream2 = kSeed;
RandStream sBackup1 = kSeed;
RandStream sBackup2 = kSeed;

// Signed 32-bit arithmetic that wraps around instead of overflowing.
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// One step of a stream: a value in [0, 1) for the usual states.
float Step(RandStream* s) {
    int32_t a = s->w1;
    const int32_t b = s->w0;
    int32_t c = s->w2;

    // Taken unless the two low bits of w1 are both 0. This path leaves w2 alone and yields
    // multiples of 1/10000; the other one rewrites all three words.
    if ((a & 3) != 0) {
        const int32_t n = Add(Add(c >> 6, b), a >> 2);
        s->w0 = Add(b, 1);
        s->w1 = n;
        const int32_t r = Add(n, c) % 10000;
        return static_cast<float>(r / 10000.0);
    }

    const int32_t d = Mul(c, 3293) / 100;
    a = Add(Add(a, d >> 8), b >> 13);
    const int32_t next = (~Mul(a & 0x30F1, b) >> 2) & 0x7FFFFF;
    s->w0 = next;
    a = Add(a, next) & 0xFFFFF;
    s->w1 = a;
    // The mask keeps w2 from being negative, so the remainder below lies in 0..99999 and the
    // result stays under 1.
    c = ((d ^ a) >> (next & 3)) & 0x3FFFFFFF;
    s->w2 = c;
    return static_cast<float>((c % 100000) / 100000.0);
}

float Range(float u, float a, float b) {
    return u * (b - a) + a;
}

int32_t IntRange(float u, int32_t a, int32_t b) {
    // For 1 and 4, u = 0.9 gives 3.7 and so 3.
    return static_cast<int32_t>(
        u * static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a))) +
        static_cast<float>(a));
}

} // namespace

void rand_seed_reset(void) {
    sStream1 = kSeed;
    sStream2 = kSeed;
}

void rand_seed_reset_skip(int32_t count) {
    rand_seed_reset();
    for (int32_t i = 0; i < count; i++) {
        Step(&sStream1);
    }
}

void rand_mix_frame(void) {
    const float u = rand_unit();
    // The cast truncates toward zero: u = 0.5 gives -1.5, k = -1 and 3 steps.
    const int32_t k = static_cast<int32_t>(u * -3.0);
    const int32_t steps = 2 - k;
    for (int32_t i = 0; i < steps; i++) {
        Step(&sStream1);
    }
}

void rand_backup(void) {
    sBackup1 = sStream1;
    sBackup2 = sStream2;
}

void rand_restore(void) {
    sStream1 = sBackup1;
    sStream2 = sBackup2;
}

float rand_unit(void) {
    return Step(&sStream1);
}

float rand_range(float a, float b) {
    return Range(rand_unit(), a, b);
}

int32_t rand_int_range(int32_t a, int32_t b) {
    return IntRange(rand_unit(), a, b);
}

bool rand_chance(float a, float b) {
    const float u = rand_unit();
    return a <= u && u < b;
}

float rand2_unit(void) {
    return Step(&sStream2);
}

float rand2_range(float a, float b) {
    return Range(rand2_unit(), a, b);
}

int32_t rand2_int_range(int32_t a, int32_t b) {
    return IntRange(rand2_unit(), a, b);
}
