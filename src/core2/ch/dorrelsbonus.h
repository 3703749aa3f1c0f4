#pragma once
/* The mole's picture-puzzle bonus game (game mode 8): a board whose 20 picture pieces
 * the player puts into their places, turned the right way, with a hand cursor before a
 * countdown (item 0, in frames) runs out. Seven puzzles are played in turn; each
 * completed one is marked in bonus_completed. Game thread. */
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* Queues the board, the cursor and the stage actor once (nothing while a board
 * exists); called each frame of the bonus mode. */
void bonus_actor_spawn(void);
/* Fades the board out. */
void bonus_actor_remove(void);
/* New game: nothing completed, no dialog seen, puzzle 0. */
void bonus_state_reset(void);
/* Marks the board's one-time dialogs (introduction, failure) as seen. */
void bonus_dialogs_mark_seen(void);
/* The next puzzle (0 to 6, 7 once all are done); other values are ignored. */
void bonus_puzzle_index_set(int32_t index);
/* The chosen screen point + 1 (1..20 tray places, 21..40 board places, 41..60 pieces
 * on the board); 0 for none. */
int32_t bonus_cursor_value(void);

/* The board's view: the viewport saved, near 50 and far 2000, the camera of game mode
 * 8 (or 10); and its restore. */
void dbonus_view_begin(void);
void dbonus_view_end(void);

void dbonus_board_update(ActorRecord* actor);
void dbonus_board_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void dbonus_cursor_update(ActorRecord* actor);
void dbonus_cursor_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif
