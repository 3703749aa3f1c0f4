// The talking toilet: it lets the player in only in transformation 3, opening for 3.2
// seconds and then sending the player to the room inside (map 141, entrance 4) while
// the player is still in that form. In the normal form the player only hears a hint.
// Each speech is shown once per game file.
#include "core2/zwm/mansion.h"
#include "core2/zwm/mansion_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/markers.h"
#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/warp.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

using namespace mansion;

namespace {

// Takes an actor from idle through opening to a warp when the player touches it in form 3, with a
// speech in between the first time. The touch and open functions change the state, and the update
// runs it: idle plays sounds at set animation phases, opening draws the player in and counts down.
// Progress flags mark the speeches as shown. Level flag 51 carries the use of the toilet over to a
// later first frame, which then starts the return speech.
constexpr int32_t kIdle = 1;
constexpr int32_t kOpening = 2;
constexpr int32_t kHintShown = 136;
constexpr int32_t kInsideSpeechShown = 137;
constexpr int32_t kReturnSpeechShown = 138;
constexpr int32_t kUsedFlag = 51;
constexpr int32_t kNormalForm = 1;
constexpr int32_t kToiletForm = 3;
constexpr float kCountdown = 3.2f;
constexpr int32_t kInsideWarp = 289;
constexpr int32_t kEnterInterrupt = 47;
constexpr int32_t kLockKind = 2;

// Local word: the opening countdown.
constexpr int32_t kLocalCountdown = 0;

struct Gurgle {
    float phase;
    int32_t sound;
    float pitch;
    int32_t volume;
    // Volume while a dialog is open; 0 mutes the sound.
    int32_t quietVolume;
};
// The first that passes in a frame plays.
constexpr Gurgle kGurgles[] = {
    { 0.09f, 265, 1.0f, 22000, 10000 },
    { 0.37f, 32, 1.7f, 12000, 0 },
    { 0.6f, 63, 1.0f, 7000, 0 },
    { 0.16f, 64, 1.0f, 7000, 0 },
};

void Idle(ActorRecord* actor) {
    const bool quiet = dialog_is_open();
    for (const Gurgle& gurgle : kGurgles) {
        // Table order, not phase order, decides when two phases pass in one frame: 0.09 comes
        // before 0.16, but so do 0.37 and 0.6.
        if (actor_anim_crossed(actor, gurgle.phase)) {
            const float pitch = rand_range(gurgle.pitch - 0.025f, gurgle.pitch + 0.025f);
            sfx_play_at(gurgle.sound, pitch, quiet ? gurgle.quietVolume : gurgle.volume, &actor->position, 400.0f,
                        1000.0f);
            return;
        }
    }
}

void Opening(ActorRecord* actor) {
    // Happens once, partway through the countdown: the player is sent towards a point 50 above the
    // toilet and 50 to its negative x side.
    if (actor_anim_crossed(actor, 0.46f)) {
        KeepDrawing(actor, false);
        sfx_play_at(146, 1.0f, 32000, &actor->position, 600.0f, 1500.0f);
        flags_level_set(kUsedFlag, 1);
        const Vec3f point = { actor->position.x - 50.0f, actor->position.y + 50.0f, actor->position.z };
        player_interrupt_with_point(kEnterInterrupt, &point);
    }
    const float countdown = LocalFloat(actor, kLocalCountdown);
    if (countdown > 0.0f) {
        // The last step may leave the countdown a little below zero; the next update then takes
        // the other branch and warps.
        LocalFloatSet(actor, kLocalCountdown, countdown - FrameStep());
    } else {
        warp_handler_call(kInsideWarp, nullptr, actor->marker);
    }
}

void InsideSpeechClosed(ActorMarker* speaker, int32_t, int8_t) {
    overlay3_toilet_open(speaker);
}

} // namespace

void overlay3_toilet_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        KeepDrawing(actor, true);
        marker_collidable_set(actor);
        marker_collision_callbacks_set(actor->marker, overlay3_toilet_touch, nullptr, nullptr);
        actor_state_play_at(actor, kIdle, 0.01f, 1);
        actor_anim_mode_loop(actor);
        LocalFloatSet(actor, kLocalCountdown, 0.0f);
        // The order matters: dialog_start runs only if the speech is due, and the flag is set only
        // if the text was accepted, so a refused one stays due for a later first frame.
        if (!flags_progress_get(kReturnSpeechShown) && flags_level_get(kUsedFlag) &&
            dialog_start(2784, 4, nullptr, nullptr, nullptr, nullptr)) {
            flags_progress_set(kReturnSpeechShown, 1);
        }
    }
    switch (actor_state_get(actor)) {
        case kIdle:
            Idle(actor);
            break;
        case kOpening:
            Opening(actor);
            break;
        default:
            break;
    }
}

void overlay3_toilet_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // Touches during the opening are ignored, so the countdown cannot be started over.
    if (actor == nullptr || actor_state_get(actor) != kIdle) {
        return;
    }
    const int32_t form = player_transform_get_fwd();
    if (form == kToiletForm && !flags_progress_get(kInsideSpeechShown)) {
        if (dialog_start(2783, 43, &actor->position.x, marker, InsideSpeechClosed, nullptr)) {
            // Cleared only once the speech has started, so that the toilet takes no further touch
            // while the text is open; the opening itself waits for InsideSpeechClosed.
            marker_collidable_clear(actor);
            flags_progress_set(kInsideSpeechShown, 1);
        }
    } else if (form == kToiletForm) {
        marker_collidable_clear(actor);
        overlay3_toilet_open(marker);
    } else if (form == kNormalForm && !flags_progress_get(kHintShown)) {
        if (dialog_start(2782, 42, &actor->position.x, nullptr, nullptr, nullptr)) {
            flags_progress_set(kHintShown, 1);
        }
    }
}

void overlay3_toilet_open(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    player_lock_push_or_pop(kLockKind);
    actor_state_play_at(actor, kOpening, 0.01f, 1);
    actor_anim_mode_once(actor);
    // The countdown has to be set together with the state: the first frame left it at zero, and
    // with that the opening would warp at its first update.
    LocalFloatSet(actor, kLocalCountdown, kCountdown);
}
