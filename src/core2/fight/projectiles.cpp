// The boss's projectiles: the lobs (small 905 at the player, big 938 at a fixed point)
// that fly a ballistic arc and burst on the ground, on what they touch or when their
// time runs out, and the homing shot (906) that steers at the player. The first lob
// contact of each phase has the boss taunt the player once per fight.
#include "core2/fight/fight_effects.h"
#include "core2/fight/fight_internal.h"

#include "core1/init.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/sprite/spritedraw.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace fight;

// A lob has two states: flying, in which Fly moves it and tests for its end, and exploded, in
// which it only counts down to removal. Touch, landing and timeout all meet in
// finalbattle_lob_explode, whose state check lets the burst happen once. The homing shot has no
// second state and is removed as it explodes. The explosion point, the dialog gates and the camera
// switch are single file-wide values shared by the lobs, not kept per actor.
constexpr int32_t kBigLobKind = 640;
constexpr uint16_t kPropDrawList = 0x1000u;
constexpr int32_t kFlying = 1;
constexpr int32_t kExploded = 2;
constexpr int32_t kLobTrack = 67;
constexpr float kAfterglow = 0.66f;
constexpr uint32_t kSweptMask = 0x40000000u;
constexpr int32_t kSweptSteps = 8;
constexpr int32_t kPhases = 5;
constexpr int32_t kTauntBase[kPhases] = { 4338, 4363, 4386, 4411, 4436 };

// Indexed by phase minus one. A gate closes only once a taunt was accepted, and
// finalbattle_reset_dialog_gates opens them all.
bool sDialogGates[kPhases];
// Holds the point of the latest explosion; each new one overwrites it.
Vec3f sExplosionPoint;
bool sLobCamera;

// The touch handler goes in the third callback position, whereas the pillars and the shield
// register theirs in the second.
void SetUpMarker(ActorRecord* actor, MarkerCollisionFn touch) {
    marker_collision_callbacks_set(actor->marker, nullptr, nullptr, touch);
    if (actor->marker->prop != nullptr) {
        actor->marker->prop->flags &= static_cast<uint16_t>(~kPropDrawList);
    }
    marker_collidable_set(actor);
}

bool IsBig(const ActorRecord* actor) {
    return marker_kind_get(actor->marker) == kBigLobKind;
}

// The delayed call carries one integer, so the colour is rebuilt from a flag. Its red of 0.6 or
// 1.0 must match the colours passed to Flash, or the light would jump before fading.
void LightBack(uint64_t shot) {
    const float flash[4] = { shot != 0 ? 0.6f : 1.0f, 1.0f, 1.0f, 1.0f };
    const float dim[4] = { 0.3f, 0.3f, 0.3f, 1.0f };
    ArenaLight(flash, dim, 1.0f);
}

// The arena flashes to the colour and dims back 0.3 s later.
void Flash(const float colour[4], bool shot) {
    const float dim[4] = { 0.3f, 0.3f, 0.3f, 1.0f };
    ArenaLight(dim, colour, 1.0f);
    delay_call_1(0.3f, LightBack, shot ? 1u : 0u);
}

void Particles(const Vec3f& at, int32_t model, int32_t count) {
    Burst b = Sparkles(model, count);
    Emit(at, b);
}

void SpriteTowardCamera(const Vec3f& at, int32_t sprite, float scale, float fade) {
    Vec3f eye;
    camera_position_get(&eye);
    Vec3f towards = { eye.x - at.x, eye.y - at.y, eye.z - at.z };
    // The sprite drifts toward the camera at a speed of 20, whatever the distance to it.
    vec3f_set_length(&towards, 20.0f);
    Burst b;
    b.model = sprite;
    b.sprite = true;
    b.velocityMin = b.velocityMax = towards;
    b.acceleration = {};
    // Scales the sizes a new Burst starts with, so the result depends on that type's defaults.
    b.startScale[0] *= scale;
    b.startScale[1] *= scale;
    b.endScale[0] *= scale;
    b.endScale[1] *= scale;
    b.fade[0] = b.fade[1] = fade;
    b.drawFlags = 16;
    Emit(at, b);
}

void LobTrail(ActorRecord* actor) {
    Burst b;
    b.model = IsBig(actor) ? 1737 : 1184;
    b.frameRate = 8.0f;
    b.velocityMin = b.velocityMax = {};
    b.acceleration = {};
    b.drawFlags = 16;
    Emit(actor->position, b);
}

// Compares squares to spare a root: 100000000 is a horizontal radius of 10000.
bool OutOfArena(const Vec3f& p) {
    return p.y < -2500.0f || p.y > 5000.0f || p.x * p.x + p.z * p.z >= 100000000.0f;
}

