// Eggs fired from the first-person view: Z in the aimed view lays an egg along the
// view's pitch nine frames after the press, with the crosshair shown while aiming.
#include "port/Enhancements/Backports/Backports.h"

#include "port/CrosshairFade.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/projectile.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerpredicates.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

// Fires eggs from the first-person view by means of a frame countdown. OnFrame starts sCountdown
// on a press in the aimed view and spawns the projectile when it reaches 1; OnEggSpawn takes a
// running countdown as the sign of an aimed shot and replaces the launch values. The frame
// listener follows the console variable, while the spawn listener is always registered and reads
// the variable itself.
constexpr const char* kCVar = "gEnhancements.Backports.EggAim";
constexpr int32_t kNormalPlay = 3;
constexpr int32_t kEggsAbility = 6;
constexpr int32_t kNormalForm = 1;
constexpr int32_t kButtonZ = 1;
constexpr int32_t kViewEntering = 1;
constexpr int32_t kViewAiming = 2;
constexpr int32_t kShotFrames = 10;
constexpr int32_t kPressSound = 70;
constexpr int32_t kShotSound = 87;
constexpr int32_t kFullVolume = 32767;
constexpr int32_t kEmptyJingle = 44;
constexpr int32_t kEmptyJingleVolume = 22000;
constexpr int32_t kEggProjectile = 1;
constexpr int32_t kEggHint = 7;
constexpr float kLaunchHeight = 100.0f;
constexpr float kLaunchMotion = -99999.0f;

ListenerID sFrame = LISTENER_ID_NONE;
ListenerID sSpawn = LISTENER_ID_NONE;
// Frames until the egg leaves (it does at 1); 0 when no shot is on its way.
int32_t sCountdown = 0;

void OnFrame(void*) {
    const GameServices& game = *GameServices_Get();
    // Leaving normal play or having the player locked drops a shot on its way; no egg has been
    // taken yet at that point.
    if (game.gameMode() != kNormalPlay || player_lock_top_kind() != 0) {
        sCountdown = 0;
        return;
    }
    if (game.abilityKnown(kEggsAbility) == 0 || game.playerTransform() != kNormalForm || player_is_underwater()) {
        return;
    }
    const int32_t view = firstperson_state_get();
    // The crosshair comes up already during the move into the view, but a press counts only once
    // the view is aiming.
    if (view == kViewEntering && firstperson_near_start()) {
        Crosshair_ShowThisFrame();
    }
    if (view == kViewAiming) {
        Crosshair_ShowThisFrame();
        // State 1 is the first frame of a press, so holding the button fires once, and a press
        // during a countdown does not restart it.
        if (sCountdown == 0 && player_button_state(kButtonZ) == 1) {
            if (gamestate_item_get(ITEM_EGGS) > 0) {
                // The decrement at the end of this same call makes it 9, and it stands at 1 nine
                // frames after the press, when the shot leaves.
                sCountdown = kShotFrames;
                sfx_play_id_pitch_volume(kPressSound, 1.0f, kFullVolume);
            } else {
                gamestate_item_add(ITEM_EGGS, 0);
                music_track_play(kEmptyJingle, kEmptyJingleVolume);
            }
        }
    }
    // Stands outside the test for the aiming view, so a shot already started still leaves after
    // the player has dropped out of the view.
    if (sCountdown == 1) {
        sfx_play_id_pitch_volume(kShotSound, 1.0f, kFullVolume);
        // The countdown is lowered only after this call, so a spawn event raised from within it
        // still finds the value 1 and gets the aimed launch values.
        fx_projectile_spawn(kEggProjectile, 1);
        gamestate_item_add(ITEM_EGGS, -1);
        ability_first_use_hint(kEggHint);
    }
    if (sCountdown != 0) {
        sCountdown--;
    }
}

// The egg of an aimed shot leaves along the view's pitch, from head height.
void OnEggSpawn(void* event) {
    auto* args = static_cast<EggHeadSpawnArgs*>(event);
    // With no countdown running this is an ordinary egg and keeps the game's values.
    if (CVarGetInteger(kCVar, 0) == 0 || sCountdown == 0) {
        return;
    }
    Vec3f view;
    firstperson_rotation_get(&view);
    // The view's pitch and the launch pitch have opposite signs. The event may leave out any of
    // these pointers, so each is tested by itself.
    if (args->pitch != nullptr) {
        *args->pitch = -view.x;
    }
    if (args->height != nullptr) {
        *args->height = kLaunchHeight;
    }
    if (args->motionParam != nullptr) {
        *args->motionParam = kLaunchMotion;
    }
    if (args->yawOffset != nullptr) {
        *args->yawOffset = 0.0f;
    }
    if (args->flatten != nullptr) {
        *args->flatten = 0;
    }
}

} // namespace

void EggAim_Init(void) {
    // A countdown left standing while the listener was off would otherwise go on, and fire, when
    // it is switched back on.
    sCountdown = 0;
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, OnFrame, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kCVar, 0) != 0, __FILE__, __LINE__);
}

// Filed under no variable, since OnEggSpawn checks the variable at each spawn.
void EggAimSpawn_Init(void) {
    PortFeature_Switch(&sSpawn, PortEventIds::EggHeadSpawn, OnEggSpawn, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}

namespace {

RegisterInitFunc sInit(EggAim_Init, { kCVar });
RegisterInitFunc sSpawnInit(EggAimSpawn_Init, {});

} // namespace
