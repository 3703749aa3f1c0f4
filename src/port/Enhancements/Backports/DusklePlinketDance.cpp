// The piece's collection without the player's dance: the collected piece flies out
// around the player, rises, closes in and spins away in sparkles, while play goes on.
#include "port/Enhancements/Backports/DusklePlinketDance.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/bursts.h"
#include "core2/state/frametime.h"
#include "core2/zv/player.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts a flying piece in place of the game's collection dance. PieceDance_Init reads the two
// console variables and sForced and switches the listeners: one refuses the dance, one spawns the
// piece and resets sDance when a piece is collected, one moves it every frame, one forgets it on a
// map load. OnFrame hands the movement to StepPhase, which walks through the phases in order until
// kFinished, and then places the actor relative to the player's current position. One marker and
// one Dance are shared by all of this, so a single piece is shown at a time.
constexpr const char* kCVar = "gEnhancements.Backports.PlinketAnimation";
constexpr const char* kSkipCVar = "gEnhancements.Cutscenes.SkipPlinketDance";
constexpr int32_t kBehaviourCollectDance = 9;
constexpr int32_t kPieceActor = 70;
constexpr int32_t kCollectSound = 1001;
constexpr int32_t kFinishSounds[] = { 1001, 264, 48 };
constexpr int32_t kSparkleSprite = 1807;
constexpr float kLifetime = 6.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

enum Phase { kFlyOut = 0, kRise = 1, kCloseIn = 2, kSpinUp = 3, kFinished = 4 };

// Progress of the one animation, replaced as a whole by OnCollect. offset is the horizontal
// displacement from the player and its y stays 0; the climb is kept apart in height. speed changes
// meaning with the phase: a rate of climb in kCloseIn, a count of seconds in kSpinUp.
struct Dance {
    int32_t phase = kFlyOut;
    float elapsed = 0.0f;
    int32_t frames = 0;
    Vec3f offset = {};
    float height = 0.0f;
    float speed = 0.0f;
    float spin = 0.0f;
    float yaw = 0.0f;
    float fade = 0.0f;
    int32_t brightness = 0;
};

ListenerID sBehaviour = LISTENER_ID_NONE;
ListenerID sCollect = LISTENER_ID_NONE;
ListenerID sFrame = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;
// Set by a romhack: the animation plays whatever the variable says.
bool sForced = false;
// Null when no map is excepted; otherwise sMapCount entries are read from the caller's array at
// each event.
const int32_t* sMapList = nullptr;
int32_t sMapCount = 0;
// Marker of the piece on show, null when there is none. The actor is looked up through it every
// frame instead of being kept by pointer.
ActorMarker* sShown = nullptr;
Dance sDance;

bool OnExceptedMap() {
    const int32_t map = GameServices_Get()->currentMap();
    return sMapList != nullptr && std::find(sMapList, sMapList + sMapCount, map) != sMapList + sMapCount;
}

// Clearing the marker makes a second call do nothing and turns PieceDance_IsShowing false.
void RemoveShown() {
    if (sShown != nullptr) {
        actor_remove(sShown);
        sShown = nullptr;
    }
}

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // On an excepted map the result is left alone, so the game's own choice stands, and OnCollect
    // stays out on the same test; otherwise both animations could run together.
    if (args->behaviourId == kBehaviourCollectDance && !OnExceptedMap()) {
        *args->result = false;
    }
}

void OnCollect(void*) {
    if (OnExceptedMap()) {
        return;
    }
    // A piece collected while an earlier one is still flying takes its place.
    RemoveShown();
    Vec3f player;
    player_pos_get(&player);
    const float facing = player_facing_get();
    sDance = Dance {};
    sDance.yaw = facing;
    // A unit vector pointing behind the player: facing 0 gives about (0, 0, -1). It must not be
    // zero, because SetLength can only scale an offset that has a direction.
    sDance.offset = { std::sin((facing + 180.0f) * kDegrees), 0.0f, std::cos((facing + 180.0f) * kDegrees) };
    // The casts drop the fraction, so 100.7 spawns at 100. This matters for the spawn alone;
    // OnFrame writes unrounded positions afterwards.
    const Vec3f at = { static_cast<float>(static_cast<int16_t>(player.x + sDance.offset.x)),
                       static_cast<float>(static_cast<int16_t>(player.y + sDance.offset.y)),
                       static_cast<float>(static_cast<int16_t>(player.z + sDance.offset.z)) };
    ActorRecord* actor = actor_spawn_at(kPieceActor, &at, static_cast<int32_t>(facing));
    // After a failed spawn sShown is still null, so the frame listener has nothing to move.
    if (actor == nullptr) {
        return;
    }
    actor_state_word_set(actor, 0);
    marker_collidable_clear(actor);
    sfx_play_id_pitch_volume(kCollectSound, 1.0f, 32767);
    sShown = actor->marker;
}

