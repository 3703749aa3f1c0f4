#pragma once
/* Procedures over the whole game file. Game thread. */

/* Clears all progress for a new game: the player's carried-over state, the
 * progress and global flags, the item counters, the plinkets (collected and seen),
 * the bonus pieces, the tokens and the pending warp. */
void gamestate_new_game_reset(void);
/* Whether the player asks to skip a cutscene: START of controller 0 on its first
 * held frame, and a game in some save slot unless "VanillaBehavior" 82 waives that
 * (or 8 waives the whole test). */
bool cutscene_skip_pressed(void);