// Sweeps the lob's sphere along the path of this step, so a fast lob cannot pass through a surface
// between two frames. The sweep is skipped at a height of 300 or more, or at 4000 or more from the
// centre (16000000 is 4000 squared).
bool Landed(ActorRecord* actor, const Vec3f& from) {
    const Vec3f& p = actor->position;
    if (p.y >= 300.0f || p.x * p.x + p.z * p.z >= 16000000.0f) {
        return false;
    }
    // A copy, because the query takes the end point by a writable pointer and the lob's own
    // position should not change.
    Vec3f to = p;
    Vec3f normal;
    return collision_query_all_swept(&from, &to, marker_radius_get(actor->marker), &normal, kSweptSteps,
                                     kSweptMask) != nullptr;
}

void Fly(ActorRecord* actor, float dt) {
    // From the starting 0.1 the lob reaches full size after 0.9 / 1.4, about 0.64 s.
    actor->scale = std::min(actor->scale + 1.4f * dt, 1.0f);
    LobTrail(actor);
    const Vec3f from = actor->position;
    // The velocity from before the acceleration moves the lob. With v.y 600, a.y -1200 and dt 0.1
    // it climbs 60 and its speed becomes 480; using the new speed would climb 48 and bend the arc
    // differently.
    const Vec3f v = actor->velocity;
    const Vec3f& a = GoalOf(actor);
    actor->velocity.x += a.x * dt;
    actor->velocity.y += a.y * dt;
    actor->velocity.z += a.z * dt;
    actor->position.x += v.x * dt;
    actor->position.y += v.y * dt;
    actor->position.z += v.z * dt;
    actor->yaw += 200.0f * dt;
    actor->pitch += 200.0f * dt;
    // Far outside, the lob vanishes with no burst. Each branch that ends the flight returns at
    // once, so one update cannot end it twice.
    if (OutOfArena(actor->position)) {
        actor_remove(actor->marker);
        return;
    }
    if (Landed(actor, from)) {
        finalbattle_lob_explode(actor->marker);
        return;
    }
    // A small lob bursts as soon as the player is locked; a big one flies on.
    if (!IsBig(actor) && player_locked()) {
        finalbattle_lob_explode(actor->marker);
        return;
    }
    float& timer = LocalFloat(actor, kShotTimer);
    if (timer >= 0.0f) {
        timer -= dt;
    }
    if (timer < 0.0f) {
        finalbattle_lob_explode(actor->marker);
    }
}

void LobFirstUpdate(ActorRecord* actor) {
    SetUpMarker(actor, finalbattle_lob_touch);
    LocalFloat(actor, kShotTimer) = 8.0f;
    actor->scale = 0.1f;
    if (IsBig(actor)) {
        // Undoes the collidable setting made by SetUpMarker, which leaves the big lob to end by
        // landing or by its timer.
        marker_collidable_clear(actor);
        // Pairs with the music started on the next line: the track stops when the actor is freed,
        // whichever way it ended.
        marker_free_callback_set(actor->marker, finalbattle_big_lob_freed);
        delay_music_play(0.0f, kLobTrack, kVolume);
        delay_sfx_play(0.0f, 275, 1.0f, kVolume);
        delay_sfx_play(0.75f, 1045, 1.0f, kVolume);
        delay_sfx_play(2.0f, 1045, 1.0f, kVolume);
        return;
    }
    delay_sfx_at(0.26f, 335, 1.0f, 25000, &actor->position, 1000.0f, 7500.0f);
    delay_sfx_at(0.4f, 334, 1.0f, 25000, &actor->position, 500.0f, 4500.0f);
}

// Phases 4 and 5 hold the taunt back until the arena's matching field is set; the other phases
// have no condition.
bool TauntAllowed(int32_t phase) {
    const Arena& arena = TheArena();
    if (phase == 4) {
        return arena.secondVolley != 0;
    }
    if (phase == 5) {
        return arena.first35 != 0;
    }
    return true;
}

} // namespace

void finalbattle_lob_camera_set(int32_t on) {
    sLobCamera = on != 0;
}

void finalbattle_reset_dialog_gates(void) {
    std::fill(std::begin(sDialogGates), std::end(sDialogGates), false);
}

void finalbattle_explosion_point(Vec3f* out) {
    *out = sExplosionPoint;
}

void finalbattle_lob_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        LobFirstUpdate(actor);
        actor_state_set(actor, kFlying);
    }
    // Done before Fly, which may remove the actor.
    if (sLobCamera && IsBig(actor)) {
        camera_static_look_at(&actor->position);
    }
    const float dt = frametime_delta();
    if (actor_state_get(actor) == kFlying) {
        Fly(actor, dt);
        return;
    }
    float& countdown = LocalFloat(actor, kBurstCountdown);
    countdown -= dt;
    if (countdown < 0.0f) {
        actor_remove(actor->marker);
    }
}

