#pragma once
/* The wading-boots pad (marker kind 17) and the running-shoes pad (marker kind 56):
 * whether the player may use one now, its duration parameter and its reset once used.
 * Game thread. */
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;
typedef struct ActorMarker ActorMarker;
struct Gfx;
struct Mtx;
struct Vtx;

/* The pads' updates, and their draw: only while available. */
void trainers_pad_update(ActorRecord* pad);
void boots_pad_update(ActorRecord* pad);
void pad_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

bool pad_usable_ability14(ActorRecord* pad);
bool pad_usable_ability17(ActorRecord* pad);
/* The pad's yaw at creation: the seconds its move lasts. */
float pad_get_param(ActorRecord* pad);
void pad_reset_a(ActorRecord* pad);
void pad_reset_b(ActorRecord* pad);

#ifdef __cplusplus
}
#endif
