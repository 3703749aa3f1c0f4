// The lid (actor 282) swings open when the player comes near on its opening side, stays
// open while the player is near and shuts with sparks when the player leaves. The coffin
// lid (actor 580) opens for good 33 frames after progress flag 163 is seen set and stands
// open from the start once progress flag 164 is set.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/fx/bursts.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/flags_bitfield.h"

#include <cmath>

using namespace desert;

namespace {

enum LidState { kShut = 1, kOpening = 2, kOpen = 3, kShutting = 4, kCoffinOpening = 5 };

constexpr int32_t kJinglePiece = 65;
constexpr int32_t kCoffinOpensFlag = 163;
constexpr int32_t kCoffinOpenFlag = 164;
constexpr int32_t kCoffinDelayFrames = 33;
// Local word of the coffin: the frames left before it opens.
constexpr int32_t kDelay = 0;
constexpr uint32_t kPitchOne = 1023;
constexpr uint32_t kPitchHalf = 511;

void Sound(const ActorRecord* actor, uint32_t sound, uint32_t pitch) {
    creature::PlayPackedAt(actor, sound, 32000 / 32, pitch, 1250, 2500);
}

void Creak(const ActorRecord* actor, uint32_t pitch) {
    Sound(actor, 107, pitch);
    Sound(actor, 1014, pitch);
}

void SetUp(ActorRecord* actor) {
    DeferDraw(actor);
    Collidable(actor, false);
    actor_state_play_at(actor, kShut, 0.01f, 1);
    CounterSet(actor, 0);
}

// Whether the player stands on the side the lid opens to: the lid's yaw less the yaw
// towards the player, wrapped into [-180, 180), lies in [-180, 0].
bool OnOpeningSide(const ActorRecord* lid) {
    const auto towardsPlayer = static_cast<float>(actor_yaw_to_player_xz(lid));
    float d = std::fmod(lid->yaw - towardsPlayer, 360.0f);
    if (d < -180.0f) {
        d += 360.0f;
    } else if (d >= 180.0f) {
        d -= 360.0f;
    }
    return d <= 0.0f;
}

void Sparks(const ActorRecord* lid) {
    static const int32_t kSpark[4] = { 255, 208, 93, 180 };
    const Vec3f still = { 0.0f, 0.0f, 0.0f };
    for (int32_t node = 6; node <= 16; node++) {
        Vec3f at;
        if (marker_node_position(lid->marker, node, &at)) {
            fx_burst_spawn(&at, &still, kSpark, true, 0.55f, 50.0f, 220, 360, 0);
        }
    }
}

} // namespace

void overlay4_switch_lid_init(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        SetUp(actor);
    }
}

void overlay4_switch_lid_update(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kShut:
            overlay4_switch_lid_init(actor);
            if (actor_player_within_active(actor, 500.0f) && OnOpeningSide(actor)) {
                actor_state_play_at(actor, kOpening, 0.01f, 1);
                Creak(actor, kPitchOne);
            }
            break;
        case kOpening:
            if (Counter(actor) == 0 && actor_anim_crossed(actor, 0.1f) && !puzzlepiece_is_collected(kJinglePiece)) {
                music_track_play(61, 32767);
                CounterSet(actor, 1);
            }
            if (actor_anim_crossed(actor, 0.5f)) {
                actor_state_play_at(actor, kOpen, 0.5f, 1);
            }
            break;
        case kOpen:
            if (!actor_player_within_active(actor, 700.0f)) {
                actor_state_play_at(actor, kShutting, 0.5f, 1);
                Creak(actor, kPitchOne);
            }
            break;
        case kShutting:
            if (actor_anim_crossed(actor, 0.9f) && (actor->marker->kindWord & MARKER_SEEN) != 0) {
                Sparks(actor);
            }
            if (actor_anim_crossed(actor, 0.99f)) {
                actor_state_play_at(actor, kShut, 0.01f, 1);
            } else if (actor_anim_crossed(actor, 0.9f)) {
                Sound(actor, 127, kPitchOne);
            }
            break;
        default:
            break;
    }
}

void overlay4_coffin_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        SetUp(actor);
        if (flags_progress_get(kCoffinOpenFlag)) {
            actor_state_play_at(actor, kOpen, 0.5f, 1);
        }
        LocalIntSet(actor, kDelay, 0);
    }
    switch (actor_state_get(actor)) {
        case kShut:
            if (LocalInt(actor, kDelay) != 0) {
                LocalIntSet(actor, kDelay, LocalInt(actor, kDelay) - 1);
                if (LocalInt(actor, kDelay) == 0) {
                    actor_state_play_at(actor, kCoffinOpening, 0.01f, 1);
                    Creak(actor, kPitchHalf);
                }
            } else if (flags_progress_get(kCoffinOpensFlag)) {
                LocalIntSet(actor, kDelay, kCoffinDelayFrames);
            }
            break;
        case kCoffinOpening:
            if (actor_anim_crossed(actor, 0.5f)) {
                actor_state_play_at(actor, kOpen, 0.5f, 1);
                sfx_play_packed(creature::Packed(127, 24992 / 32, kPitchOne));
            }
            break;
        default:
            break;
    }
}
