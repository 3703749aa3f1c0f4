// Save enhancements the game select calls after a game file is loaded.
#include "port/Enhancements/SaveEnhancements.h"

#include "core2/ch/dorrelsbonus.h"
#include "core2/ch/shared_actors.h"

// The completed-puzzle bytes may have been kept from another game file: the next puzzle
// follows the highest one completed. Without any, the index stays as it is.
void SaveEnhancements_ApplyDorrelsBonus(void) {
    for (int32_t puzzle = BONUS_PUZZLE_COUNT - 1; puzzle >= 0; puzzle--) {
        if (bonus_completed[puzzle] != 0) {
            bonus_puzzle_index_set(puzzle + 1);
            return;
        }
    }
}
