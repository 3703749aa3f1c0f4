#pragma once
/* The sandcastle's letter floor (map 10 of the beach world): 28 lettered tiles of the
 * map model on which the player spells words. A timed puzzle word raises part of the
 * floor; refill, bonus and no-bonus words become available as the player earns them;
 * after a prefix word, code words with fixed effects can be spelled. In the hub's
 * board game (global flag 2) only the puzzle word counts, against a shorter clock.
 *
 * The words and the tiles' letters are data: the game starts with its own set and
 * may be given another (cheat_entry_text_set). A word ends at its first 0 byte; words
 * and tiles use one encoding. The level hooks cheat_entry_init/update/end and
 * cheat_entry_is_active are declared in core2/level/world_actors.h. Game thread. */
#include "core2/zwm/shed_tiles.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ActorMarker;

#define LETTER_FLOOR_TILES 28
#define LETTER_FLOOR_WORDS 12
#define LETTER_FLOOR_CODES 51
/* Letters of a word at most; the stored texts keep a terminating 0. */
#define LETTER_FLOOR_WORD_MAX 20

/* Tile states: the flash and glow steps of the lettered tiles, and the highlight that
 * settles back to idle. */
enum LetterTileState {
    LETTER_TILE_FLASHING = SHED_TILE_FLASHING,
    LETTER_TILE_IDLE = SHED_TILE_IDLE,
    LETTER_TILE_LIGHTING = SHED_TILE_TURNING_GREEN,
    LETTER_TILE_LIT = SHED_TILE_LIT,
    LETTER_TILE_HIGHLIGHTED = 5,
};

/* Matcher states of the code words. */
enum LetterCodeState {
    LETTER_CODE_IDLE = 0,
    LETTER_CODE_MATCHING = 1,
    LETTER_CODE_FAILED = 2,
};

/* Puzzle states of the floor. */
enum LetterPuzzleState {
    LETTER_PUZZLE_UNSOLVED = 0,
    LETTER_PUZZLE_RISING = 2,
    LETTER_PUZZLE_SOLVED = 3,
};

typedef struct LetterFloorText {
    /* The letter of tile n, the tile of mesh 2n + 2. */
    uint8_t tileLetters[LETTER_FLOOR_TILES];
    /* The puzzle word (word 0): alone, and in the board game. */
    char puzzleWords[2][LETTER_FLOOR_WORD_MAX + 1];
    /* Words 1 to 11: three refill words, seven bonus words, the no-bonus word. An
     * empty word ends the table. */
    char floorWords[LETTER_FLOOR_WORDS - 1][LETTER_FLOOR_WORD_MAX + 1];
    /* Entry 0 is the prefix word, entries 1 to 50 the code words. */
    char codeWords[LETTER_FLOOR_CODES][LETTER_FLOOR_WORD_MAX + 1];
} LetterFloorText;

/* The words and letters of the next map start: a copy of text, or the game's own set
 * when text is null. */
void cheat_entry_text_set(const LetterFloorText* text);
/* The game's own set. */
const LetterFloorText* cheat_entry_default_text(void);

/* One stepped tile (its index 0 to 27): the code words first, then the floor words. */
void cheat_entry_letter(int32_t tile);
/* The code-word matcher; true when it used the letter. */
bool cheat_entry_match_code(uint8_t letter);
/* The effect of code entry index (1 to 50); ends with a matcher reset. */
void cheat_entry_apply(int32_t entry);
/* Every match position 0, matcher state idle. */
void cheat_entry_reset_matcher(void);
/* The answer to the third penalty code's question: 1 goes on (and erases the game
 * file), anything else (0, or -1 for a box closed without an answer) backs out. Only
 * the pending question counts. */
void cheat_entry_penalty_answer(struct ActorMarker* marker, int32_t textId, int8_t answer);

/* What the floor shows, for the game's checks and tools. */
int32_t cheat_entry_puzzle_state(void);
int32_t cheat_entry_code_state(void);
/* The tile of the index (0 to 27); null for another. */
const ShedTile* cheat_entry_tile(int32_t tile);
/* The penalty counter (progress flags 253 and 254). */
int32_t cheat_entry_penalty_count(void);

/* Vertex steps of the tiles and the rising floor (model_mesh_vertex_foreach): a
 * highlighted tile settles from yellow back to its own colour over half a second; the
 * floor rises 240 at once or 2 a frame. */
void cheat_entry_tile_settle(int32_t meshId, const QZVertex* source, QZVertex* output, void* tile);
void cheat_entry_raise_once(int32_t meshId, const QZVertex* source, QZVertex* output, void* unused);
void cheat_entry_raise_step(int32_t meshId, const QZVertex* source, QZVertex* output, void* unused);

#ifdef __cplusplus
}
#endif
