// The hand in the sand (actor 280): it rises holding puzzle piece 62 when the player
// comes within the ring 1380 to 1560, holds it up, and sinks back with it when the
// player stays close too long. Taken from it, the piece makes the hand speak and sink
// away for good. The sand cloud (actor 286) at its foot mirrors the hand's state.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/nc/camera_script.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/delaycall.h"
#include "core2/util/rand.h"
#include "core2/world/cubezone.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <cmath>

using namespace desert;

namespace {

// The update runs one step per frame according to the record's own state, and a file-level copy of
// that state lets the sand cloud follow without knowing the hand. Hidden, rising, holding and
// sinking back form a loop that the player's distance drives. Taking the piece while it is held or
// sinking leaves that loop for the speaking state, which ends when the dialog's close callback
// starts the final descent. The piece is a separate actor, linked through the hand's owner marker
// and the serial that marker had at linking, and it is moved along after each step.
enum HandState { kHidden = 1, kRising = 2, kHolding = 3, kSinkingBack = 4, kSinkingAway = 5, kSpeaking = 6 };

constexpr int32_t kPiece = 62;
constexpr int32_t kRiseMarker = 287;
constexpr float kAwake = 4000.0f;
constexpr float kRingInner = 1380.0f;
// The hand rises only between the two distances: at 1450 it rises, at 1600 or at 1200 it stays
// down. A player already inside the inner circle must step back into the ring first.
constexpr float kRingOuter = 1560.0f;
constexpr float kClose = 600.0f;
// Limit for the counter that runs while the player is within kClose. It grows by 1 an update for
// movement class 6 and by 4 otherwise, so 12 or 3 close updates use it up and the next update
// starts the sinking.
constexpr int32_t kPatience = 12;
constexpr int32_t kSlowClass = 6;
constexpr float kSinkDepth = 330.0f;
// Lowered once per update: 48 steps of 7 make 336, the first multiple past the depth of 330, and
// the update after that removes the hand.
constexpr float kSinkStep = 7.0f;
constexpr int32_t kHeldNode = 5;
constexpr float kHeldBelow = 200.0f;

// Local words of the hand: the serial of the piece's marker when it was linked, the
// start height, the piece number of its zone and the dialog bits.
constexpr int32_t kSerial = 0;
constexpr int32_t kStartHeight = 1;
constexpr int32_t kZonePiece = 2;
constexpr int32_t kDialogs = 3;
constexpr uint32_t kHoldingDialogShown = 0x1u;
constexpr uint32_t kSinkingDialogShown = 0x2u;

// Must be set beside each Enter call, because Enter changes the record alone and the cloud reads
// this copy.
int32_t sHandState = kHidden;
// Raised when the hand is removed, which makes the cloud remove itself too; the cloud's first
// update clears it.
bool sHandGone = false;

const int32_t kDust[3] = { 160, 100, 0 };

void Enter(ActorRecord* hand, int32_t state, bool once) {
    PlayFrom(hand, state, 0.01f, once);
}

// Without an animator the phase reads 0, so Rising still throws dust (0 is below 0.55) while
// SinkingBack stays quiet (0 is not above 0.35).
float Phase(const ActorRecord* hand) {
    return hand->animator != nullptr ? anim_controller_phase_get(hand->animator) : 0.0f;
}

bool Dialog(ActorRecord* hand, uint32_t bit) {
    return (static_cast<uint32_t>(LocalInt(hand, kDialogs)) & bit) != 0;
}

void DialogSet(ActorRecord* hand, uint32_t bit) {
    LocalIntSet(hand, kDialogs, static_cast<int32_t>(static_cast<uint32_t>(LocalInt(hand, kDialogs)) | bit));
}

ActorRecord* Piece(const ActorRecord* hand) {
    return hand->ownerMarker != nullptr ? marker_get_actor(hand->ownerMarker) : nullptr;
}

// The piece counts as taken once its marker's serial differs from the one stored at linking. With
// no link at all the answer is false, so a hand without a piece just goes through its cycle.
bool PieceTaken(const ActorRecord* hand) {
    return hand->ownerMarker != nullptr && hand->ownerMarker->serial != LocalInt(hand, kSerial);
}

void PieceCollidable(const ActorRecord* hand, bool on) {
    if (ActorRecord* piece = Piece(hand)) {
        Collidable(piece, on);
    }
}

void Shown(ActorRecord* hand, bool shown) {
    DrawBit(hand, shown);
    if (shown) {
        DeferDraw(hand);
    } else {
        DrawNow(hand);
    }
}

// The flag goes up before the removal so that the cloud follows. Callers must not use the hand
// afterwards.
void Gone(ActorRecord* hand) {
    sHandGone = true;
    actor_remove(hand->marker);
}

void Once(ActorRecord* hand) {
    SoundSlotTake(hand, 1004, 2, 0.1f, 32000);
    // Keeps a link that the spawn callback already made; otherwise it looks for the piece in the
    // world. If none is found the serial becomes 0 and the owner marker stays null, which Carry
    // and PieceTaken both accept.
    if (hand->ownerMarker == nullptr) {
        hand->ownerMarker = actor_find_marker_by_piece_id(kPiece);
        LocalIntSet(hand, kSerial, hand->ownerMarker != nullptr ? hand->ownerMarker->serial : 0);
    }
    actor_anim_restart_at(hand, 0.01f, 1);
    Shown(hand, false);
}

void Hidden(ActorRecord* hand) {
    Shown(hand, false);
    // Outside the outer circle or inside the inner one nothing happens, and the hand stays
    // undrawn.
    if (!actor_player_within_active(hand, kRingOuter) || actor_player_within_active(hand, kRingInner)) {
        return;
    }
    Enter(hand, kRising, true);
    // The patience counter restarts here and nowhere else in the cycle, so stepping away from a
    // raised hand and coming back does not give the player fresh time.
    CounterSet(hand, 0);
    sHandState = kRising;
    camera_shake_start(0, 14.0f, 0.92f);
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(kRiseMarker), spawnqueue_float_word(hand->position.x),
                    spawnqueue_float_word(hand->position.y), spawnqueue_float_word(hand->position.z));
}

