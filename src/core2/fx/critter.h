#pragma once
/* The critter: a small animal that wanders inside the volume it was placed in, runs
 * now and then, turns away from the volume's border, hops towards a near player,
 * waits and reacts to being touched. A world's actor fills the parameter block in the
 * actor's local area on its first frame, then calls critter_update every frame.
 * Game thread. */
#include "core2/actor/actor_record.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CritterSound {
    int16_t sound;
    int16_t volume;
    float pitch;
} CritterSound;

/* Played once the animation passes phase. */
typedef struct CritterPhaseSound {
    float phase;
    int16_t sound;
    int16_t volume;
    float pitch;
} CritterPhaseSound;

#define CRITTER_HOP_COUNT_MASK 0x7u
#define CRITTER_FOOTSTEPS 0x8u

typedef struct CritterParams {
    float walkSpeed[2];
    uint8_t runSpeed[2];
    uint8_t chaseSpeed;
    uint8_t waitTurnRate;
    /* Bits 0-2 the hop count, bit 3 footsteps; the higher bits are the world's. */
    uint32_t options;
    CritterSound hop;
    CritterPhaseSound knockDown;
    CritterPhaseSound recover;
    MarkerCollisionFn collision1;
    MarkerCollisionFn collision2;
    int32_t lastReaction;
    float touchPitch;
} CritterParams;

/* The parameter block at the start of the actor's local area. */
CritterParams* critter_params(ActorRecord* actor);
void critter_update(ActorRecord* actor);
/* State 9 (knocked down) from phase 0, played once, not collidable, for 3 to 6 s. */
void fx_actor_knockback(ActorMarker* marker);
/* A collision callback for the worlds: sound 142 at the touch pitch, then turn away. */
void critter_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void critter_turn_away(ActorRecord* actor);
/* The first collision callback: a fast waiting critter facing the player turns away. */
void critter_on_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void critter_react(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