void finalbattle_lob_touch(ActorMarker* marker, ActorMarker* other, int32_t) {
    // With no other marker the kind becomes -1, which matches none of the ignored kinds, so the
    // lob explodes.
    const int32_t kind = other != nullptr ? marker_kind_get(other) : -1;
    if (kind == 630 || kind == 634 || kind == 639) {
        return;
    }
    finalbattle_lob_explode(marker);
    const auto phase = static_cast<int32_t>(flags_global_read_bits(35, 3));
    // The three bits can hold 0 to 7, so the range tests must come first to keep phase - 1 inside
    // the gate array.
    if (phase < 1 || phase > kPhases || sDialogGates[phase - 1] || !TauntAllowed(phase)) {
        return;
    }
    // If the dialog is refused the gate stays open, and a later contact in the same phase may try
    // again.
    if (DialogRandom(kTauntBase[phase - 1], 5, 0)) {
        sDialogGates[phase - 1] = true;
    }
}

void finalbattle_lob_explode(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    // Written before the state check, so even a repeated call refreshes the point, 120 above the
    // lob.
    sExplosionPoint = { actor->position.x, actor->position.y + 120.0f, actor->position.z };
    if (actor_state_get(actor) == kExploded) {
        return;
    }
    PackedAt(actor, 328, kVolume, 1.0f, 1000.0f, 3500.0f);
    const float white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    Flash(white, false);
    // Hidden by its alpha: a prop without its visible bit would no longer update, and
    // the burst must still count down to the lob's removal.
    actor_alpha_set(actor, 0);
    actor->scale *= 1.6f;
    Particles(actor->position, 1811, 4);
    if (IsBig(actor)) {
        Emit(actor->position, SmokePuffs(3));
        SpriteTowardCamera(actor->position, 1368, 0.15f, 0.5f);
        // The explosion is emitted at the actor's position, so the lift has to come first. For a
        // lob at y 0 it bursts at 260, while the stored point stays at 120.
        actor->position.y += 260.0f;
        finalbattle_explosion(actor, 1810, 1731, 1.6f);
    } else {
        Particles(actor->position, 1813, 4);
        Emit(actor->position, SmokePuffs(3));
        Particles(sExplosionPoint, 1184, 1);
        // For a small lob the stored point ends 70 above it (120 - 50), with one particle group
        // emitted at each height.
        sExplosionPoint.y -= 50.0f;
        Particles(sExplosionPoint, 1729, 2);
    }
    LocalFloat(actor, kBurstCountdown) = kAfterglow;
    actor_state_set(actor, kExploded);
}

void finalbattle_big_lob_freed(ActorRecord*) {
    delay_music_stop(0.0f, kLobTrack);
}

void finalbattle_homing_shot_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        SetUpMarker(actor, finalbattle_homing_shot_explode);
        LocalFloat(actor, kShotTimer) = 10.0f;
        actor->scale *= 2.0f;
    }
    // Turns by a fixed 20 degrees per update, not scaled by the frame time.
    actor->roll += 20.0f;
    if (game_frame_count() % 4 == 1) {
        Particles(actor->position, rand_unit() < 0.5f ? 1816 : 1817, 4);
    }
    Vec3f player;
    player_pos_get(&player);
    player.y += 50.0f;
    // For this shot the goal's x and y are passed on as numbers for the movement; the point
    // steered at is the player's, raised by 50.
    const Vec3f& goal = GoalOf(actor);
    finalbattle_move_toward(actor, &player, goal.x, goal.y, 0.0f, 1400.0f, 70.0f);
    float& timer = LocalFloat(actor, kShotTimer);
    // The timer is counted and tested in opposite branches, so the shot explodes on the update
    // after it drops below zero. A locked player ends it at once.
    if (!player_locked() && timer >= 0.0f) {
        timer -= frametime_delta();
    } else {
        finalbattle_homing_shot_explode(actor->marker, nullptr, 0);
    }
}

void finalbattle_homing_shot_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    sprite_viewport_set_cull_override(1);
    actor_sprite_draw(marker, gfx, mtx, vtx);
}

// Has the shape of a touch callback so it can be registered as one; the timeout calls it with no
// other marker.
void finalbattle_homing_shot_explode(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    PackedAt(actor, 27, kVolume, 1.0f, 1000.0f, 3500.0f);
    const float cyan[4] = { 0.6f, 1.0f, 1.0f, 1.0f };
    Flash(cyan, true);
    Particles(actor->position, 1808, 4);
    Particles(actor->position, 1809, 4);
    Emit(actor->position, SmokePuffs(3));
    const Vec3f above = { actor->position.x, actor->position.y + 160.0f, actor->position.z };
    Burst debris;
    debris.model = 1736;
    debris.count = 3;
    debris.frameRate = 8.0f;
    debris.velocityMin = debris.velocityMax = {};
    debris.drawFlags = 16;
    Emit(above, debris);
    // Comes last because the effects above read the actor's position.
    actor_remove(marker);
}
