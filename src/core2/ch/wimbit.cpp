// The Wimbit: idles and fidgets facing the player; touched, it says its line (the first
// Wimbit of a save only), dances, whistles and flies into the player. The fifth colour
// of a level plays the fanfare and releases the level's first Plinket.
#include "core2/ch/wimbit.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/kinddescriptor.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/piecelist.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapmodel.h"
#include "core2/map/world_reset.h"
#include "core2/actor/markers.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/CreatureRetention.h"

#include <cstdlib>
#include <iterator>

namespace {

// The values are also the row numbers of kWimbitAnims, and their order matters: wimbit_collect
// refuses a touch from kCollected on, and wimbit_update treats kIdle to kFidgetFacing as one
// range.
enum State {
    kIdle = 1,
    kFidget = 2,
    kFidgetFacing = 3,
    kTurning = 4,
    kCollected = 5,
    kDancing = 6,
    kFlying = 7,
    kArriving = 8,
};

// Indices into the actor's local words: dance loops left, whether this one completed the set, and
// whether it started below the water surface.
enum Local {
    kDanceLoops = 0,
    kLastOfFive = 1,
    kUnderWater = 2,
};

constexpr uint32_t kFirstUpdate = 0x400u;
constexpr int32_t kItemColours = 18;
constexpr int32_t kFlagGone = 193;
constexpr int32_t kProgressMet = 14;
// A full turn of 65536 units divided by 360, so 90 degrees are 16384 units.
constexpr float kUnitsPerDegree = 182.04444f;
// In the same units, 22.5 degrees.
constexpr int32_t kTurnLimit = 4096;
constexpr float kFacingAngle = 55.0f;
constexpr float kFidgetChance = 0.015f;
constexpr float kTurnRate = 80.0f;
constexpr float kSparkleChance = 0.3f;

constexpr int32_t kHookCounted = 47;
constexpr int32_t kHookMusicLock = 48;
constexpr int32_t kTrackFanfare = 48;
constexpr int32_t kTrackCollected = 10;
constexpr int32_t kTrackFlight = 67;

constexpr int32_t kFirstMarkerKind = 90;
constexpr int32_t kLines[] = { 3480, 3481, 3483, 3482, 3479 };

// Marker kinds 90 to 94 give the bits 1, 2, 4, 8 and 16: kind 90 plus 6 is 96, which leaves 0
// modulo 32.
int32_t ColourBit(const ActorRecord* actor) {
    return 1 << ((marker_kind_get(actor->marker) + 6) % 32);
}

// The actor's yaw less the yaw to the player, as a signed 16-bit angle.
int32_t YawDifference(const ActorRecord* actor) {
    const auto own = static_cast<int32_t>(actor->yaw * kUnitsPerDegree);
    const auto toPlayer = static_cast<int32_t>(static_cast<float>(actor_yaw_to_player_xz(actor)) * kUnitsPerDegree);
    // The cut to 16 bits takes the short way round. With a yaw of 350 degrees and the player at
    // 10, 63715 less 1820 is 61895, which reads as -3641, or about -20 degrees.
    return static_cast<int16_t>(static_cast<uint16_t>(own - toPlayer));
}

void YawAdd(ActorRecord* actor, float degrees) {
    actor->yaw = math_angle_wrap_360(actor->yaw + degrees);
}

float Phase(const ActorRecord* actor) {
    return actor->animator != nullptr ? anim_controller_phase_get(actor->animator) : 0.0f;
}

void PlayOnce(ActorRecord* actor, int32_t state) {
    actor_state_play_from_start(actor, state);
    actor_anim_mode_once(actor);
}

void Sparkles(ActorRecord* actor) {
    const bool seen = (actor->marker->kindWord & MARKER_SEEN) != 0;
    // Each of the four nodes draws its own chance of 0.3, so an update spawns 1.2 sparkles on
    // average.
    for (int32_t node = 5; node <= 8; node++) {
        if (rand_unit() < kSparkleChance) {
            fx_marker_sparkle_spawn(actor->marker, node, seen);
        }
    }
}

// Pairs with the lock and channel calls of DanceEnd. The hook can keep the lock call from being
// made, while the channel call is made in either case.
void MusicBack(ActorRecord* actor) {
    actor_music_channel_set(actor, -1, 4000);
    if (PortEnhancements_VanillaBehavior(kHookMusicLock, true)) {
        music_location_lock_adjust(0);
    }
}

void FirstUpdate(ActorRecord* actor) {
    actor->optionWord |= kFirstUpdate;
    actor->local[kDanceLoops] = 1;
    actor->local[kLastOfFive] = 0;
    // Decided once from the starting position; StepSounds relies on it even if the Wimbit has
    // moved since.
    actor->local[kUnderWater] = mapmodel_surface_height_at(&actor->position) > actor->position.y ? 1 : 0;
    marker_collision_callbacks_set(actor->marker, wimbit_collect, actor->marker->collision1,
                                   actor->marker->collision2);
    if (flags_global_get(kFlagGone)) {
        // The removal is noticed by wimbit_update, which returns before it does anything more with
        // the actor.
        actor_remove(actor->marker);
    }
}

void DanceEnd(ActorRecord* actor) {
    PlayOnce(actor, kFlying);
    const bool last = actor->local[kLastOfFive] != 0;
    if (last) {
        const Vec3f above = { actor->position.x, actor->position.y + 50.0f, actor->position.z };
        // The piece number is the first of the level's ten: level 1 gives 1, level 3 gives 21. It
        // appears 50 units above the Wimbit.
        fx_piece_spawn(map_current_level() * 10 - 9, &above);
    }
    music_location_lock_adjust(1);
    actor_music_channel_set(actor, 0, 4000);
    music_track_play(last ? kTrackFanfare : kTrackCollected, 28000);
}

void Dance(ActorRecord* actor, int32_t d) {
    wimbit_turn_step(actor, d);
    // A phase below that of the previous update means the looping dance has wrapped: 0.97 followed
    // by 0.02 counts as one loop. This needs the loop mode set in wimbit_collect.
    if (Phase(actor) >= actor->prevAnimPhase) {
        return;
    }
    actor->local[kDanceLoops]--;
    // Compared as signed, so a count taken below zero would still end the dance.
    if (static_cast<int32_t>(actor->local[kDanceLoops]) <= 0) {
        DanceEnd(actor);
    }
}

void FlyTowardPlayer(ActorRecord* actor) {
    const float dt = frametime_delta();
    Vec3f player;
    Vec3f velocity;
    player_pos_get(&player);
    player_velocity_get(&velocity);
    // The target leads the player by six frames of the current velocity, and each update covers 3
    // * dt of the way there. At 30 updates a second, a speed of 300 puts the target 60 units ahead
    // and a tenth of the distance is closed.
    actor->position.x += (6.0f * dt * velocity.x + player.x - actor->position.x) * 3.0f * dt;
    actor->position.y += (6.0f * dt * velocity.y + player.y - actor->position.y) * 3.0f * dt;
    actor->position.z += (6.0f * dt * velocity.z + player.z - actor->position.z) * 3.0f * dt;
}

void Whistle(ActorRecord* actor, float pitch) {
    sfx_play_at_no_water(199, pitch, 32767, &actor->position, 300.0f, 2000.0f);
}

void FlyingSteps(ActorRecord* actor, int32_t d) {
    // Only the first fifth of the flight animation turns the Wimbit toward the player; after that
    // it keeps its heading.
    if (Phase(actor) < 0.2f) {
        wimbit_turn_step(actor, d);
    }
    if (actor_anim_crossed(actor, 0.1f)) {
        music_track_play(kTrackFlight, 32767);
        Whistle(actor, 0.8f);
    }
    if (actor_anim_crossed(actor, 0.434f)) {
        Whistle(actor, 0.9f);
    }
    if (actor_anim_crossed(actor, 0.811f)) {
        Whistle(actor, 1.0f);
    }
    // Flight reads the state again after this, so the change to kArriving takes effect for
    // movement and sparkles in the same update.
    if (actor_anim_crossed(actor, 0.96f)) {
        PlayOnce(actor, kArriving);
    }
}

void ArrivingSteps(ActorRecord* actor) {
    const bool last = actor->local[kLastOfFive] != 0;
    if (actor_anim_crossed(actor, 0.214f)) {
        Whistle(actor, 1.1f);
    }
    if (actor_anim_crossed(actor, 0.55f)) {
        sfx_play_at_no_water(83, 1.5f, 32767, &actor->position, 300.0f, 2000.0f);
    }
    if (actor_anim_crossed(actor, 0.75f)) {
        actor_fade_out_start(actor);
        // The Wimbit that completed the set holds the music back until 0.95, so the fanfare has
        // longer to play; the others give it back as the fade starts.
        if (!last) {
            MusicBack(actor);
        }
    }
    if (actor_anim_crossed(actor, 0.85f)) {
        sfx_play_id_pitch_volume_no_water(25, 1.0f, 32767);
        music_track_stop(kTrackFlight);
    }
    if (last && actor_anim_crossed(actor, 0.95f)) {
        MusicBack(actor);
    }
}

void Flight(ActorRecord* actor, int32_t d) {
    // Read once for the choice of steps, so the arrival's steps first run in the update after the
    // change. The two tests below read the state afresh.
    const int32_t state = actor_state_get(actor);
    if (state == kFlying) {
        FlyingSteps(actor, d);
    } else {
        ArrivingSteps(actor);
    }
    // The Wimbit stays in place for the first tenth of the flight and then follows the player
    // through the whole arrival.
    if (actor_state_get(actor) != kFlying || Phase(actor) >= 0.1f) {
        FlyTowardPlayer(actor);
    }
    // Sparkles end at 0.8 of the arrival, shortly after the fade has begun.
    if (actor_state_get(actor) == kFlying || Phase(actor) < 0.8f) {
        Sparkles(actor);
    }
}

void StepSounds(ActorRecord* actor) {
    if (actor->local[kUnderWater] == 0 || actor->animator == nullptr) {
        return;
    }
    // Chosen by animation and not by state, because states share them: 45 serves idling and one
    // fidget, 49 both turning and dancing.
    switch (anim_controller_anim_id_get(actor->animator)) {
        case 49:
            if (actor_anim_crossed(actor, 0.6f)) {
                sfx_play_at_water1(8, 1.8f, 18000, &actor->position, 120.0f, 1200.0f);
            }
            break;
        case 45:
            if (actor_anim_crossed(actor, 0.2f)) {
                sfx_play_at_water1(23, 1.0f, 22000, &actor->position, 120.0f, 1200.0f);
            }
            break;
        case 47:
            if (actor_anim_crossed(actor, 0.2f)) {
                sfx_play_at_water1(39, 1.0f, 22000, &actor->position, 120.0f, 1200.0f);
            }
            break;
        default:
            break;
    }
}

} // namespace

