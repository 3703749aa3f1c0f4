// The pop-up attacker: watches a nearby player, lunges (a big lunge on every third),
// can be hit only while it lunges and is knocked out for good by a hit.
#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_hits.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/smallcritters.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/level/levelspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/util/rand.h"
#include "core2/anim/skelanim.h"

#include <cmath>
#include <cstring>

namespace {

// Drives a state machine whose set-up work sits in Enter: it first gives the marker kind 464 and
// turns collision off, then prepares the new state, and stores that state last. The update wakes,
// winds up or sleeps by the player's distance, scaled by the actor's size, and fires the attack's
// sounds and kind change as the animation passes fixed points. A counter and a timer packed into
// the local words carry over from state to state. A hit comes in through a marker callback that
// enters the knocked-out state, and the end of that animation leads to a state the update does not
// leave.
enum PopupState : int32_t { kIdleFar = 1, kWatching, kAboutToAttack, kAttacking, kKnockedOut, kGone };

constexpr int32_t kHittableKind = 434;
constexpr int32_t kHarmfulKind = 464;
constexpr uint32_t kSetUp = ACTOR_MISC_ONCE | 0x80000000u;
// Counted in 32 bits, the first lunge gives 256 % 3 = 1 and the second gives 2, the big one. The
// counter then runs 0, 1, 2, so each third lunge after that is big.
constexpr uint32_t kCounterStart = 255;
constexpr int32_t kBigAttackCounter = 2;
constexpr int32_t kLungeAnim = 388;
constexpr int32_t kBigLungeAnim = 389;
constexpr int32_t kKnockOutAnim = 390;
constexpr float kWakeDistance = 800.0f;
constexpr float kLungeDistance = 600.0f;
constexpr float kSleepDistance = 1000.0f;
constexpr float kWindUp = 0.2f;
constexpr int32_t kFirstKnockOutFlag = 20;
constexpr int32_t kOnlookerActor = 792;
constexpr float kOnlookerReach = 250.0f;
constexpr float kCutSeconds = 2.0f;

SkeletalAnimPlayer* Skeletal(ActorRecord* actor) {
    return static_cast<SkeletalAnimPlayer*>(actor->skeletal);
}

// Local byte 0 the attack counter, local float 1 the timer.
uint32_t Counter(const ActorRecord* actor) {
    return actor->local[0] & 0xFFu;
}

void CounterSet(ActorRecord* actor, uint32_t counter) {
    // Only the low byte changes; the upper 24 bits of the word are kept.
    actor->local[0] = (actor->local[0] & ~0xFFu) | (counter & 0xFFu);
}

float Timer(const ActorRecord* actor) {
    float timer;
    // The local word is an integer, so the float's bits are copied; reading it through a float
    // pointer would break the aliasing rules.
    std::memcpy(&timer, &actor->local[1], sizeof(timer));
    return timer;
}

void TimerSet(ActorRecord* actor, float seconds) {
    std::memcpy(&actor->local[1], &seconds, sizeof(seconds));
}

void KindSet(ActorRecord* actor, int32_t kind) {
    // Masking the new kind keeps it from spilling into the neighbouring bits of the kind word,
    // which hold other marker data.
    actor->marker->kindWord = (actor->marker->kindWord & ~(MARKER_KIND_MASK << MARKER_KIND_SHIFT)) |
                              ((static_cast<uint32_t>(kind) & MARKER_KIND_MASK) << MARKER_KIND_SHIFT);
}

void Switch(ActorRecord* actor, int32_t animId, float blend, float duration) {
    if (SkeletalAnimPlayer* player = Skeletal(actor)) {
        skel_anim_switch(player, animId, blend, duration);
    }
}

bool Passed(ActorRecord* actor, float time) {
    const SkeletalAnimPlayer* player = Skeletal(actor);
    // Without a skeletal player this reports false, as Ended does, so the cues and state changes
    // that wait on an animation do not happen.
    return player != nullptr && skel_anim_passed(player, time);
}

bool Ended(ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skeletal(actor);
    return player != nullptr && skel_anim_ended(player);
}

// The first knock-out of the level, unless an onlooker (actor 792) stands by: the
// player waits while a static camera looks at the attacker for two seconds.
void FirstKnockOutCut(ActorRecord* actor) {
    float distance = 0.0f;
    actor_find_closest_by_id(&actor->position, kOnlookerActor, -1, &distance);
    if (flags_level_get(kFirstKnockOutFlag) || distance <= kOnlookerReach) {
        return;
    }
    flags_level_set(kFirstKnockOutFlag, 1);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    // The control lock and the static camera both end after kCutSeconds, so the player gets
    // control back as the view returns. Change the two together.
    delay_player_control(kCutSeconds, PLAYER_CONTROL_POP_LOCK);
    const Vec3f offset = { 50.0f, 200.0f, 300.0f };
    Vec3f o;
    Vec3f turned;
    vec3f_rotate_y_deg(&o, &offset, actor->yaw);
    vec3f_rotate_y_deg(&turned, &o, 10.0f);
    // Turning about y leaves y alone, so the camera ends up 200 + 3 * 200 = 800 units above the
    // attacker, and nearly four times the offset's horizontal distance away.
    const Vec3f at = { actor->position.x + o.x + 3.0f * turned.x, actor->position.y + o.y + 3.0f * turned.y,
                       actor->position.z + o.z + 3.0f * turned.z };
    const Vec3f rotation = { -50.0f, actor->yaw + 20.0f, 0.0f };
    camera_static_set(&at, &rotation);
    delay_camera_reset(kCutSeconds);
}

void Enter(ActorRecord* actor, int32_t state) {
    // Read before anything else, because the pause and the counter reset below depend on the state
    // being left.
    const int32_t from = actor_state_get(actor);
    // Each entry starts with collision off, and kAttacking alone turns it back on. A new state
    // therefore cannot be hit unless its case says so.
    KindSet(actor, kHarmfulKind);
    marker_collidable_clear(actor);
    switch (state) {
    case kIdleFar:
    case kWatching:
        Switch(actor, kLungeAnim, 0.0f, 2.5f);
        if (SkeletalAnimPlayer* player = Skeletal(actor)) {
            skel_anim_time_set(player, 0.99f);
            skel_anim_mode_set(player, 4);
        }
        // Only a return from an attack brings a pause. The counter still holds the number of the
        // lunge just finished, so a big one earns 0.5 to 0.75 seconds and a small one 0.25 to
        // 0.35.
        if (from != kAttacking) {
            TimerSet(actor, 0.0f);
        } else if (static_cast<int32_t>(Counter(actor)) == kBigAttackCounter) {
            TimerSet(actor, rand_range(0.5f, 0.75f));
        } else {
            TimerSet(actor, rand_range(0.25f, 0.35f));
        }
        // Waking from far restarts the lunge cycle; coming back from an attack keeps the counter,
        // so the rhythm goes on.
        if (state == kWatching && from == kIdleFar) {
            CounterSet(actor, kCounterStart);
        }
        break;
    case kAboutToAttack: TimerSet(actor, kWindUp); break;
    case kAttacking: {
        KindSet(actor, kHittableKind);
        actor->marker->slotWord |= MARKER_COLLIDABLE;
        const uint32_t counter = (Counter(actor) + 1) % 3;
        CounterSet(actor, counter);
        const bool big = static_cast<int32_t>(counter) == kBigAttackCounter;
        Switch(actor, big ? kBigLungeAnim : kLungeAnim, 0.0f, big ? rand_range(2.3f, 2.7f) : rand_range(0.6f, 1.0f));
        if (SkeletalAnimPlayer* player = Skeletal(actor)) {
            skel_anim_mode_set(player, SKEL_ANIM_ONCE);
        }
        sfx_play_id_pitch_volume(74, rand_range(0.85f, 0.95f), 32000);
        break;
    }
    case kKnockedOut:
        FirstKnockOutCut(actor);
        sfx_play_id(30);
        Switch(actor, kKnockOutAnim, 0.05f, 2.0f);
        break;
    default: break;
    }
    actor_state_set(actor, state);
}

void KnockOut(ActorMarker* marker, ActorMarker*, int32_t) {
    Enter(marker_get_actor(marker), kKnockedOut);
}

void HitReaction(ActorMarker* marker, ActorMarker* other, int32_t) {
    actor_hit_effect(marker_get_actor(marker), other);
}

void Growl() {
    sfx_play_id_pitch_volume(128, rand_range(0.75f, 0.95f), 32700);
}

void Attack(ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skeletal(actor);
    const bool big = player != nullptr && skel_anim_id_get(player) == kBigLungeAnim;
    // Collision stays on after the kind changes, so the marker keeps colliding as kind 464 until
    // the lunge ends and Enter turns it off.
    if (Passed(actor, big ? 0.58f : 0.63f)) {
        KindSet(actor, kHarmfulKind);
    }
    if (Passed(actor, big ? 0.05f : 0.1f)) {
        sfx_play_id_pitch_volume(2, 0.899f, 32000);
    }
    const float growls[] = { 0.11f, 0.32f, 0.53f };
    for (float at : growls) {
        if (big && Passed(actor, at)) {
            Growl();
        }
    }
    if (!big && Passed(actor, 0.5f)) {
        Growl();
    }
    if (Passed(actor, 0.9f)) {
        sfx_play_id(2);
    }
    if (Ended(actor)) {
        Enter(actor, kWatching);
    }
}

} // namespace

