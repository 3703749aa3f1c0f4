// The lurker: hides, peeks at a player who comes near and springs out to attack one
// who comes closer. It can be touched only while out, from the spring until its
// attack passes 0.59; hidden, it carries the hidden marker kind.
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <cmath>
#include <initializer_list>

using namespace creature;

namespace {

// The order matters: lurker_update compares with kDefeated, so a state at or past it counts as
// beaten. kNew is what the actor has before its first update, and lurker_draw shows nothing for
// it.
enum LurkerState : int32_t { kNew, kHidden, kPeeking, kAboutToSpring, kOut, kDefeated, kGone };

constexpr uint32_t kSetUp = ACTOR_MISC_ONCE | 0x80000000u;
constexpr int32_t kOutKind = 0x29;
constexpr int32_t kHiddenKind = 0x1CF;
constexpr int32_t kLurkAnim = 346;
constexpr int32_t kDefeatAnim = 347;
constexpr int32_t kTimerWord = 1;
constexpr int32_t kAheadOnlyMap = 60;

float Timer(const ActorRecord* actor) {
    return LocalFloat(actor, kTimerWord);
}

void TimerSet(ActorRecord* actor, float seconds) {
    LocalFloatSet(actor, kTimerWord, seconds);
}

// Each transition starts from the untouchable form, hidden kind and no collidable bit, and only
// the kOut case puts both back. A new state is therefore untouchable unless its case says
// otherwise. The old state is read first because the peeking timer and sound depend on it.
void LurkerSet(ActorRecord* actor, int32_t mode) {
    const int32_t from = actor_state_get(actor);
    MarkerKindSet(actor->marker, kHiddenKind);
    marker_collidable_clear(actor);
    switch (mode) {
        case kHidden:
        case kPeeking:
            SkelSwitch(actor, kLurkAnim, 0.0f, 2.5f);
            if (SkeletalAnimPlayer* player = Skeletal(actor)) {
                // Hiding and peeking hold the lurk animation near its end, at 0.99. The animation
                // player can be null, hence the test.
                skel_anim_time_set(player, 0.99f);
            }
            SkelMode(actor, 4);
            // Coming back from an attack it rests 0.5 to 1 second before it may react again; from
            // any other state the timer is zero and the distance checks start at once.
            TimerSet(actor, from == kOut ? rand_range(0.5f, 1.0f) : 0.0f);
            if (from == kHidden && mode == kPeeking) {
                sfx_play_id_pitch_volume(1007, 0.9f, 32700);
            }
            break;
        case kAboutToSpring:
            TimerSet(actor, 0.2f);
            break;
        case kOut:
            MarkerKindSet(actor->marker, kOutKind);
            actor->marker->slotWord |= MARKER_COLLIDABLE;
            SkelSwitch(actor, kLurkAnim, 0.0f, rand_range(2.3f, 2.7f));
            SkelMode(actor, SKEL_ANIM_ONCE);
            for (int32_t twice = 0; twice < 2; twice++) {
                sfx_play_id_pitch_volume(1007, 1.1f, 25000);
            }
            break;
        case kDefeated:
            sfx_play_id_pitch_volume(30, 1.0f, 32000);
            SkelSwitch(actor, kDefeatAnim, 0.05f, 2.0f);
            SkelMode(actor, SKEL_ANIM_ONCE);
            break;
        default:
            break;
    }
    // kGone has no case above, so it gets just the untouchable form and the state.
    actor_state_set(actor, mode);
}

// A hit makes a sound and leaves the state alone; only LurkerDefeat ends the lurker.
void LurkerHit(ActorMarker*, ActorMarker*, int32_t) {
    sfx_play_id_pitch_volume(30, 1.0f, 32000);
}

void LurkerDefeat(ActorMarker* marker, ActorMarker*, int32_t) {
    LurkerSet(marker_get_actor(marker), kDefeated);
}

// On map 60 a hidden lurker ignores a player whose z is not greater than its own. Once it peeks,
// this is no longer asked.
bool PlayerAhead(const ActorRecord* actor) {
    if (map_current_id() != kAheadOnlyMap) {
        return true;
    }
    Vec3f player;
    player_pos_get(&player);
    return player.z > actor->position.z;
}

// Each point of the animation is tested on its own, so an update that passes several triggers all
// of them. At 0.59 only the marker kind changes; the collidable bit stays until LurkerSet runs at
// the end.
void Attack(ActorRecord* actor) {
    if (SkelPassed(actor, 0.59f)) {
        MarkerKindSet(actor->marker, kHiddenKind);
    }
    if (SkelPassed(actor, 0.5f)) {
        sfx_play_id_pitch_volume(2, 0.9f, 32000);
    }
    for (float growl : { 0.11f, 0.32f, 0.53f }) {
        if (SkelPassed(actor, growl)) {
            sfx_play_id_pitch_volume(109, rand_range(0.95f, 1.05f), 32000);
        }
    }
    if (SkelPassed(actor, 0.9f)) {
        sfx_play_id_pitch_volume(2, 1.0f, 32000);
    }
    if (SkelEnded(actor)) {
        LurkerSet(actor, kPeeking);
    }
}

} // namespace