void wimbit_turn_step(ActorRecord* actor, int32_t difference) {
    // The turn slows as the difference shrinks. At 90 degrees off, 16384 / 45 gives about 364
    // degrees a second, or 12 degrees in a thirtieth of a second; the minus sign turns toward the
    // player.
    YawAdd(actor, -frametime_delta() * static_cast<float>(difference) / 45.0f);
}

void wimbit_update(ActorRecord* actor) {
    if ((actor->optionWord & kFirstUpdate) == 0) {
        FirstUpdate(actor);
        if (actor_removal_pending(actor)) {
            return;
        }
    }
    // Taken before the states run, so the limit test further down uses the difference from before
    // any turn made in this update.
    const int32_t d = YawDifference(actor);
    switch (actor_state_get(actor)) {
        case kIdle:
            // A chance of 0.015 per update, so a fidget comes after about 67 updates on average,
            // whatever the frame time.
            if (rand_unit() < kFidgetChance) {
                PlayOnce(actor, player_facing_within(&actor->position, kFacingAngle) ? kFidgetFacing : kFidget);
            }
            break;
        case kFidget:
        case kFidgetFacing:
            if (actor_anim_crossed(actor, 0.99f)) {
                PlayOnce(actor, kIdle);
            }
            break;
        case kTurning:
            if (actor_anim_crossed(actor, 0.99f)) {
                PlayOnce(actor, kIdle);
            } else {
                // Unlike wimbit_turn_step this turns at a fixed 80 degrees a second; a positive
                // difference means the yaw must fall.
                YawAdd(actor, (d > 0 ? -kTurnRate : kTurnRate) * frametime_delta());
            }
            break;
        case kDancing:
            Dance(actor, d);
            break;
        case kFlying:
        case kArriving:
            Flight(actor, d);
            break;
        default:
            break;
    }
    const int32_t state = actor_state_get(actor);
    // The state is read again because the switch may have changed it. A fidget is broken off when
    // the player is more than 22.5 degrees aside; kTurning is left out, or its animation would
    // restart on each update.
    if (state >= kIdle && state <= kFidgetFacing && std::abs(d) > kTurnLimit) {
        PlayOnce(actor, kTurning);
    }
    if (dialog_is_open()) {
        return;
    }
    StepSounds(actor);
}

