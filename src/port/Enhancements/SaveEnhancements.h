#pragma once
/* The save enhancements the game select calls. Game thread. */

/* Sets the bonus puzzles completed in any game file again after a load, when they are
 * kept across game files. */
void SaveEnhancements_ApplyDorrelsBonus(void);