void lurker_update(ActorRecord* actor) {
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        actor->miscWord |= kSetUp;
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, LurkerHit, LurkerDefeat);
        // An actor that arrives already defeated or gone goes straight to kGone instead of hiding
        // again.
        LurkerSet(actor, actor_state_get(actor) < kDefeated ? kHidden : kGone);
    }
    const float d = std::sqrt(static_cast<float>(actor_player_distance_sq(actor)));
    // Distances grow with the scale. At scale 2 it peeks under 800, prepares to spring under 600
    // and hides again beyond 1000; the gap between 800 and 1000 keeps it from flickering between
    // hiding and peeking.
    const float s = actor->scale;
    switch (actor_state_get(actor)) {
        case kHidden:
            if (d < 400.0f * s && PlayerAhead(actor)) {
                LurkerSet(actor, kPeeking);
            }
            break;
        case kPeeking:
            if (Timer(actor) > 0.0f) {
                TimerSet(actor, Timer(actor) - frametime_delta());
            } else if (d < 300.0f * s) {
                LurkerSet(actor, kAboutToSpring);
            } else if (d > 500.0f * s) {
                LurkerSet(actor, kHidden);
            }
            break;
        case kAboutToSpring:
            // The player's distance is not checked again here, so it springs after 0.2 seconds
            // even if the player has run off.
            TimerSet(actor, Timer(actor) - frametime_delta());
            if (Timer(actor) <= 0.0f) {
                LurkerSet(actor, kOut);
            }
            break;
        case kOut:
            Attack(actor);
            break;
        case kDefeated:
            if (SkelPassed(actor, 0.1f)) {
                sfx_play_id_pitch_volume(215, 1.0f, 32000);
            }
            if (SkelPassed(actor, 0.7f)) {
                sfx_play_id_pitch_volume_no_water(10, 0.8f, 32000);
            }
            if (SkelEnded(actor)) {
                MarkerKindSet(actor->marker, kHiddenKind);
                marker_collidable_clear(actor);
                // kGone has no case in this switch, so nothing here brings the lurker back.
                actor_state_set(actor, kGone);
            }
            break;
        default:
            break;
    }
}

void lurker_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const int32_t state = actor_state_get(marker_get_actor(marker));
    if (state == kNew) {
        return;
    }
    // Hidden and gone differ from the other states only in selector 3; the model is drawn in both.
    model_draw_selector_set(3, state == kHidden || state == kGone ? 0 : 1);
    actor_draw(marker, gfx, mtx, vtx);
}

const ActorDescriptor gSharedKind460 = { kOutKind, 0x1CC,       0x430, 0, nullptr, lurker_update,
                                         nullptr,  lurker_draw, 0,     0, 0.0f,    0 };