void wimbit_collect(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // Makes the collection happen once: a Wimbit that already dances or flies ignores another
    // touch.
    if (actor_state_get(actor) >= kCollected) {
        return;
    }
    const int32_t kind = marker_kind_get(marker);
    if (!flags_progress_get(kProgressMet)) {
        const int32_t index = kind - kFirstMarkerKind;
        if (index >= 0 && index < static_cast<int32_t>(std::size(kLines))) {
            dialog_start(kLines[index], DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr);
        }
        flags_progress_set(kProgressMet, 1);
    }
    PlayOnce(actor, kDancing);
    // The default answer of false lets the colour be counted. When the hook answers true, the
    // count and the retention call are skipped, but the dance and the flight still follow.
    if (!PortEnhancements_VanillaBehavior(kHookCounted, false, &actor->position)) {
        // Tested on the value that comes back from adding this colour, so whichever Wimbit
        // completes the set is marked as the last, in any order.
        if (gamestate_item_add(kItemColours, ColourBit(actor)) == WIMBIT_ALL_COLOURS) {
            actor->local[kLastOfFive] = 1;
        }
        CreatureRetention_OnSpawnCheck(kind);
    }
    // Must follow PlayOnce, which sets the animation to run once; Dance counts the wraps of a
    // loop.
    actor_anim_mode_loop(actor);
    marker->slotWord &= ~MARKER_COLLIDABLE;
}