void OnMapLoad(void*) {
    // The marker is forgotten without actor_remove, so nothing later looks up or removes a marker
    // kept from before the load.
    sShown = nullptr;
}

void Sparkle(const Vec3f& at) {
    if (ParticleEmitter* emitter = fx_sparkle_emit(&at, kSparkleSprite)) {
        particle_emitter_spawn(emitter, 1);
    }
}

float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Scales x and z and leaves y alone. A zero vector stays zero, which also avoids the division by
// 0.
void SetLength(Vec3f& v, float length) {
    const float d = Length(v);
    if (d > 0.0f) {
        v.x *= length / d;
        v.z *= length / d;
    }
}

// Turns about the vertical axis in the sense of the sine and cosine used in OnCollect: x 0, z 1
// turned by 90 degrees becomes x 1, z 0.
void Turn(Vec3f& v, float degrees) {
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    const float x = v.x * c + v.z * s;
    v.z = -v.x * s + v.z * c;
    v.x = x;
}

// Drag for one frame, chosen by its length in quarters of 1/30 second. A normal frame (s = 1)
// gives step 4 and 0.97; a double one gives step 8 and 0.9409, which is 0.97 squared, so a slow
// frame brakes about as much as the short ones it replaces.
float Damping(float s) {
    const int32_t step = static_cast<int32_t>(4.0f * s);
    if (step < 2) {
        return 0.992414f;
    }
    if (step == 2) {
        return 0.984886f;
    }
    constexpr float kByPair[] = { 0.97f, 0.955339f, 0.9409f, 0.926679f, 0.912673f };
    // Steps 3 to 12 map in pairs to indices 0 to 4; from 13 on the table would be overrun, so a
    // fixed value is used.
    return step >= 13 ? 0.9f : kByPair[(step - 3) / 2];
}

// One phase step; answers whether this frame sparkles.
bool StepPhase(float dt, float s, float a) {
    switch (sDance.phase) {
        case kFlyOut: {
            // The length before this frame's growth is the one tested below. At s = 1 it runs 1,
            // 15.5, 29.6, 43.3, 56.5, 69.4, 81.8, 93.9, so the phase changes on the eighth frame.
            const float d = Length(sDance.offset);
            SetLength(sDance.offset, (d + 15.0f * s) * Damping(s));
            // Brightness serves here to delay the sparkles: at s = 1 it gains 16 a frame and
            // passes 79 on the fifth.
            sDance.brightness = std::clamp(sDance.brightness + static_cast<int32_t>(16.0f * s), 0, 255);
            sDance.height = 0.3f * s;
            Turn(sDance.offset, a);
            if (d >= 90.0f) {
                sDance.phase = kRise;
            }
            return sDance.brightness > 79;
        }
        case kRise:
            sDance.brightness = 255;
            Turn(sDance.offset, a);
            // At s = 1 the climb from 0.3 passes 200 after 58 frames, a little under two seconds.
            sDance.height += 3.5f * s;
            if (sDance.height > 200.0f) {
                sDance.phase = kCloseIn;
                sDance.speed = 3.5f;
            }
            return true;
        case kCloseIn: {
            const float d = Length(sDance.offset);
            // Shrinks only while the result stays positive: a length of 0 would lose the direction
            // for good, and a negative one would throw the piece to the other side of the player.
            if (d - 3.0f * s > 0.0f) {
                SetLength(sDance.offset, d - 3.0f * s);
            }
            Turn(sDance.offset, a);
            sDance.spin += 0.03f * s;
            // From 3.5 the climb slows by 0.105 a frame at s = 1 and ends after 34 frames; the
            // height then holds while the piece keeps closing in.
            sDance.speed -= 0.105f * s;
            if (d < 6.0f * s) {
                sDance.phase = kSpinUp;
                // Has to be 0 here, since the next phase uses speed as its clock.
                sDance.speed = 0.0f;
            } else if (sDance.speed > 0.0f) {
                sDance.height += sDance.speed;
            }
            return true;
        }
        default:
            // Adds up seconds, so the phase ends after 1.05 of them, and the spin grows faster the
            // longer it lasts.
            sDance.speed += dt;
            sDance.spin += 2.0f * sDance.speed * s;
            if (sDance.speed >= 1.05f) {
                sDance.phase = kFinished;
            }
            return true;
    }
}