void Rising(ActorRecord* hand) {
    if (actor_anim_crossed(hand, 0.69f)) {
        Enter(hand, kHolding, false);
        sHandState = kHolding;
        // The piece can be touched from this point until SinkingBack passes phase 0.4.
        PieceCollidable(hand, true);
    } else if (Phase(hand) < 0.55f) {
        SoundSlotPlay(hand);
        if (rand_unit() < 0.6f) {
            overlay4_dust_burst(&hand->position, 10);
        }
    }
}

void Holding(ActorRecord* hand) {
    // The taken check comes first, so a piece grabbed on the very update in which patience runs
    // out still leads to the speech and not to another sinking.
    if (PieceTaken(hand)) {
        overlay4_hand_piece_taken(hand);
    } else if (Counter(hand) >= kPatience) {
        Enter(hand, kSinkingBack, true);
        sHandState = kSinkingBack;
        camera_shake_start(0, 12.0f, 0.92f);
    } else if (actor_player_within_active(hand, kClose)) {
        // An ordinary player counts 4, 8, 12 over three updates and the fourth sees the limit
        // reached. The dialog below is tried only while the player is farther away than kClose.
        CounterSet(hand, Counter(hand) + (player_movement_class() == kSlowClass ? 1 : 4));
    } else if (!Dialog(hand, kHoldingDialogShown) && dialog_start(2680, 0, nullptr, nullptr, nullptr, nullptr)) {
        // The bit is set only when the dialog really started, so a refused one is tried again on
        // the next update.
        DialogSet(hand, kHoldingDialogShown);
    }
}

