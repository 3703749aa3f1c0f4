// The flower's visitor with the watering can: in summer (map 68, once the spring stage
// grew) and autumn (map 69, once the summer stage grew) it waits by the flower; struck
// by the player it waters it, the flower grows, and the visitor says goodbye and walks
// off along its path. Its water jet is a model of its own with a second skeletal
// player.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"

#include <cstddef>
#include <initializer_list>

using namespace wood;

namespace {

constexpr int32_t kPiece = 77;
constexpr int32_t kJetModel = 1011;

struct Visit {
    int32_t map;
    int32_t approachText; // 0: none
    int32_t wateringText;
    int32_t leavingText;
};

// The search stops at the entry with map 0, so it must stay last. Summer has lines for the
// approach and the watering, autumn one for the leaving; Text skips a 0.
const Visit kVisits[] = { { 68, 3294, 3295, 0 }, { 69, 0, 0, 3296 }, { 0, 0, 0, 0 } };

// A strike leads from waiting to watering, then to waiting for the flower. Summer ends in its
// farewell, where the visitor stays; autumn goes on through the walk to kGone, which has no case
// in the update.
enum SprayerState {
    kWaiting = 1,
    kWatering = 2,
    kAwaitingFlower = 3,
    kSummerFarewell = 4,
    kAutumnFarewell = 5,
    kWalkingAway = 6,
    kGone = 7,
};

// Lives in the actor's local words. The jet player and its model are owned here and given back by
// Free; visit points into the constant table.
struct Sprayer {
    const Visit* visit;
    SkeletalAnimPlayer* jet;
    void* jetModel;
};
static_assert(offsetof(ActorRecord, local) % alignof(Sprayer) == 0, "the sprayer's block is aligned");
static_assert(sizeof(Sprayer) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the sprayer's block fits");

Sprayer& Of(ActorRecord* actor) {
    return *reinterpret_cast<Sprayer*>(actor->local);
}

void Text(int32_t text) {
    if (text != 0) {
        dialog_start(text, 4, nullptr, nullptr, nullptr, nullptr);
    }
}

// Registered as the marker's free callback. Each pointer is cleared after its release, so a second
// call finds nothing to free.
void Free(ActorRecord* sprayer) {
    Sprayer& s = Of(sprayer);
    if (s.jet != nullptr) {
        skel_anim_free(s.jet);
        s.jet = nullptr;
    }
    if (s.jetModel != nullptr) {
        asset_release(s.jetModel);
        s.jetModel = nullptr;
    }
}

void Later(uint64_t marker, uint64_t state);

// Does the work that belongs to entering a state, then sets it. Only watering and waiting for the
// flower have such work here; the later states are set directly in sprayer_update.
void Enter(ActorRecord* sprayer, int32_t state) {
    Sprayer& s = Of(sprayer);
    if (state == kWatering) {
        Text(s.visit->wateringText);
        Anim(sprayer, 252, 0.2f, 3.0f, SKEL_ANIM_ONCE);
        if (s.jet != nullptr) {
            skel_anim_switch(s.jet, 256, 0.0f, 3.0f);
            skel_anim_mode_set(s.jet, SKEL_ANIM_ONCE);
        }
        // This lock is held past the watering. Summer lifts it when the farewell starts, autumn
        // only at the end of the walk, so each way out of the scene needs its matching pop.
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.0f, Map() == kSummer ? 1 : 2);
        delay_sfx_play(0.05f, 132, 1.1f, 32000);
        for (const float at : { 0.8f, 1.4f, 2.0f }) {
            delay_sfx_play(at, 75, 0.8f, 28000);
        }
        // Later than the last sound at 2.0, this moves the visitor on; nothing in the update
        // leaves the watering state.
        delay_call_2(3.2f, Later, reinterpret_cast<uintptr_t>(sprayer->marker), kAwaitingFlower);
    } else if (state == kAwaitingFlower) {
        // Growth must be started before the state is set: the update takes a flower that is not
        // growing as the sign to go on. If growth does not start, the farewell follows at once and
        // control still comes back.
        flower_grow_now();
    }
    StateSet(sprayer, state);
}

// The delayed half of Enter. It carries the marker instead of the actor, and does nothing when the
// marker no longer yields one.
void Later(uint64_t marker, uint64_t state) {
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        Enter(actor, static_cast<int32_t>(state));
    }
}

// Each visit has a window between two progress flags: summer from 227 until 228 is set, autumn
// from 228 until 229. With 227 and 228 both set, the summer visitor stays away and the autumn one
// comes.
bool Belongs() {
    const int32_t map = Map();
    return (map == kSummer && flags_progress_get(227) && !flags_progress_get(228)) ||
           (map == kAutumn && flags_progress_get(228) && !flags_progress_get(229));
}

