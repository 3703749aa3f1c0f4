#pragma once
/* The shaman in his hut: he turns the player into the form the map's hut offers for a
 * price in tokens (item 28), paid once per form, and turns a transformed player back.
 * The map-start and per-frame hooks are in core2/ch/shared_actors.h. Game thread. */
#include "core2/actor/actor_record.h"

/* The forms a hut offers (and the comic variant's stand-in kind). */
enum ShamanHutKind {
    SHAMAN_HUT_TERMITE = 2,
    SHAMAN_HUT_PUMPKIN = 3,
    SHAMAN_HUT_WALRUS = 4,
    SHAMAN_HUT_CROC = 5,
    SHAMAN_HUT_BEE = 6,
    SHAMAN_HUT_COMIC = 7,
};

void shaman_hut_update(ActorRecord* actor);
void shaman_hut_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void shaman_dialog_callback(ActorMarker* marker, int32_t dialogId, int8_t answer);
/* The tokens a form costs: the romhack's value when it has one; 0 for other kinds. */
int32_t shaman_transform_cost(int32_t kind);
/* The form the current map's hut offers (shaman_hut_detect_kind chooses it). */
int32_t shaman_hut_kind_get(void);
