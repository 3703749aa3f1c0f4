// The bay's critter (shared kind 848): the shared critter behaviour with this world's
// parameters; a touch turns it away, a strike kills it as the first world's critter
// dies, and it plays two sounds while it dies.
#include "core2/xqb/bay.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/critter.h"
#include "core2/zm/mountain.h"

namespace {

constexpr int32_t kMarkerKind = 538;
constexpr int32_t kDying = 5;
constexpr uint32_t kNear = 1250;
constexpr uint32_t kFar = 2500;
constexpr uint32_t kPitchOne = 1023;
// States 9 and 10 hold their animation practically still.
constexpr float kHeld = 100000.0f;

const ActorStateAnim kCritterAnims[] = {
    { 0, 0.0f },   { 470, 4.0f }, { 470, 0.7f }, { 472, 0.7f }, { 471, 0.9f }, { 473, 0.7f },
    { 470, 1.5f }, { 472, 0.5f }, { 470, 1.5f }, { 470, kHeld }, { 470, kHeld },
};

void FillParams(ActorRecord* critter) {
    CritterParams* p = critter_params(critter);
    p->walkSpeed[0] = 4.0f;
    p->walkSpeed[1] = 8.0f;
    p->runSpeed[0] = 6;
    p->runSpeed[1] = 10;
    p->chaseSpeed = 14;
    p->waitTurnRate = 9;
    // One hop; step sounds.
    p->options = 0x1u | CRITTER_FOOTSTEPS;
    p->hop = { 282, 25000, 1.0f };
    p->knockDown = {};
    p->recover = {};
    p->collision1 = critter_touched;
    p->collision2 = overlay6_critter_struck;
    p->touchPitch = 1.5f;
}

} // namespace

const ActorDescriptor gSharedKind848 = { kMarkerKind, 848, 1181, 1, kCritterAnims, overlay8_critter_update,
                                         actor_path_follow_update, actor_draw, 2500, 0, 1.0f, 0 };

void overlay8_critter_update(ActorRecord* critter) {
    if (!(critter->miscWord & ACTOR_MISC_ONCE)) {
        FillParams(critter);
    }
    critter_update(critter);
    if (actor_state_get(critter) == kDying) {
        if (actor_anim_crossed(critter, 0.18f)) {
            creature::PlayPackedAt(critter, 2, 28000 / 32, kPitchOne, kNear, kFar);
        }
        if (actor_anim_crossed(critter, 0.7f)) {
            creature::PlayPackedAt(critter, 31, 28000 / 32, kPitchOne, kNear, kFar);
        }
    }
}
