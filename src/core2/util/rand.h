#pragma once
/* The game's two deterministic random streams, both reset to one fixed seed.
 * Stream 1 serves gameplay; stream 2 only sound variation, so drawing from it never
 * shifts the gameplay sequence. Recorded demos replay against stream 1, so its
 * arithmetic is part of the game's behaviour. Game thread only. */
#include <stdint.h>

/* Three words: W0 a step word, W1 and W2 the mixing words. */
typedef struct RandStream {
    int32_t w0;
    int32_t w1;
    int32_t w2;
} RandStream;

/* Resets both streams to the seed. */
void rand_seed_reset(void);
/* Resets both streams, then draws count values from stream 1 (none for count <= 0). */
void rand_seed_reset_skip(int32_t count);
/* Once per game-mode update: one draw from stream 1, then 2 to 4 further steps. */
void rand_mix_frame(void);
/* Copy both streams to the backup, and back. */
void rand_backup(void);
void rand_restore(void);

/* Stream 1; each draws exactly one value u = rand_unit(). */
float rand_unit(void);
/* u * (b - a) + a. */
float rand_range(float a, float b);
/* u * float(b - a) + float(a), truncated toward zero. */
int32_t rand_int_range(int32_t a, int32_t b);
/* a <= u and u < b. */
bool rand_chance(float a, float b);

/* Stream 2, as above. */
float rand2_unit(void);
float rand2_range(float a, float b);
int32_t rand2_int_range(int32_t a, int32_t b);