void FirstFrameSteps(ActorRecord* sprayer) {
    Sprayer& s = Of(sprayer);
    PropActive(sprayer, true);
    marker_free_callback_set(sprayer->marker, Free);
    TalkedSet(sprayer, false);
    s.jet = skel_anim_new();
    s.jetModel = asset_fetch_model(kJetModel);
    sprayer->marker->collision1 = sprayer_struck;
    // Must run before Belongs. As long as the puzzle piece is not known, clearing 229 reopens the
    // autumn visit even if the flower got that far before.
    if (!puzzlepiece_is_known(kPiece)) {
        flags_progress_set(229, 0);
    }
    s.visit = kVisits;
    // On a map without an entry this stops at the closing one, so visit is never null; Belongs
    // then removes the visitor.
    while (s.visit->map != 0 && s.visit->map != Map()) {
        s.visit++;
    }
    if (!Belongs()) {
        actor_remove(sprayer->marker);
        return;
    }
    Anim(sprayer, 244, 0.5f, 12.0f);
    StateSet(sprayer, kWaiting);
}

// Animation 374 plays once and hands over to the loop 375. The two sounds belong to the loop, at
// 0.1 and 0.8 of each pass, so nothing is heard before it runs.
void Farewell(ActorRecord* sprayer) {
    if (AnimId(sprayer) == 374 && AnimEnded(sprayer)) {
        Anim(sprayer, 375, 0.1f, 4.0f, SKEL_ANIM_LOOP);
    }
    if (AnimId(sprayer) != 375) {
        return;
    }
    const float pitch = 0.7996f;
    if (AnimPassed(sprayer, 0.1f)) {
        // The pitch becomes a whole number by truncation: 0.7996 * 1023 is about 817.99 and gives
        // 817. The last argument holds 500 in its low 16 bits and 1500 above them.
        sfx_play_packed_at(creature::Packed(94, 14976 / 32, static_cast<uint32_t>(pitch * 1023.0f)),
                           &sprayer->position, 500u | (1500u << 16));
    }
    if (AnimPassed(sprayer, 0.8f)) {
        sfx_play_packed_at(creature::Packed(93, 14976 / 32, static_cast<uint32_t>(pitch * 1023.0f)),
                           &sprayer->position, 500u | (1500u << 16));
    }
}

} // namespace

void sprayer_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* sprayer = marker_get_actor(marker);
    if (sprayer == nullptr || State(sprayer) != kWaiting) {
        return;
    }
    // The state stays kWaiting for another half second, so the state test alone would let a second
    // strike queue a second watering; turning collision off prevents that.
    Collidable(sprayer, false);
    delay_call_2(0.5f, Later, reinterpret_cast<uintptr_t>(marker), kWatering);
}

void sprayer_update(ActorRecord* sprayer) {
    if (FirstFrame(sprayer)) {
        FirstFrameSteps(sprayer);
        // The first-frame steps may have removed the visitor, so the states are left for the next
        // update.
        return;
    }
    Sprayer& s = Of(sprayer);
    switch (State(sprayer)) {
        case kWaiting:
            // Spoken once per load. In autumn the text is 0, so the visitor is marked as having
            // talked without saying anything.
            if (!Talked(sprayer) && actor_player_within(sprayer, 600.0f)) {
                Text(s.visit->approachText);
                TalkedSet(sprayer, true);
            }
            break;
        case kWatering:
            // The jet has its own player, which is advanced only here, in the one state that draws
            // it.
            if (s.jet != nullptr) {
                skel_anim_update(s.jet, frametime_delta(), 0);
            }
            break;
        case kAwaitingFlower:
            if (flower_is_growing()) {
                break;
            }
            // Summer gives back camera and control at once and lets the farewell run beside the
            // game; autumn keeps both until the visitor has walked off.
            if (Map() == kSummer) {
                Anim(sprayer, 374, 0.5f, 4.0f, SKEL_ANIM_ONCE);
                delay_camera_reset(0.0f);
                delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
                StateSet(sprayer, kSummerFarewell);
            } else {
                Text(s.visit->leavingText);
                Anim(sprayer, 253, 0.23f, 0.5f);
                delay_static_camera(0.0f, 3);
                StateSet(sprayer, kAutumnFarewell);
            }
            break;
        case kSummerFarewell:
            Farewell(sprayer);
            break;
        case kAutumnFarewell:
            if (AnimEnded(sprayer)) {
                Anim(sprayer, 248, 0.1f, 0.71f, SKEL_ANIM_LOOP);
                StateSet(sprayer, kWalkingAway);
            }
            break;
        case kWalkingAway:
            actor_path_step(sprayer);
            // The path counts as finished just short of 1. Camera and control are given back here,
            // which ends the lock taken when the watering began.
            if (sprayer->pathProgress > 0.99f) {
                delay_camera_reset(0.0f);
                delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
                actor_remove(sprayer->marker);
                StateSet(sprayer, kGone);
            }
            break;
        default:
            break;
    }
}

void sprayer_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* sprayer = marker_get_actor(marker);
    if (sprayer == nullptr) {
        return;
    }
    Sprayer& s = Of(sprayer);
    if (State(sprayer) == kWatering && s.jet != nullptr && s.jetModel != nullptr) {
        // The pose has to be set before model_draw so that the jet is drawn in its animated shape;
        // it shares the visitor's position and rotation.
        if (BonePose* pose = skel_anim_pose(s.jet)) {
            model_draw_pose_set(pose);
        }
        model_draw_mode_set(2);
        const Vec3f rotation = { sprayer->pitch, sprayer->yaw, sprayer->roll };
        model_draw(gfx, mtx, &sprayer->position, &rotation, 1.0f, nullptr, s.jetModel);
    }
    actor_draw(marker, gfx, mtx, vtx);
}
