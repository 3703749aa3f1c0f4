#pragma once
/* The touch-interaction table: when a marker touches an actor's marker, the row of the
 * touched kind and the first of its eleven condition columns that holds give the
 * 16-bit touch-attribute word that both markers' collision handlers receive (as a
 * pointer to the word). Game thread. */
#include "core2/actor/actor.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TOUCH_TABLE_ROWS 190
#define TOUCH_TABLE_COLUMNS 11
/* Marker kinds 0 to 680 have an index entry; higher kinds have no row, nor has a kind
 * whose row holds no reaction in any column. */
#define TOUCH_TABLE_KINDS 681

typedef struct TouchInteraction {
    uint16_t kind;
    uint16_t common;
    uint16_t cell[TOUCH_TABLE_COLUMNS];
} TouchInteraction;

/* Builds the index of first rows per kind and ORs each row's common word into its
 * first ten cells (once the player's marker exists; running it again changes
 * nothing). */
void actor_touch_table_init(void);
/* Calls both markers' collision handlers with the word of the first column of the
 * touched kind's row whose condition holds; false when the kind has no row. */
bool actor_touch_dispatch(ActorMarker* toucher, ActorMarker* touched);
/* The row of a kind (null when it has none), as init left it. */
const TouchInteraction* actor_touch_row(int32_t kind);

/* The port's edits: field 1 to 12 of the first row of kind (its 16-bit words in
 * order are the kind, field 0, which is never written, the common word and the
 * eleven cells) becomes value; a row that reacts from then on is indexed. False,
 * with nothing changed, for a kind without a row or a field out of range. The restore brings back the game's rows (indexed
 * again when they were). */
#define TOUCH_ROW_FIELDS (TOUCH_TABLE_COLUMNS + 2)
bool actor_touch_row_field_set(int32_t kind, int32_t field, uint16_t value);
void actor_touch_rows_restore(void);

/* The column conditions: the attack kind of the touch (6 without a toucher, 0 for a
 * toucher that is not the player's marker), and the toucher's kind (-1 for none: no
 * toucher, or the player's marker during attack kind 6). */
int32_t touch_cond_attack(ActorMarker* toucher, ActorMarker* touched);
int32_t touch_cond_toucher_kind(ActorMarker* toucher, ActorMarker* touched);

/* The fields of the touch-attribute word a handler receives. */
int32_t touchattr_bits_0_1(const void* attributes);
int32_t touchattr_bits_2_4(const void* attributes);
int32_t touchattr_bits_5_6(const void* attributes);
int32_t touchattr_bits_7_9(const void* attributes);
int32_t touchattr_bits_10_11(const void* attributes);
int32_t touchattr_bits_12_15(const void* attributes);

#ifdef __cplusplus
}
#endif