void SinkingBack(ActorRecord* hand) {
    // The piece stays collidable for the first part of the sinking, so it can still be taken here.
    if (PieceTaken(hand)) {
        overlay4_hand_piece_taken(hand);
        return;
    }
    // Returning at once keeps this last update from adding sound and dust to a hand that is
    // already hidden. The link to the piece is kept for the next rise.
    if (actor_anim_crossed(hand, 0.89f)) {
        Enter(hand, kHidden, false);
        sHandState = kHidden;
        return;
    }
    if (Phase(hand) > 0.35f) {
        SoundSlotPlay(hand);
        if (rand_unit() < 0.6f) {
            overlay4_dust_burst(&hand->position, 5);
        }
    }
    if (actor_anim_crossed(hand, 0.4f)) {
        PieceCollidable(hand, false);
        sfx_play_at(1013, rand_range(0.95f, 1.05f), 32000, &hand->position, 1250.0f, 2500.0f);
        if (!Dialog(hand, kSinkingDialogShown)) {
            // Here the bit is set before the dialog is started, so this line is attempted once
            // even if it is refused.
            DialogSet(hand, kSinkingDialogShown);
            dialog_start(2682, 0, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

void SinkingAway(ActorRecord* hand) {
    const float start = LocalFloat(hand, kStartHeight);
    // Compares with the height stored on the first update, because position.y itself is what the
    // sinking changes.
    if (hand->position.y <= start - kSinkDepth) {
        Gone(hand);
        return;
    }
    SoundSlotPlay(hand);
    hand->position.y -= kSinkStep;
    // Dust comes on odd frames only, one particle each, which halves the number of emitters
    // requested.
    if ((game_frame_count() & 1) == 0) {
        return;
    }
    ParticleEmitter* emitter = particle_emitter_new(1);
    if (emitter == nullptr) {
        return;
    }
    // Uses the start height in place of the current one, so the dust stays at the surface while
    // the hand drops below it.
    const Vec3f at = { hand->position.x, start, hand->position.z };
    overlay4_dust_emitter_setup(emitter, &at);
    particle_emitter_set_spawn_offset_range(emitter, -40.0f, 0.0f, -40.0f, 40.0f, 30.0f, 40.0f);
    particle_emitter_set_velocity_range(emitter, -100.0f, 20.0f, -100.0f, 100.0f, 60.0f, 100.0f);
    particle_emitter_set_scale_range(emitter, 0.1f, 0.5f);
    particle_emitter_set_end_scale_range(emitter, 1.2f, 1.6f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 0.5f, 1.4f);
    particle_emitter_spawn(emitter, 1);
}

// The piece rides in the hand: at its node 5 when the hand was seen, else below it.
void Carry(const ActorRecord* hand) {
    // Tests the serial before resolving the marker, so that an actor which has since got the same
    // marker is not dragged along with the hand.
    ActorRecord* piece = PieceTaken(hand) ? nullptr : Piece(hand);
    if (piece == nullptr) {
        return;
    }
    // The fallback point is filled in first and replaced by the node's position when the seen bit
    // is set.
    Vec3f at = { hand->position.x, hand->position.y - kHeldBelow, hand->position.z };
    if ((hand->marker->kindWord & MARKER_SEEN) != 0) {
        marker_node_position(hand->marker, kHeldNode, &at);
    }
    piece->position = at;
}

} // namespace

// Sets what the hand's two kinds of dust have in common. The caller still has to give the spawn,
// velocity, scale, interval and lifetime ranges and then spawn the particles.
void overlay4_dust_emitter_setup(ParticleEmitter* emitter, const Vec3f* point) {
    particle_emitter_set_color(emitter, kDust);
    particle_emitter_set_alpha(emitter, 150);
    particle_emitter_set_model(emitter, 1792);
    particle_emitter_set_fade(emitter, 0.0f, 0.01f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_position(emitter, point);
}

void overlay4_dust_burst(const Vec3f* point, int32_t n) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(n));
    // When no emitter is to be had the burst is simply dropped.
    if (emitter == nullptr) {
        return;
    }
    overlay4_dust_emitter_setup(emitter, point);
    particle_emitter_set_spawn_offset_range(emitter, -60.0f, 0.0f, -60.0f, 60.0f, 30.0f, 60.0f);
    particle_emitter_set_velocity_range(emitter, -250.0f, 10.0f, -250.0f, 250.0f, 110.0f, 250.0f);
    particle_emitter_set_scale_range(emitter, 0.1f, 0.5f);
    particle_emitter_set_end_scale_range(emitter, 2.0f, 2.6f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 0.5f, 1.4f);
    particle_emitter_spawn(emitter, n);
}

int32_t overlay4_hand_state_get(void) {
    return sHandState;
}

void overlay4_hand_gone_set(bool gone) {
    sHandGone = gone;
}

bool overlay4_hand_gone(void) {
    return sHandGone;
}

// Runs as the callback of the piece spawn, with the hand's marker as its argument. The marker is
// resolved again here, and nothing is linked if either actor is missing.
void overlay4_hand_piece_spawned(ActorRecord* piece, void* handMarker) {
    ActorRecord* hand = marker_get_actor(static_cast<ActorMarker*>(handMarker));
    if (hand == nullptr || piece == nullptr) {
        return;
    }
    hand->ownerMarker = piece->marker;
    LocalIntSet(hand, kSerial, piece->marker->serial);
    piece->stateWord |= 0x40000000u;
    const Vec3i at = { static_cast<int32_t>(piece->position.x), static_cast<int32_t>(piece->position.y),
                       static_cast<int32_t>(piece->position.z) };
    const int32_t entry = cubezone_c_find(&at);
    // Zone ids count from 0 and piece numbers from 1, so id 9 gives piece 10; 0 stands for a
    // position in no zone. The position was cut to whole numbers for the lookup, so 12.7 is
    // searched as 12.
    const int32_t number = entry >= 0 ? cubezone_c_id(entry) + 1 : 0;
    LocalFloatSet(hand, kZonePiece, static_cast<float>(number));
    // A piece that was collected before leaves the hand nothing to offer, so hand and cloud go at
    // once.
    if (puzzlepiece_is_collected(number)) {
        Gone(hand);
    }
}

void overlay4_hand_piece_taken(ActorRecord* hand) {
    Enter(hand, kSpeaking, false);
    // Dropping the link makes PieceTaken false and Carry idle, so the speech is started once and
    // the old marker is not followed any more.
    hand->ownerMarker = nullptr;
    // Publishes kHolding although the record is in kSpeaking: the cloud is drawn only from kRising
    // to kSinkingAway, and the value 6 would hide it during the speech.
    sHandState = kHolding;
    if (player_movement_class() == kSlowClass) {
        player_timer_set(3, 0.0f);
    }
    const float at[3] = { hand->position.x, hand->position.y, hand->position.z };
    dialog_start(2681, 15, at, hand->marker, overlay4_hand_dialog_closed, nullptr);
    music_track_fade_to(87, 7000, 700);
}

void overlay4_hand_dialog_closed(ActorMarker* marker, int32_t, int8_t) {
    // The dialog may outlast the hand, so the marker is resolved anew and a missing actor ends the
    // callback.
    ActorRecord* hand = marker_get_actor(marker);
    if (hand == nullptr) {
        return;
    }
    Enter(hand, kSinkingAway, false);
    camera_script_start(19);
    sfx_play_packed(creature::Packed(141, 32000 / 32, 920));
    delay_call(2.5f, overlay4_hand_music_duck);
    sHandState = kSinkingAway;
}

void overlay4_hand_music_duck(void) {
    music_all_duck_timed(5000, 3.19f);
}

void overlay4_hand_update(ActorRecord* hand) {
    if (FirstUpdate(hand)) {
        DeferDraw(hand);
        Collidable(hand, false);
        LocalFloatSet(hand, kStartHeight, hand->position.y);
        CounterSet(hand, 0);
        LocalIntSet(hand, kDialogs, 0);
        // Starts the shared copy from the record's real state, so the cloud does not act on a
        // value left by an earlier hand.
        sHandState = actor_state_get(hand);
        marker_free_callback_set(hand->marker, SoundSlotRelease);
        fx_piece_spawn_with_callback(kPiece, &hand->position, overlay4_hand_piece_spawned, hand->marker);
    }
    // The update that finds the once flag unset only does the set-up; the state steps begin with
    // the next one.
    if (!actor_once_flag_take(hand)) {
        Once(hand);
        return;
    }
    const int32_t state = actor_state_get(hand);
    // A distant hand is frozen, except during the final descent, which must run to its end for the
    // hand to be removed.
    if (!actor_player_within(hand, kAwake) && state != kSinkingAway) {
        return;
    }
    // Drawing is switched on for each state, and Hidden switches it off again in its own step.
    Shown(hand, true);
    switch (state) {
        case kHidden:
            Hidden(hand);
            break;
        case kRising:
            Rising(hand);
            break;
        case kHolding:
            Holding(hand);
            break;
        case kSinkingBack:
            SinkingBack(hand);
            break;
        case kSinkingAway:
            SinkingAway(hand);
            // Returns without Carry because the step may just have removed the hand.
            return;
        // The speaking state lands here: it has no step of its own and waits for the dialog's
        // close callback.
        default:
            break;
    }
    Carry(hand);
}

void overlay4_sand_cloud_update(ActorRecord* cloud) {
    if (FirstUpdate(cloud)) {
        Collidable(cloud, false);
        // Clears a flag left by an earlier hand, which would otherwise remove this new cloud a few
        // lines below.
        sHandGone = false;
        cloud->position.y += 4.0f;
    }
    if (!actor_once_flag_take(cloud)) {
        actor_anim_restart_at(cloud, 0.01f, 1);
    }
    if (sHandGone) {
        actor_remove(cloud->marker);
        return;
    }
    // Plays a state only when it differs from the cloud's own, so an animation under way is not
    // started again on each update.
    if (sHandState != actor_state_get(cloud)) {
        actor_state_play(cloud, sHandState);
    }
}

void overlay4_sand_cloud_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* cloud = marker_get_actor(marker);
    // A missing actor counts as state 0, which falls outside the drawn range.
    const int32_t state = cloud != nullptr ? actor_state_get(cloud) : 0;
    if (state >= kRising && state <= kSinkingAway && !sHandGone) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}
