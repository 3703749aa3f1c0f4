// "zkbegghead" and "zkbeggass": the egg shots, forwards out of the mouth (9) and
// backwards (10). One scheme with a row of differences; each visit fires up to three
// eggs (item counter 13), one more for each press of the shoot button while it plays.
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/projectile.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zk/attacks.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>

namespace {

constexpr MoveStateId kStand = 1;
constexpr MoveStateId kCrouch = 7;
constexpr MoveStateId kFall = 47;
constexpr int32_t kEggs = ITEM_EGGS;
// Caps the requests of one visit: with 3 already asked for, a fourth press gives min(4, 3) = 3.
constexpr uint8_t kMostEggs = 3;
constexpr int32_t kEggAbilityHint = 7;
// "VanillaBehavior" 104: a shot's sound plays, at a volume listeners may change.
constexpr int32_t kBehaviourShotSound = 104;

// The record the shot-sound question carries.
struct ShotSoundVolume {
    int32_t volume;
};

struct ShotCue {
    float phase;
    int32_t sound;
    float pitch;
    int32_t volume;
    // Handed to the listeners with the sound question so they can tell the cues apart: 0 and 1 for
    // the front shot, 2 for the back one.
    int32_t subKind;
};

// One direction of the shot.
struct EggShot {
    int32_t anim;
    int32_t maskBit;
    bool (*shootPressed)(void);
    void (*appearance)(int32_t);
    ShotCue cues[2];
    int32_t cueCount;
    float firePhase;
    int32_t projectileKind;
    // Crossing this point jumps the animation back to restartPhase while more eggs are owed. It
    // has to lie after firePhase and before earlyExitPhase, or a repeat could be lost.
    float repeatPhase;
    float restartPhase;
    float earlyExitPhase;
};

// A repeat jumps from 0.5919 back to 0.3878, so the second cue (0.4) and the egg (0.4704) are
// crossed again while the first cue (0.1) is not. With the 1 s animation each further egg takes
// about 0.2 s.
const EggShot kFront = { 42,
                         2,
                         player_button_egg_front,
                         player_ripsy_upper_set,
                         { { 0.1f, 70, 1.0f, 32767, 0 }, { 0.4f, 87, 1.0f, 32767, 1 } },
                         2,
                         0.4704f,
                         1,
                         0.5919f,
                         0.3878f,
                         0.65f };
// Here 0.349 lies just before 0.3837, where the sound and the egg share one phase, so each repeat
// gives both.
const EggShot kBack = { 43,
                        5,
                        player_button_egg_back,
                        player_ripsy_lower_set,
                        { { 0.3837f, 62, 1.4f, 28000, 2 }, {} },
                        1,
                        0.3837f,
                        4,
                        0.4885f,
                        0.349f,
                        0.6f };

struct EggCount {
    uint8_t fired;
    // Eggs asked for by presses, the first included; fired catches up with it by one at each
    // repeat.
    uint8_t requested;
};

EggCount sFront;
EggCount sBack;

void Enter(const EggShot& shot, EggCount& count) {
    player_anim_play_once_noblend(shot.anim, 1.0f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED_OWN_RATES, FACING_MODE_STICK, GROUND_MODE_STEER);
    heading_rates_set(350.0f, 14.0f);
    player_target_speed_set(0.0f);
    shot.appearance(1);
    // The first egg counts as asked for and started, so without further presses fired < requested
    // is false and the animation runs through once.
    count = { 1, 1 };
    // The same mask bit is set back in Exit; a way out that skipped Exit would leave it cleared.
    player_button_mask_set(shot.maskBit, false);
}

// Sets the playback up anew from phase, with the blend set to 0 and the same 1 s duration as in
// Enter, so the phases of the shot keep their timing.
void RestartFrom(const EggShot& shot, float phase) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl == nullptr) {
        return;
    }
    anim_controller_reset(ctl);
    anim_controller_blend_set(ctl, 0);
    anim_controller_anim_id_set(ctl, shot.anim);
    anim_controller_duration_set(ctl, 1.0f);
    anim_controller_start_phase_set(ctl, phase);
    anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
    anim_controller_start(ctl);
}

// The sounds, the egg and the repeat; skipped while there are no eggs.
void Shoot(const EggShot& shot, EggCount& count) {
    for (int32_t i = 0; i < shot.cueCount; i++) {
        const ShotCue& cue = shot.cues[i];
        if (!player_anim_crossed(cue.phase)) {
            continue;
        }
        ShotSoundVolume record = { cue.volume };
        if (PortEnhancements_VanillaBehavior(kBehaviourShotSound, 1, cue.subKind, &record)) {
            sfx_play_id_pitch_volume_no_water(cue.sound, cue.pitch, record.volume);
        }
    }
    if (player_anim_crossed(shot.firePhase)) {
        fx_projectile_spawn(shot.projectileKind, 1);
        gamestate_item_add(kEggs, -1);
        ability_first_use_hint(kEggAbilityHint);
    }
    if (player_anim_crossed(shot.repeatPhase) && count.fired < count.requested) {
        RestartFrom(shot, shot.restartPhase);
        count.fired++;
    }
}

void Update(const EggShot& shot, EggCount& count) {
    // Read once, before this visit's egg is spent. With 1 egg left and 3 requested, the first shot
    // brings the count to 0, and from the next visit on Shoot is skipped, so the repeats don't
    // come.
    bool shoot = gamestate_item_get(kEggs) > 0;
    if (shot.shootPressed()) {
        if (!shoot) {
            int32_t unused = 0;
            gamestate_item_require(&unused, -1, 0, kEggs, 0);
        } else {
            count.requested = std::min<uint8_t>(static_cast<uint8_t>(count.requested + 1), kMostEggs);
        }
    }
    if (shoot) {
        Shoot(shot, count);
    }
    MoveStateId next = 0;
    if (player_anim_stopped()) {
        next = player_button_state(PLAYER_BUTTON_Z) != 0 ? kCrouch : kStand;
    } else if (player_anim_phase_get() > shot.earlyExitPhase) {
        next = movestate_crouch_choice(0);
    }
    // Tested last so that being more than 60 above the floor wins over standing, crouching and the
    // early exit choice.
    if (player_pos_y() - groundprobe_floor_height() > 60.0f) {
        next = kFall;
    }
    movestate_set(next);
}

void Exit(const EggShot& shot) {
    player_button_mask_set(shot.maskBit, true);
    player_gravity_reset();
    shot.appearance(0);
}

} // namespace

void egg_front_enter(void) {
    Enter(kFront, sFront);
}

void egg_front_update(void) {
    Update(kFront, sFront);
}

void egg_front_exit(void) {
    Exit(kFront);
}

void egg_back_enter(void) {
    Enter(kBack, sBack);
}

void egg_back_update(void) {
    Update(kBack, sBack);
}

void egg_back_exit(void) {
    Exit(kBack);
}
