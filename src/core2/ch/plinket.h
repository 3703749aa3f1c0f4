#pragma once
/* The Plinket, the jigsaw piece of the worlds: its kind, its piece number, its spin
 * and the expiry of the two timed pieces. The player collects it (core2/zv/marker).
 * Game thread. */
#include "core2/actor/actor_record.h"

void plinket_update(ActorRecord* actor);
/* The always-update: one default path step, then the spin; the path step's result. */
bool plinket_path_step_spin(ActorRecord* actor);
/* yaw += 230 degrees a second, wrapped once; the target yaw follows. */
void plinket_spin_step(ActorRecord* actor);
void plinket_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void collectible_piece_index_set(ActorRecord* actor, int32_t n);
/* The piece number of a piece the map places at at: the zone holding it, plus one; 0
 * outside every zone. */
int32_t plinket_piece_at(const Vec3i* at);
/* Takes the piece away: not drawn, not collidable. */
void plinket_hide(ActorRecord* actor);
/* A timed piece whose challenge ran out (flags are the current map's): once, while the
 * trigger flag is set and timer item 0 is 0, the piece is revealed elsewhere and
 * leaves. */
void plinket_timed_expire(ActorRecord* actor, int32_t doneFlag, int32_t triggerFlag, int32_t cameraScript,
                          int32_t firstFlag, int32_t secondFlag, int32_t hint);
