#pragma once
/* The hub's world-entry pictures: how many pieces each of the eleven needs, where its
 * placed count is kept in the progress flags and whether it is complete. Pictures are
 * numbered 1 to 11 (world 1 to 9, the door to the final area, double health); the
 * table's index is the number less one. A romhack's game configuration may override
 * each value. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The pieces picture index (0 to 10) needs: the romhack's cost when it is not
 * negative, else the game's; 0 for another index. */
int32_t hub_picture_get_piece_cost(int32_t index);
/* The width in bits of the picture's placed count, and its first progress flag;
 * override first; 0 for an index outside 0 to 10. */
int32_t hub_picture_get_count_bits(int32_t index);
int32_t hub_picture_get_first_flag(int32_t index);
/* The placed count read from the progress flags (0 outside 1 to 11), and whether it
 * equals the pieces needed (false outside 1 to 11). */
int32_t hub_picture_placed_count(int32_t picture);
bool hub_picture_is_complete(int32_t picture);
/* Stores the placed count of picture 1 to 11 in its progress flags. */
void hub_picture_store_count(int32_t picture, int32_t count);

#ifdef __cplusplus
}
#endif
