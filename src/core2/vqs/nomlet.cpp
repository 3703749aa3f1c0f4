// The holes of the eating contest (actor 313): a Nomlet rises out of its hole at
// random times while a bout runs, stays up a few seconds and sinks again unless the
// player or Drasp eats it first. Risen, it is listed with the contest's controller;
// every change of state is told to the port (and so to the co-op team), which can also
// impose a state and kind. Without a controller on the map a Nomlet stays hidden.
#include "core2/vqs/swamp.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/skelanim.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/vqs/swamp_internal.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cstddef>

using namespace swamp;

namespace {

// The numeric order matters: nomlet_is_risen takes 2 to 4 as a range and nomlet_eat compares
// against kSinking.
enum HoleState {
    kHidden = 1,
    kRising = 2,
    kUp = 3,
    kSinking = 4,
    kEaten = 5,
};

// Laid over the actor's local words by Of, so it must keep the alignment and size asserted below
// when fields are added.
struct Hole {
    // Height as a fraction, 0 in the hole and 1 fully out; nomlet_draw scales it by kRiseHeight.
    float rise;
    uint8_t kind;
    // Seconds left in the current state; 0 means no timer is running.
    float timer;
    // Null until nomlet_update or eatgame_set_hole_state finds one.
    ActorMarker* controller;
};
static_assert(offsetof(ActorRecord, local) % alignof(Hole) == 0, "the hole's block is aligned");
static_assert(sizeof(Hole) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the hole's block fits");

constexpr const char* kSource = "src/core2/vqs/nomlet.cpp";
constexpr int32_t kStateEventLine = 101;
constexpr int32_t kHookRise = 63;
constexpr int32_t kHookSink = 64;
constexpr int32_t kMostUp = 12;
constexpr float kRiseHeight = 75.0f;

// The kind a co-op state imposes while it is applied; -1 none.
int32_t sKindOverride = -1;

Hole& Of(ActorRecord* actor) {
    return *reinterpret_cast<Hole*>(actor->local);
}

// Filters by actor id, so that another actor's local words are never read as a Hole.
ActorRecord* HoleOf(ActorMarker* marker) {
    ActorRecord* actor = Resolve(marker);
    return actor != nullptr && actor_id_of(actor) == kHoleId ? actor : nullptr;
}

SkeletalAnimPlayer* Player(ActorRecord* actor) {
    return static_cast<SkeletalAnimPlayer*>(actor->skeletal);
}

void Anim(ActorRecord* actor, int32_t anim, float blend, float duration, int32_t mode) {
    if (SkeletalAnimPlayer* player = Player(actor)) {
        skel_anim_switch(player, anim, blend, duration);
        skel_anim_mode_set(player, mode);
    }
}

float Phase(ActorRecord* actor) {
    SkeletalAnimPlayer* player = Player(actor);
    // With no animation player the phase counts as finished. AnimEnded agrees, so such a hole
    // still moves through rising and sinking instead of sticking.
    return player != nullptr ? skel_anim_time_get(player) : 1.0f;
}

bool AnimEnded(ActorRecord* actor) {
    SkeletalAnimPlayer* player = Player(actor);
    return player == nullptr || skel_anim_ended(player) > 0;
}

void SoundAt(ActorRecord* actor, int32_t sound, float pitch, int32_t volume) {
    sfx_play_at(sound, pitch, volume, &actor->position, 500.0f, 3000.0f);
}

// Reads the kind from the hole, so it has to run after Enter has settled it.
void Raise(ActorRecord* actor, int32_t state) {
    DraspHoleStateArgs args = {};
    args.actor = actor;
    args.position = &actor->position;
    args.state = state;
    args.variant = Of(actor).kind;
    EventSystemCallEvent(PortEventIds::OnDraspHoleStateChange, &args, kSource, kStateEventLine,
                         "src/core2/vqs/nomlet.cpp:101");
}

void Enter(ActorRecord* actor, int32_t state) {
    Hole& h = Of(actor);
    // Cleared first, so states that set no duration, rising and sinking, are left without a
    // running timer.
    h.timer = 0.0f;
    switch (state) {
        case kHidden:
            h.timer = rand_range(1.0f, 10.0f);
            break;
        case kRising:
            actor->yaw = rand_range(0.0f, 360.0f);
            // The kind is fixed here, ahead of the listing and the animation that depend on it,
            // and is kept until the next rise. An imposed kind wins; otherwise the negative
            // argument asks for a random draw.
            h.kind = static_cast<uint8_t>(sKindOverride >= 0 ? sKindOverride
                                                             : nomlet_kind_for_bout(eatgame_round_get(h.controller),
                                                                                    -1.0f));
            // Listed from the start of the rise; entering kSinking or kEaten takes the hole off
            // the list again.
            eatgame_piece_add(h.controller, actor->marker, &actor->position, h.kind);
            Anim(actor, h.kind != 0 ? 296 : 293, 0.0f, 1.5f, SKEL_ANIM_ONCE);
            break;
        case kUp: {
            h.timer = rand_range(5.0f, 10.0f);
            Anim(actor, h.kind != 0 ? 298 : 295, 0.1f, rand_range(0.5f, 1.0f), SKEL_ANIM_LOOP);
            const float pitch = rand_range(1.0f, 1.2f);
            if (h.kind != 0) {
                sfx_play_id_pitch_volume(196, pitch, 30000);
            } else {
                SoundAt(actor, 195, pitch, 30000);
            }
            break;
        }
        case kSinking:
            eatgame_piece_remove(h.controller, actor->marker);
            Anim(actor, h.kind != 0 ? 297 : 294, 0.1f, 0.5f, SKEL_ANIM_ONCE);
            break;
        case kEaten:
            // After this wait the hole still passes through kHidden with its own 1 to 10 seconds,
            // so an eaten Nomlet is away for at least about 11 and its next chance comes within
            // about 30.
            h.timer = rand_range(10.0f, 20.0f);
            eatgame_piece_remove(h.controller, actor->marker);
            // Gives sound 195 for kind 0 and 196 for kind 1, the same pair as on arrival in kUp
            // but at a higher pitch.
            SoundAt(actor, 195 + h.kind, 1.4f, 32000);
            break;
        default:
            return;
    }
    // Set before the event goes out, so a listener that reads the state back gets the new one.
    actor_state_set(actor, state);
    Raise(actor, state);
}

// Counts the timer down: whether it ran out this frame.
bool TimerExpired(Hole& h) {
    // A stopped timer reports nothing, so each expiry is seen once: with 0.01 left and a frame of
    // 0.03 this call gives true and the next one false.
    if (h.timer <= 0.0f) {
        return false;
    }
    h.timer -= frametime_delta();
    return h.timer <= 0.0f;
}

void Rise(ActorRecord* actor) {
    Hole& h = Of(actor);
    // The share of the animation in which the body climbs. For kind 0 a phase of 0.3 gives a rise
    // of 0.5, while kind 1 is already at full height there.
    const float top = h.kind == 0 ? 0.6f : 0.3f;
    const float phase = Phase(actor);
    if (phase <= top) {
        const float rise = phase / top;
        // Compares the old height with the new one, so the sound plays just on the frame that
        // passes half way.
        if (h.rise <= 0.5f && rise > 0.5f) {
            SoundAt(actor, 197, rand_range(1.0f, 1.2f), 30000);
        }
        h.rise = rise;
    }
    if (AnimEnded(actor)) {
        // The last phase sampled below top may fall short of it, so full height is set outright.
        h.rise = 1.0f;
        Enter(actor, kUp);
    }
}

void Step(ActorRecord* actor) {
    Hole& h = Of(actor);
    const bool boutRuns = flags_map_get(kBoutRunsFlag);
    switch (actor_state_get(actor)) {
        case kHidden:
            if (TimerExpired(h)) {
                const bool allowed = boutRuns && eatgame_piece_count(h.controller) < kMostUp;
                // The hook has the final word on the rise. A refusal enters kHidden again, which
                // draws a new wait and raises the event once more.
                Enter(actor, PortEnhancements_VanillaBehavior(kHookRise, allowed ? 1 : 0) ? kRising : kHidden);
            }
            break;
        case kRising:
            Rise(actor);
            break;
        case kUp: {
            // TimerExpired stands first so that the timer is counted down whether or not the bout
            // still runs.
            const bool due = TimerExpired(h) || !boutRuns;
            if (PortEnhancements_VanillaBehavior(kHookSink, due ? 1 : 0)) {
                Enter(actor, kSinking);
            }
            break;
        }
        case kSinking:
            if (Phase(actor) >= 0.25f) {
                // Sinking starts a quarter into the animation and loses 2 per second, so a full
                // rise of 1 is gone in half a second.
                h.rise -= 2.0f * frametime_delta();
                if (h.rise <= 0.0f) {
                    h.rise = 0.0f;
                    Enter(actor, kHidden);
                }
            }
            break;
        case kEaten:
            if (TimerExpired(h)) {
                Enter(actor, kHidden);
            }
            break;
        default:
            break;
    }
}

} // namespace

int32_t nomlet_kind_for_bout(int32_t bout, float u) {
    if (bout == 1 || bout == 4) {
        return 0;
    }
    // A negative u requests a fresh draw; a caller with its own number gets a repeatable answer.
    if (u < 0.0f) {
        u = rand_unit();
    }
    // A draw of 0.65 gives kind 0 in bout 2, below 0.7, but kind 1 in bout 3, where the limit is
    // 0.5.
    const float threshold = bout == 2 || bout == 5 ? 0.7f : 0.5f;
    return u >= threshold ? 1 : 0;
}

void nomlet_update(ActorRecord* actor) {
    Hole& h = Of(actor);
    if (!(actor->optionWord & kSetUp)) {
        actor->optionWord |= kSetUp;
        h = {};
        // Entering kHidden is possible before a controller is known, since it makes no eatgame
        // call.
        Enter(actor, kHidden);
    }
    if (h.controller == nullptr) {
        // Tried again on each update until one is found. Step is skipped until then, so the hidden
        // timer stands still.
        h.controller = Nearest(actor, kControllerId);
        if (h.controller == nullptr) {
            return;
        }
    }
    Step(actor);
}

void nomlet_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || !nomlet_is_risen(marker)) {
        // Leaving here skips the visibility hook installed below, so the seen bit is cleared by
        // hand.
        marker->kindWord &= ~MARKER_SEEN;
        return;
    }
    Hole& h = Of(actor);
    // Kind 1 borrows its model from the controller and falls back to the marker's own when there
    // is none.
    void* model = h.kind == 1 && h.controller != nullptr ? eatgame_alt_model_get(h.controller) : nullptr;
    if (model == nullptr) {
        model = marker_model_get(marker);
    }
    if (model == nullptr) {
        return;
    }
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, actor);
    model_draw_postdraw_hook_set([](void* m) { actor_visibility_hook(static_cast<ActorMarker*>(m)); }, marker);
    // A rise of 0.5 lifts the model 37.5 units above the hole; the actor's own position does not
    // move.
    const Vec3f at = { actor->position.x, actor->position.y + h.rise * kRiseHeight, actor->position.z };
    const Vec3f rotation = { actor->pitch, actor->yaw, actor->roll };
    model_draw(gfx, mtx, &at, &rotation, 1.0f, nullptr, model);
}

