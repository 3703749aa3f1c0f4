// The swamp hopper (actor 307): it rests at its home on the water, croaks, watches the
// player and hops about its zone, towards the player while the player is in it. A
// touch or a strike stuns it; a throw sends it flying away from the player, and once
// down it fades out.
#include "core2/vqs/swamp.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/state/frametime.h"
#include "core2/vqs/hopper_internal.h"
#include "core2/vqs/swamp_internal.h"

namespace {

enum HopperState {
    kResting = 1,
    kHopping = 2,
    kAlert = 3,
    kTouched = 4,
    kStruck = 5,
    kThrown = 6,
    kLanded = 7,
    kFading = 8,
};
// The shared hopper code numbers its states from kHopping, and ReactionStep is handed kHopping as
// that base. These checks stop the build when a state is moved or inserted so that the offsets no
// longer match.
static_assert(kAlert - kHopping == hopper::kSharedAlert && kTouched - kHopping == hopper::kSharedTouched &&
              kStruck - kHopping == hopper::kSharedStruck && kThrown - kHopping == hopper::kSharedThrown &&
              kLanded - kHopping == hopper::kSharedLanded && kFading - kHopping == hopper::kSharedFading);

// ChooseHop and HopStep both take these rules, so a hop is carried out under the limits it was
// chosen by.
constexpr hopper::HopRules kRules = { 180.0f, 216.0f, { 0.7f, 0.8f }, { 0.75f, 0.85f }, true, true };

void Hit(ActorMarker* marker, int32_t state) {
    ActorRecord* actor = marker_get_actor(marker);
    // Hits count only below kThrown. A touched hopper can still be struck or thrown, but once
    // thrown, landed or fading it goes through to its end undisturbed.
    if (actor != nullptr && actor_state_get(actor) < kThrown) {
        overlay7_hopper_set_state(actor, state);
    }
}

void SetUp(ActorRecord* actor) {
    actor->optionWord |= swamp::kSetUp;
    // The slots take a, c, b in that order: the second leads to kStruck and the third to kThrown.
    marker_collision_callbacks_set(actor->marker, overlay7_hopper_hit_a, overlay7_hopper_hit_c, overlay7_hopper_hit_b);
    hopper::SetUpEyes(actor);
    Vec3f home = actor->position;
    // Only the stored home is put at the water's height; the actor's own position is not changed
    // here.
    home.y = hopper::WaterAt(home);
    creature::LocalVecSet(actor, hopper::kHome, home);
    overlay7_hopper_set_state(actor, kResting);
}

} // namespace

// Runs the entry work of the new state and stores the state last, so that work still sees the old
// one. Callers should change state through here, or the timers and entry work are skipped.
void overlay7_hopper_set_state(ActorRecord* actor, int32_t state) {
    const int32_t current = actor_state_get(actor);
    hopper::ClearTimers(actor);
    switch (state) {
        case kResting:
            hopper::EnterResting(actor);
            break;
        case kHopping:
            // When no hop can be found, the nested call enters kAlert and the return keeps
            // kHopping from being stored over it. A hopper already in kAlert simply stays there,
            // which also ends the recursion.
            if (!overlay7_hopper_choose_hop(actor)) {
                if (current != kAlert) {
                    overlay7_hopper_set_state(actor, kAlert);
                }
                return;
            }
            break;
        case kAlert:
            hopper::EnterAlert(actor);
            break;
        case kTouched:
            hopper::EnterTouched(actor);
            break;
        case kStruck:
            hopper::EnterStruck(actor);
            break;
        case kThrown:
            hopper::EnterThrown(actor);
            break;
        case kLanded:
            hopper::EnterLanded(actor);
            break;
        case kFading:
            actor_fade_out_start(actor);
            break;
        default:
            break;
    }
    actor_state_set(actor, state);
}

bool overlay7_hopper_choose_hop(ActorRecord* actor) {
    return hopper::ChooseHop(actor, kRules);
}

void overlay7_hopper_hit_a(ActorMarker* marker, ActorMarker*, int32_t) {
    Hit(marker, kTouched);
}

void overlay7_hopper_hit_c(ActorMarker* marker, ActorMarker*, int32_t) {
    Hit(marker, kStruck);
}

void overlay7_hopper_hit_b(ActorMarker* marker, ActorMarker*, int32_t) {
    Hit(marker, kThrown);
}

void overlay7_hopper_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        SetUp(actor);
    }
    hopper::CroakAndBlink(actor);
    switch (actor_state_get(actor)) {
        case kResting:
            // The player inside the zone starts the hops. Outside it the hopper only turns towards
            // him, and only when he is nearer than 2000.
            if (actor_player_in_volume(actor)) {
                overlay7_hopper_set_state(actor, kHopping);
            } else if (hopper::BearingOf(actor, hopper::PlayerAt()).distance < 2000.0f) {
                hopper::TurnToPlayer(actor, 90.0f);
            }
            break;
        case kHopping:
            if (hopper::HopStep(actor, kRules)) {
                // Each finished hop decides anew: near home the hopper rests, otherwise it asks
                // for another hop, which may end in kAlert.
                overlay7_hopper_set_state(actor, hopper::NearHome(actor) ? kResting : kHopping);
            }
            break;
        default:
            // Covers kAlert to kFading. The setter is passed along so that the shared step makes
            // its changes through this actor's own entry work.
            hopper::ReactionStep(actor, kHopping, overlay7_hopper_set_state);
            break;
    }
}

void overlay7_hopper_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // Without a record the state is 0, which matches neither of the two states tested below.
    const int32_t state = actor != nullptr ? actor_state_get(actor) : 0;
    hopper::DrawWithEyes(marker, state == kResting || state == kAlert, gfx, mtx, vtx);
}
