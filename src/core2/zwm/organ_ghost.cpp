// The organ's ghost (actor 58): floats from key to key of its own keyboard playing
// the verse's tune; each press lights the matching floor key and puts the player one
// note further behind. It fades away when verse 2 is won, and is gone once piece 96
// is known.
#include "core2/zwm/mansion.h"
#include "core2/zwm/mansion_internal.h"
#include "core2/zwm/organ_internal.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/modelrender.h"

using namespace mansion;
using namespace organ;

namespace {

// Drives the ghost by state: after a first-frame setup it idles until the script calls
// overlay3_organ_ghost_play_tune, then alternates between floating to a key and pressing it. The
// place in the tune is kept in a local word of the actor, and reaching the end mark sends it back
// to its rest point and to idle, the state in which the script lets the player start a verse. Each
// finished press is reported to the script through overlay3_organ_ghost_key. The script can also
// ask it to skip to the end or to fade out, after which it removes itself.
enum GhostState {
    kUnplaced = 0,
    kIdle = 1,
    kFloating = 2,
    kPressing = 3,
    kFading = 4,
    kGone = 5,
};

constexpr int32_t kPiece = 96;
constexpr int32_t kFloatAnim = 167;
constexpr int32_t kPressAnim = 168;
constexpr float kAnimDuration = 1.8f;
constexpr float kBlend = 0.9f;
// A fixed world position for waiting, unlike the home, which is where the actor was spawned and
// from which key offsets are measured.
constexpr Vec3f kRestAt = { 0.0f, 1500.0f, -2400.0f };
constexpr float kArrived = 5.0f;
constexpr float kVerse1Speed = 150.0f;
// Half as fast again as verse 1, so the player has less time between notes.
constexpr float kVerse2Speed = 225.0f;
// Takes a fade of 1 down to 0 in 4 seconds of frame time.
constexpr float kFadeRate = 0.25f;

// Local words: fade, tune position (index into the verse's tune), verse, skip request,
// home x, y, z.
constexpr int32_t kLocalFade = 0;
constexpr int32_t kLocalTune = 1;
constexpr int32_t kLocalVerse = 2;
constexpr int32_t kLocalSkip = 3;
constexpr int32_t kLocalHome = 4;

int32_t Verse(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[kLocalVerse]);
}

// Stays within the tune: a press starts only on a real note, so the step after it reaches the end
// mark at the furthest.
int32_t NextKey(const ActorRecord* actor) {
    return Tune(Verse(actor))[actor->local[kLocalTune]];
}

// The tune position moved to its end mark.
void ToEnd(ActorRecord* actor) {
    // Searches on from the current place; in verse 1, position 2 moves to 5.
    const int32_t* tune = Tune(Verse(actor));
    uint32_t at = actor->local[kLocalTune];
    while (tune[at] != kTuneEnd) {
        at++;
    }
    actor->local[kLocalTune] = at;
}

void Float(ActorRecord* actor) {
    if (actor->local[kLocalSkip] != 0) {
        ToEnd(actor);
        actor->local[kLocalSkip] = 0;
    }
    const int32_t key = NextKey(actor);
    Vec3f target = kRestAt;
    if (key != kTuneEnd) {
        Vec3f offset;
        overlay3_organ_key_offset(key, &offset);
        // The home is added here because the key offsets are relative to the ghost's own keyboard.
        const Vec3f home = creature::LocalVec(actor, kLocalHome);
        target = { home.x + offset.x, home.y + offset.y, home.z + offset.z };
    }
    const Vec3f d = { target.x - actor->position.x, target.y - actor->position.y, target.z - actor->position.z };
    const float distance = vec3f_distance(&actor->position, &target);
    // Tested on the distance before this frame's move, so a ghost that lands exactly on its target
    // presses or goes idle one update later.
    if (distance >= kArrived) {
        const float step = (Verse(actor) == 1 ? kVerse1Speed : kVerse2Speed) * FrameStep();
        // The share of the way to cover this frame, held to 1 so that a long frame cannot
        // overshoot: a step of 5 at distance 100 gives 0.05.
        const float f = step < distance ? step / distance : 1.0f;
        actor->position = { actor->position.x + d.x * f, actor->position.y + d.y * f, actor->position.z + d.z * f };
    } else if (key == kTuneEnd) {
        actor_state_set(actor, kIdle);
    } else {
        creature::SkelSwitch(actor, kPressAnim, kBlend, kAnimDuration);
        actor_state_set(actor, kPressing);
    }
}

