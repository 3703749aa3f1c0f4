// The world's small critter: the shared critter behaviour with this world's
// parameters, two sounds while it dies and the collision that kills it.
#include "core2/zm/mountain.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/fx/critter.h"

namespace {

constexpr int32_t kDying = 5;
constexpr uint32_t kNear = 1250;
constexpr uint32_t kFar = 2500;
// Volume fields (volume / 32) and pitch fields (pitch x 1023) of the packed sounds.
constexpr uint32_t kPitchOne = 1023;

void FillParams(ActorRecord* actor) {
    CritterParams* p = critter_params(actor);
    p->walkSpeed[0] = 1.5f;
    p->walkSpeed[1] = 2.3f;
    p->runSpeed[0] = 5;
    p->runSpeed[1] = 7;
    p->chaseSpeed = 9;
    p->waitTurnRate = 9;
    // Two hops; step sounds.
    p->options = 0x2u | CRITTER_FOOTSTEPS;
    p->hop = { 41, 25000, 1.0f };
    p->knockDown = {};
    p->recover = {};
    p->collision1 = nullptr;
    p->collision2 = overlay6_critter_struck;
}

} // namespace

void overlay6_critter_update(ActorRecord* actor) {
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        FillParams(actor);
    }
    critter_update(actor);
    if (actor_state_get(actor) == kDying) {
        if (actor_anim_crossed(actor, 0.18f)) {
            creature::PlayPackedAt(actor, 2, 28000 / 32, kPitchOne, kNear, kFar);
        }
        if (actor_anim_crossed(actor, 0.7f)) {
            creature::PlayPackedAt(actor, 31, 28000 / 32, kPitchOne, kNear, kFar);
        }
    }
}

void overlay6_critter_struck(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    (void)other;
    (void)flag;
    ActorRecord* actor = marker_get_actor(marker);
    actor_state_play_at(actor, kDying, 0.0f, 1);
    actor_anim_mode_once(actor);
    creature::PlayPackedAt(actor, 194, 32000 / 32, kPitchOne, kNear, kFar);
    marker_collidable_clear(actor);
}
