#pragma once
/* The map switch actor: an invisible controller placed in a few maps. Until global
 * flag 2 is set it hides the map's switch geometry by moving environment movers out
 * of the way; once it is set it takes the player, plays a dialog and sends the player
 * to map 142, entrance 1. Game thread only. */
#include "core2/actor/actor.h"

#include <stdint.h>

#define SWITCHACTOR_MARKER_KIND 481
#define SWITCHACTOR_ACTOR_ID 886
/* Initialised bit of the actor's flag word. */
#define SWITCHACTOR_FLAG_INITIALISED 0x8000000u
/* Extra flags: the dialog has closed; the first dialog has been shown. */
#define SWITCHACTOR_EXTRA_DIALOG_CLOSED 0x80u
#define SWITCHACTOR_EXTRA_FIRST_SHOWN 0x100u
/* The variant in bits 19-22 of the state word. */
#define SWITCHACTOR_VARIANT_SHIFT 19
#define SWITCHACTOR_VARIANT_MASK 0xFu

extern const ActorDescriptor gSwitchActorDescriptor;

/* The variant of the map: 0 to 5, or 15 for maps without one. */
int32_t switchactor_variant_for_map(int32_t map);
/* Moves the variant's switch geometry out of the way (none on map 91). */
void switchactor_hide_geometry(int32_t variant, int32_t map);

void switchactor_update(ActorRecord* actor);
/* Events 1 (takes the player and schedules the dialog), 2 (gives the player back)
 * and 3 (sends the player away); each ends by setting the actor state to kind. */
void switchactor_on_event(ActorRecord* actor, int32_t kind);
/* An event for the given variant (the actor may be null). */
void switchactor_event_run(ActorRecord* actor, int32_t kind, int32_t variant);
/* Actor state 2: asks for the exit override; answers false while global flag 3 keeps
 * the actor waiting, else runs event 3 and answers true. */
bool switchactor_exit_step(ActorRecord* actor);

void switchactor_flag3_clear_cb(ActorRecord* actor);
void switchactor_mark_cb(struct ActorMarker* speaker, int32_t textId, int8_t answer);
void switchactor_done_cb(struct ActorMarker* speaker, int32_t textId, int8_t answer);
