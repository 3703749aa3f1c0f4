// The mansion's five egg receivers: each takes one egg, and the world-wide counter of
// receivers still to fill (three level flags, set back to 5 by the world reset) counts
// the fills down; the one that empties it releases piece 99. A receiver that a team
// mate filled shows as filled without counting.
#include "core2/zwm/mansion.h"
#include "core2/zwm/mansion_internal.h"
#include "core2/zwm/organ_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/piecelist.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "port/Network/KelstoGame.h"

using namespace mansion;

namespace {

// Each receiver's own state is empty or filled, while the count of those left is shared through
// level flags. An egg hit goes through overlay3_egg_receiver_take_egg, which fills the receiver,
// records the break and counts down. The update also fills an empty receiver whose break is
// already on record, but leaves the counter alone. The predraw hook then picks the model part that
// fits the state.
constexpr int32_t kEmpty = 1;
constexpr int32_t kFilled = 2;
constexpr int32_t kCounterFlag = 57;
// Three bits hold 0 to 7, enough for the five receivers.
constexpr int32_t kCounterBits = 3;
constexpr int32_t kReceivers = 5;
constexpr int32_t kPiece = 99;
constexpr float kPieceRise = 80.0f;
constexpr int32_t kTrackFill = 43;
constexpr int32_t kTrackLast = 45;

void Fill(ActorRecord* actor) {
    actor_state_play(actor, kFilled);
    actor_anim_mode_once(actor);
}

} // namespace

int32_t overlay3_receivers_left(void) {
    return static_cast<int32_t>(flags_level_read_bits(kCounterFlag, kCounterBits));
}

void overlay3_world_reset(void) {
    flags_level_write_bits(kCounterFlag, kReceivers, kCounterBits);
    organ::WorldReset();
}

void overlay3_egg_receiver_update(ActorRecord* actor) {
    KeepDrawing(actor, true);
    if (FirstFrame(actor)) {
        actor->drawHook = overlay3_egg_receiver_predraw;
    }
    // The record is looked up by map, marker kind and position, so a receiver has to stand at the
    // very place it was recorded at. Testing for the empty state first keeps a filled one from
    // starting its animation again.
    if (actor_state_get(actor) == kEmpty &&
        BreakObject_IsBroken(map_current_id(), marker_kind_get(actor->marker), actor->position.x, actor->position.y,
                             actor->position.z)) {
        Fill(actor);
    }
    // The state is read afresh because Fill may just have changed it; an empty receiver holds its
    // animation still.
    if (actor_state_get(actor) == kEmpty) {
        if (actor->animator != nullptr) {
            anim_controller_mode_set(actor->animator, ANIM_MODE_STOPPED);
        }
        return;
    }
    // Playing the sound from the animation serves both ways of filling. The animation runs once,
    // so the sound is not repeated.
    if (actor_state_get(actor) == kFilled && actor_anim_crossed(actor, 0.2f)) {
        sfx_play_at(303, 1.0f, 29984, &actor->position, 300.0f, 2000.0f);
    }
}

void overlay3_egg_receiver_predraw(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kEmpty:
            model_draw_selector_set(3, 0);
            break;
        case kFilled:
            model_draw_selector_set(3, 1);
            break;
        // Any other state leaves selector 3 as it was.
        default:
            break;
    }
    actor_blink_frame_update(actor);
}

bool overlay3_egg_receiver_take_egg(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    // Refusing a filled receiver keeps a second egg from being used up or counted.
    if (actor == nullptr || actor_state_get(actor) == kFilled) {
        return false;
    }
    Fill(actor);
    BreakObject_RecordBreak(marker_kind_get(marker), actor->position.x, actor->position.y, actor->position.z);
    int32_t left = overlay3_receivers_left();
    if (left != 0) {
        // The count is read before this fill is taken off, so 1 means this is the last one: from
        // 5, four fills play kTrackFill and the fifth releases the piece and writes 0. At 0
        // already, the egg is still taken, but without music or piece, and the count does not go
        // below 0.
        if (left == 1) {
            const Vec3f at = { actor->position.x, actor->position.y + kPieceRise, actor->position.z };
            fx_piece_spawn(kPiece, &at);
            music_track_play_default(kTrackLast);
        } else {
            music_track_play_default(kTrackFill);
        }
        left--;
    }
    flags_level_write_bits(kCounterFlag, static_cast<uint32_t>(left), kCounterBits);
    return true;
}

bool egg_hit_kind52(ActorMarker* target) {
    return overlay3_egg_receiver_take_egg(target);
}