void popup_update(ActorRecord* actor) {
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        actor->miscWord |= kSetUp;
        // An actor already in kGone at its first update must skip Enter, which would put it back
        // into kIdleFar.
        if (actor_state_get(actor) != kGone) {
            // The first callback is passed back unchanged; the other two are replaced.
            marker_collision_callbacks_set(actor->marker, actor->marker->collision0, HitReaction, KnockOut);
            CounterSet(actor, kCounterStart);
            Enter(actor, kIdleFar);
        }
    }
    const float distance = std::sqrt(static_cast<float>(actor_player_distance_sq(actor)));
    const float s = actor->scale;
    switch (actor_state_get(actor)) {
    case kIdleFar:
        // Waking below 800 and sleeping above 1000 leaves a band where the state holds, so a
        // player at the edge does not make it flip. At scale 0.5 it wakes under 400, lunges under
        // 300 and sleeps beyond 500.
        if (distance < kWakeDistance * s) {
            Enter(actor, kWatching);
        }
        break;
    case kWatching:
        // The distance is not looked at while the pause runs, so the attacker neither lunges nor
        // sleeps until it is spent.
        if (Timer(actor) > 0.0f) {
            TimerSet(actor, Timer(actor) - frametime_delta());
        } else if (distance < kLungeDistance * s) {
            Enter(actor, kAboutToAttack);
        } else if (distance > kSleepDistance * s) {
            Enter(actor, kIdleFar);
        }
        break;
    case kAboutToAttack:
        TimerSet(actor, Timer(actor) - frametime_delta());
        if (Timer(actor) <= 0.0f) {
            Enter(actor, kAttacking);
        }
        break;
    case kAttacking: Attack(actor); break;
    case kKnockedOut:
        if (Passed(actor, 0.1f)) {
            sfx_play_id_pitch_volume(104, rand_range(1.0f, 1.1f), 32000);
        }
        if (Passed(actor, 0.7f)) {
            sfx_play_id(97);
        }
        if (Ended(actor)) {
            // Stored directly, since kGone needs no set-up and collision has been off since the
            // knock-out was entered.
            actor_state_set(actor, kGone);
        }
        break;
    default: break;
    }
}

void popup_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const int32_t state = actor_state_get(marker_get_actor(marker));
    model_draw_selector_set(3, state == kKnockedOut ? 1 : 0);
    // On while watching, winding up, attacking and knocked out; off in kIdleFar, in kGone and in
    // state 0, which comes before the first update has run.
    model_draw_selector_set(4, state != 0 && state != kIdleFar && state != kGone ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}

const ActorDescriptor gSharedKind671 = {
    434, 0x29F, 1154, 0, nullptr, popup_update, nullptr, popup_draw, 0, 0, 0.0f, 0
};