// Imposes no kind, so entering kRising this way draws one for the bout.
void nomlet_set_state(ActorRecord* actor, int32_t state) {
    if (actor != nullptr && actor_id_of(actor) == kHoleId) {
        Enter(actor, state);
    }
}

bool nomlet_is_risen(ActorMarker* marker) {
    ActorRecord* actor = HoleOf(marker);
    if (actor == nullptr) {
        return false;
    }
    const int32_t state = actor_state_get(actor);
    return state >= kRising && state <= kSinking;
}

bool nomlet_eat(ActorMarker* marker) {
    ActorRecord* actor = HoleOf(marker);
    // A Nomlet already eaten gives false, so when two bites land on it the second does not count.
    if (actor == nullptr || actor_state_get(actor) > kSinking) {
        return false;
    }
    Enter(actor, kEaten);
    return true;
}

void eatgame_set_hole_state(ActorRecord* actor, int32_t state, int32_t kind) {
    if (actor == nullptr || actor_id_of(actor) != kHoleId || state < kHidden || state > kEaten || kind < 0 ||
        kind > 1) {
        return;
    }
    Hole& h = Of(actor);
    // Looked up before Enter, which passes the controller on to the contest calls when rising,
    // sinking or eaten.
    if (h.controller == nullptr) {
        h.controller = Nearest(actor, kControllerId);
    }
    sKindOverride = kind;
    Enter(actor, state);
    // Must be reset at once, or the next hole to rise by itself would take over this kind.
    sKindOverride = -1;
}

int32_t eatgame_get_hole_state(ActorRecord* actor, int32_t* kind) {
    if (actor == nullptr || actor_id_of(actor) != kHoleId) {
        // 0 is no valid state, so it tells the caller that this is not a hole.
        return 0;
    }
    if (kind != nullptr) {
        *kind = Of(actor).kind;
    }
    return actor_state_get(actor);
}