void Press(ActorRecord* actor) {
    // The note sounds at the end of the press animation, not at its start.
    if (!creature::SkelEnded(actor)) {
        return;
    }
    // The key must be read before the position moves on. A skip request is looked at after that,
    // so a press already under way still sounds and still counts towards the lag.
    overlay3_organ_ghost_key(NextKey(actor));
    actor->local[kLocalTune]++;
    if (actor->local[kLocalSkip] != 0) {
        ToEnd(actor);
        actor->local[kLocalSkip] = 0;
    }
    creature::SkelSwitch(actor, kFloatAnim, kBlend, kAnimDuration);
    actor_state_set(actor, kFloating);
}

} // namespace

void overlay3_organ_ghost_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        // Removed before anything is set up, and the return keeps the rest of the update from
        // running on it.
        if (puzzlepiece_is_known(kPiece)) {
            actor_remove(actor->marker);
            return;
        }
        // Set before ToEnd, which chooses the tune by verse; the position ends on verse 1's end
        // mark, 5.
        actor->local[kLocalVerse] = 1;
        actor->local[kLocalTune] = 0;
        ToEnd(actor);
        actor->local[kLocalSkip] = 0;
        // The home has to be stored before the position is overwritten with the rest point, or the
        // key targets would be measured from there.
        creature::LocalVecSet(actor, kLocalHome, actor->position);
        if (actor_state_get(actor) == kUnplaced) {
            creature::SkelSwitch(actor, kFloatAnim, 0.0f, kAnimDuration);
            actor->position = kRestAt;
            actor_state_set(actor, kIdle);
        }
    }
    switch (actor_state_get(actor)) {
        case kFloating:
            Float(actor);
            break;
        case kPressing:
            Press(actor);
            break;
        case kFading: {
            const float fade = LocalFloat(actor, kLocalFade) - FrameStep() * kFadeRate;
            LocalFloatSet(actor, kLocalFade, fade);
            if (fade <= 0.0f) {
                actor_remove(actor->marker);
                // The gone state stops the drawing even if the record is still there after the
                // removal call.
                actor_state_set(actor, kGone);
            }
            break;
        }
        default:
            break;
    }
}

void overlay3_organ_ghost_play_tune(ActorMarker* marker, int32_t verse) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // Every value but 1 counts as verse 2, the same choice that Tune makes.
    actor->local[kLocalVerse] = verse == 1 ? 1 : 2;
    actor->local[kLocalTune] = 0;
    creature::SkelSwitch(actor, kFloatAnim, kBlend, kAnimDuration);
    actor_state_set(actor, kFloating);
}

// Only leaves a request; Float or Press acts on it and clears it.
void overlay3_organ_ghost_skip(ActorMarker* marker) {
    if (ActorRecord* actor = marker_get_actor(marker)) {
        actor->local[kLocalSkip] = 1;
    }
}

void overlay3_organ_ghost_fade_out(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    // A second call during the fade is ignored, or the ghost would jump back to full opacity.
    if (actor == nullptr || actor_state_get(actor) == kFading || actor_state_get(actor) == kGone) {
        return;
    }
    LocalFloatSet(actor, kLocalFade, 1.0f);
    actor_state_set(actor, kFading);
}

void overlay3_organ_ghost_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || actor_state_get(actor) == kUnplaced || actor_state_get(actor) == kGone) {
        return;
    }
    if (SkeletalAnimPlayer* player = creature::Skeletal(actor)) {
        model_draw_pose_set(skel_anim_pose(player));
    }
    // The fade word counts only in the fading state; elsewhere the ghost is opaque. A fade of 0.5
    // gives alpha 127.
    const float fade = actor_state_get(actor) == kFading ? LocalFloat(actor, kLocalFade) : 1.0f;
    model_draw_alpha_set(static_cast<int32_t>(fade * 255.0f));
    model_draw_mode_set(1);
    // A fixed half turn; the actor's own rotation plays no part.
    const Vec3f rotation = { 0.0f, 180.0f, 0.0f };
    model_draw(gfx, mtx, &actor->position, &rotation, 1.0f, nullptr, actor_model_cached(actor));
    // Records for other code whether this draw was visible; the early return above leaves the bit
    // as it was.
    if (model_draw_last_visible()) {
        marker->kindWord |= MARKER_SEEN;
    } else {
        marker->kindWord &= ~MARKER_SEEN;
    }
}
