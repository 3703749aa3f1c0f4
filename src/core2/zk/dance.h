#pragma once
/* "zkjig": the Plinket dance (68) and the level-complete states (52, and 70 in the bee
 * form), with the award of a Plinket that is collected without the dance. Item counter
 * 14 holds the level's collected Plinkets. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorMarker ActorMarker;

void dance_enter(void);
void dance_update(void);
void dance_exit(void);
void plinket_dance_interrupt(void);
void level_complete_enter(void);
void level_complete_update(void);
void level_complete_exit(void);
void level_complete_bee_enter(void);
void level_complete_bee_update(void);
void level_complete_bee_exit(void);

/* The dancing piece the next dance drives; null forgets it. */
void movestate_dance_marker_set(ActorMarker* marker);
/* While player flag 7 is set: the pending Plinket counted at once, with its music and
 * the level-complete jingle when it completes the set. */
void plinket_award_undanced(void);
/* A Plinket collected during the dance. */
void plinket_count_increment(void);
bool movestate_is_68(int32_t state);

#ifdef __cplusplus
}
#endif