void OnFrame(void*) {
    if (sShown == nullptr) {
        return;
    }
    const float dt = frametime_delta();
    const float s = dt * 30.0f;
    const float a = 18.2f * s;
    sDance.elapsed += dt;
    sDance.frames++;
    ActorRecord* actor = marker_get_actor(sShown);
    // Tested before the step, so a piece that finished last frame stayed visible for that frame,
    // with its sounds and sparkles, and goes now. The time limit ends the animation even if a
    // phase never completes.
    if (actor == nullptr || sDance.elapsed >= kLifetime || sDance.phase == kFinished) {
        RemoveShown();
        return;
    }
    const bool sparkles = StepPhase(dt, s, a);
    // a is the same angle by which the offset turns, so the piece turns along with its orbit and
    // spin comes on top. fmod keeps the sign of its input, hence the correction into [0, 360)
    // below.
    sDance.yaw = std::fmod(sDance.spin + a + sDance.yaw, 360.0f);
    if (sDance.yaw < 0.0f) {
        sDance.yaw += 360.0f;
    }
    Vec3f player;
    player_pos_get(&player);
    actor->position = { player.x + sDance.offset.x, player.y + sDance.offset.y + sDance.height + 40.0f,
                        player.z + sDance.offset.z };
    actor->yaw = sDance.yaw;
    actor->targetYaw = sDance.yaw;
    if (sDance.phase == kFinished) {
        for (int32_t sound : kFinishSounds) {
            sfx_play_id_pitch_volume(sound, 1.0f, 32767);
        }
        const Vec3f below = { actor->position.x, actor->position.y - 10.0f, actor->position.z };
        for (int32_t i = 0; i < 3; i++) {
            Sparkle(below);
        }
    } else if (sparkles) {
        Sparkle(actor->position);
    }
}

void PieceDance_Init() {
    // Done before the switching, because with the frame listener off nothing would move or remove
    // a piece still on show.
    RemoveShown();
    const bool skip = CVarGetInteger(kSkipCVar, 0) != 0;
    const bool on = CVarGetInteger(kCVar, 0) != 0 || sForced;
    // The dance is refused in both cases, but the piece appears only without the skip variable:
    // skip alone, or skip with the animation, shows nothing at all.
    PortFeature_Switch(&sBehaviour, PortEventIds::VanillaBehavior, OnBehaviour, EVENT_PRIORITY_NORMAL, skip || on,
                       __FILE__, __LINE__);
    const bool animated = on && !skip;
    PortFeature_Switch(&sCollect, PortEventIds::OnDusklePlinketCollect, OnCollect, EVENT_PRIORITY_NORMAL, animated,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, OnFrame, EVENT_PRIORITY_NORMAL, animated, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, OnMapLoad, EVENT_PRIORITY_NORMAL, animated, __FILE__,
                       __LINE__);
}

RegisterInitFunc sInit(PieceDance_Init, { kCVar, kSkipCVar });

} // namespace

// Runs the init function again so that the request counts at once. Nothing here sets sForced back
// to false, and the skip variable still wins over it.
void PieceDance_RequestSkip(void) {
    sForced = true;
    PieceDance_Init();
}

// Needs no new PieceDance_Init, because the listeners consult the list at each event.
void PieceDance_SetMapList(const int32_t* maps, int32_t count) {
    sMapList = count > 0 ? maps : nullptr;
    sMapCount = count > 0 ? count : 0;
}

bool PieceDance_IsShowing(void) {
    return sShown != nullptr;
}