namespace {

// A duration so long that the pose practically stands still.
constexpr float kHeld = 2000000000.0f;
// The arrival's length is not set by the kinds' table; one second carries its steps.
constexpr float kArrivalDuration = 1.0f;

// Indexed by State, which begins at 1, so row 0 is only a filler. A new state needs its row at the
// same place.
const ActorStateAnim kWimbitAnims[] = {
    { 0, 0.0f },    { 45, kHeld }, { 45, 1.5f },   { 47, 1.5f },
    { 49, 0.75f },  { 45, kHeld }, { 49, 0.4f },   { 304, 1.75f }, { 305, kArrivalDuration },
};

// The five colours share states, animations, update and draw; only the three ids differ.
constexpr ActorDescriptor WimbitKind(int16_t markerKind, int16_t actorId, int16_t modelId) {
    return shared_kind_descriptor(markerKind, actorId, modelId, kIdle, kWimbitAnims, wimbit_update, actor_draw);
}

} // namespace

// The marker kinds must stay consecutive from 90, since both ColourBit and the choice of line are
// worked out from them.
const ActorDescriptor gSharedKind96 = WimbitKind(90, 96, 960);
const ActorDescriptor gSharedKind98 = WimbitKind(91, 98, 962);
const ActorDescriptor gSharedKind95 = WimbitKind(92, 95, 956);
const ActorDescriptor gSharedKind97 = WimbitKind(93, 97, 961);
const ActorDescriptor gSharedKind94 = WimbitKind(94, 94, 955);
