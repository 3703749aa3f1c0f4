// The move pads (a flight pad on a 12-second timer that breaks apart when the timer
// runs out, a shock-jump pad circling in a ring of sparks), the lobby eyes that pay a
// picture piece once both are struck, and the lights above the world entrances that
// come on with a shower of sparks when their world opens.
#include "core2/lair/lair.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/vimgr.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/breakables.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/fx/piecelist.h"
#include "core2/fx/pooled_effects.h"
#include "core2/hud/plinketscore.h"
#include "core2/lair/lair_internal.h"
#include "core2/level/worldutil.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"

#include <cmath>

namespace {

constexpr float kSunk = 300.0f;
// Half of the sinking depth, so height alone tells the two poses apart: a pad at rest is inside
// the band, and one lowered by 300 is well below it.
constexpr float kShownBand = 150.0f;
constexpr int32_t kTimerItem = 6;

struct Pad {
    Vec3f rest;
    float scale;
    float countdown;
    float orbit;
    float soundTimer;
    ParticleEmitter* emitters[2];
    int32_t alpha;
    // Counted in updates, unlike soundTimer, which follows the display's retraces.
    int32_t delay;
};
static_assert(sizeof(Pad) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the pad's block fits");

Pad& PadOf(ActorRecord* actor) {
    return *reinterpret_cast<Pad*>(actor->local);
}

bool Shown(const ActorRecord* actor, const Pad& p) {
    return actor->position.y >= p.rest.y - kShownBand;
}

void FlightPadTimer() {
    hud_timer_set_seconds(12);
    gamestate_item_set(kTimerItem, 1);
    // Map flag 1 says that the timer has really been started. Without it, the item count of 0
    // before the start would look like a timer that had run out.
    flags_map_set(1, 1);
}

void FlightPadBreak(ActorRecord* actor, Pad& p) {
    fx_actor_debris_burst(actor, 8, 50, 70.0f, 0.24f, 1.2f);
    fx_actor_debris_burst(actor, 9, 40, 100.0f, 0.24f, 0.8f);
    fx_actor_debris_burst(actor, 10, 40, 40.0f, 0.24f, 1.5f);
    actor_ring_burst(actor, 10, -30.0f, 180.0f, 2.0f, 150, 40, 100);
    sfx_play_id_pitch_volume(17, 0.8f, 781 * 32);
    sfx_play_id(182);
    // Lowering the pad makes Shown false again. With both map flags cleared as well, the pad waits
    // for flag 0 and can run through the whole cycle once more.
    actor->position.y = p.rest.y - kSunk;
    flags_map_set(1, 0);
    flags_map_set(0, 0);
}

// The pad's two spark emitters, kept in the map's list (which moves and draws their
// sparks) until the pad frees them with itself.
void JumpPadEmitters(Pad& p) {
    const int32_t tints[2][3] = { { 0, 255, 0 }, { 255, 255, 0 } };
    for (int32_t i = 0; i < 2; i++) {
        ParticleEmitter* e = particle_emitter_new(40);
        if (e == nullptr) {
            // A failed allocation is stored as null, which both the update and JumpPadFree test
            // for, so the pad works on without those sparks.
            p.emitters[i] = nullptr;
            continue;
        }
        particle_emitter_set_model(e, 1808);
        particle_emitter_set_scale_range(e, 0.31f, 0.37f);
        particle_emitter_set_end_scale_range(e, 0.17f, 0.22f);
        particle_emitter_set_interval_range(e, 0.0f, 0.01f);
        particle_emitter_set_lifetime_range(e, 0.9f, 0.9f);
        particle_emitter_set_velocity_range(e, 0.0f, 70.0f, 0.0f, 0.0f, 140.0f, 0.0f);
        particle_emitter_set_color(e, tints[i]);
        particle_emitter_keep(e);
        p.emitters[i] = e;
    }
}

void JumpPadFree(ActorRecord* actor) {
    Pad& p = PadOf(actor);
    for (ParticleEmitter*& e : p.emitters) {
        if (e != nullptr) {
            particle_emitter_free(e);
            e = nullptr;
        }
    }
}

void JumpPadSound(Pad& p, float retraces, int32_t volume) {
    // A third of the retraces is added and the limit is 20, so the sound repeats about every 60
    // retraces whatever the frame rate.
    p.soundTimer += retraces / 3.0f;
    if (p.soundTimer < 0.0f || p.soundTimer >= 20.0f) {
        p.soundTimer = 0.0f;
        sfx_play_id_pitch_volume(1014, 0.5f, volume);
    }
}

Vec3f OnOrbit(const Pad& p, float angle, float radius) {
    const float r = angle * static_cast<float>(M_PI) / 180.0f;
    // Angle 0 lies along positive x and 90 along negative z. The height is the rest height
    // throughout.
    return { p.rest.x + radius * std::cos(r), p.rest.y, p.rest.z - radius * std::sin(r) };
}

// The lobby eyes: the rest height lives in kindFloat and a strike at rest sets the top
// bit of kindWordB (the shared break handler's mark), read as struck value 1.
constexpr uint32_t kStruck = 0x80000000u;
constexpr float kEyeSink = 51.0f;

struct Eye {
    // Goes 0 for untouched, 1 for struck and 2 for sunk away.
    float struck;
    ActorMarker* right;
    // Tells the right eye's update that EyeRightSpawn has already prepared it. A second EyeSetUp
    // would take the sunken height as the rest height and lower the eye by another 51.
    uint32_t setUp;
};
static_assert(sizeof(Eye) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the eye's block fits");

Eye& EyeOf(ActorRecord* actor) {
    return *reinterpret_cast<Eye*>(actor->local);
}

void EyeSetUp(ActorRecord* actor) {
    actor_setup_collectible(actor);
    actor->kindFloat = actor->position.y;
    actor->position.y -= kEyeSink;
    EyeOf(actor).struck = 0.0f;
    EyeOf(actor).setUp = 1;
}

void EyeRightSpawn(uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t yaw) {
    const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    if (ActorRecord* right = actor_spawn_at(602, &at, static_cast<int32_t>(yaw))) {
        EyeSetUp(right);
    }
}

void EyeReward() {
    // The scene starts even where node 400 is not found; only the piece and its effect depend on
    // the position.
    camera_script_start(123);
    Vec3f at;
    if (nodeprop_position_by_id(400, &at)) {
        fx_piece_spawn(53, &at);
        spawnqueue_add4(spawn_actor_at_float, 76, spawnqueue_float_word(at.x), spawnqueue_float_word(at.y),
                        spawnqueue_float_word(at.z));
    }
}

void EyePress(ActorRecord* actor, int32_t flag) {
    Eye& e = EyeOf(actor);
    // The mark in kindWordB is not cleared here, so the test for 0 is what keeps a finished eye
    // from counting as struck again.
    if ((actor->kindWordB & kStruck) != 0 && e.struck == 0.0f) {
        e.struck = 1.0f;
    }
    if (e.struck == 2.0f) {
        return;
    }
    if (e.struck == 1.0f && flags_progress_get(155)) {
        // The old value is true on the updates after the first, so the reward is considered only
        // when this eye's flag is newly set. Both eyes set their flag before testing the pair, so
        // it is the second one struck that pays, in either order.
        const bool was = flags_progress_set_old(flag, 1);
        if (!was && !puzzlepiece_is_known(53) && flags_progress_get(156) && flags_progress_get(157)) {
            music_track_play(45, 32767);
            delay_call(0.9f, EyeReward);
        }
    }
    if (!flags_progress_get(flag)) {
        return;
    }
    actor->position.y -= 4.5f;
    // From rest, the twelfth step of 4.5 reaches 54 and passes the limit of 51. On a load with the
    // flag already set, the eye starts 51 down, so its first step passes the limit and it is gone
    // at once.
    if (actor->position.y < actor->kindFloat - kEyeSink) {
        actor->position.y = -1000.0f;
        e.struck = 2.0f;
    }
}

void EyeUpdate(ActorRecord* actor, int32_t flag, bool left) {
    if (flags_progress_get(155) && !flags_progress_get(flag)) {
        // Flag 155 means the eyes have risen. Until an eye's own flag is set, it is held at its
        // rest height here and can be struck.
        actor->position.y = actor->kindFloat;
        marker_collidable_set(actor);
    } else if (left && flags_global_get(188) && !flags_progress_get(155)) {
        // The left eye drives the rise for both, which takes about 30 updates for 51 units at 1.7.
        // The right eye only receives the height, and the shared flag 155 is set once, at the top.
        float y = actor->position.y + 1.7f;
        if (y >= actor->kindFloat) {
            y = actor->kindFloat;
            flags_progress_set(155, 1);
        }
        actor->position.y = y;
        if (ActorRecord* right = EyeOf(actor).right != nullptr ? marker_get_actor(EyeOf(actor).right) : nullptr) {
            right->position.y = y;
        }
    }
    EyePress(actor, flag);
}

struct Light {
    int16_t openFlag;
    int16_t cheatFlag;
};

constexpr Light kLights[10] = {
    { 49, 0 }, { 50, 0 }, { 51, 127 }, { 52, 132 }, { 53, 139 }, { 54, 135 }, { 55, 140 }, { 56, 144 }, { 57, 147 }, { 0, 0 },
};

bool LightOn(const ActorRecord* actor) {
    const int32_t n = lair::SpawnNumber(actor);
    if (n < 1 || n > 10) {
        return false;
    }
    const Light& l = kLights[n - 1];
    return (l.openFlag != 0 && flags_progress_get(l.openFlag)) || (l.cheatFlag != 0 && flags_global_get(l.cheatFlag));
}

void LightSparks(ActorRecord* actor, int32_t alpha) {
    // Nothing is thrown while the light is faint. The alphas run 2, 10, 18 and so on, so the first
    // spark comes at 66, where 13 less 12 leaves 1; at 255 there are 39.
    const int32_t count = alpha / 5 - 12;
    if (count <= 0) {
        return;
    }
    Vec3f a;
    Vec3f b;
    if (!marker_node_position(actor->marker, 5, &a) || !marker_node_position(actor->marker, 6, &b)) {
        return;
    }
    ParticleEmitter* e = particle_emitter_new(static_cast<uint32_t>(count));
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_model(e, 1808);
    particle_emitter_set_scale_range(e, 0.13f, 0.18f);
    particle_emitter_set_end_scale_range(e, 0.08f, 0.13f);
    particle_emitter_set_acceleration_range(e, -500.0f, -1800.0f, -500.0f, 500.0f, 1800.0f, 500.0f);
    particle_emitter_set_interval_range(e, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(e, 0.9f, 0.9f);
    particle_emitter_set_velocity_range(e, -400.0f, 400.0f, -400.0f, 400.0f, -400.0f, 400.0f);
    particle_emitter_set_alpha(e, alpha);
    for (int32_t i = 0; i < count; i++) {
        const int32_t shared = rand_int_range(85, 255);
        int32_t tint[3] = { rand_int_range(125, 255), shared, shared };
        // Clears either green or blue at random, so each spark mixes red with just one of them.
        tint[rand_unit() < 0.5f ? 1 : 2] = 0;
        particle_emitter_set_color(e, tint);
        const Vec3f at = { rand_range(a.x, b.x), rand_range(a.y, b.y), rand_range(a.z, b.z) };
        particle_emitter_set_position(e, &at);
        particle_emitter_spawn(e, 1);
    }
}

} // namespace

void hub_flight_pad_update(ActorRecord* actor) {
    Pad& p = PadOf(actor);
    if (lair::FirstUpdate(actor)) {
        actor_setup_collectible(actor);
        p.rest = actor->position;
        p.scale = 0.0001f;
        actor->position.y = p.rest.y - kSunk;
        // With the cheat flag the pad is up at full size from the start, and the early return
        // below keeps the timer from ever breaking it.
        if (flags_global_get(138)) {
            ability_set(9, 1);
            flags_map_set(0, 1);
            actor->position.y = p.rest.y;
            p.scale = 1.0f;
        }
    }
    actor->scale = p.scale;
    if (Shown(actor, p)) {
        if (flags_global_get(138)) {
            return;
        }
        if (p.countdown != 0.0f) {
            // The pad stays tiny for 26 updates, then the sound plays and growth begins on the
            // next one. At 0.04 per update full size takes 25 steps, in which the pad turns 200
            // degrees.
            p.countdown -= 1.0f;
            if (p.countdown <= 0.0f) {
                p.countdown = 0.0f;
                sfx_play_id_pitch_volume(37, 0.8f, 1000 * 32);
            }
        } else if (p.scale < 1.0f) {
            p.scale = p.scale + 0.04f < 1.0f ? p.scale + 0.04f : 1.0f;
            actor->yaw = std::fmod(actor->yaw + 8.0f, 360.0f);
        }
        if (flags_map_get(1) && gamestate_item_get(kTimerItem) == 0) {
            FlightPadBreak(actor, p);
        }
        actor->scale = p.scale;
        return;
    }
    if (flags_map_get(0)) {
        actor->position.y = p.rest.y;
        p.scale = 0.0001f;
        actor->scale = p.scale;
        p.countdown = 26.0f;
        camera_script_start(128);
        // The delayed call puts the start of the 12 seconds after the opening scene has had 3
        // seconds to run.
        delay_call(3.0f, FlightPadTimer);
    }
}

void hub_jump_pad_update(ActorRecord* actor) {
    Pad& p = PadOf(actor);
    // Taken by the breakable set-up below.
    const bool firstPlacement = (actor->miscWord & ACTOR_MISC_ONCE) == 0;
    if (lair::FirstUpdate(actor)) {
        actor_setup_collectible(actor);
        p.rest = actor->position;
        actor->position.y = p.rest.y - kSunk;
        p.alpha = 0;
        // The placed yaw is the starting angle on the circle, not a facing, so it is moved to
        // orbit and the yaw is zeroed.
        p.orbit = actor->yaw;
        actor->yaw = 0.0f;
        p.soundTimer = 0.0f;
    }
    actor_setup_collectible(actor);
    if (firstPlacement) {
        JumpPadEmitters(p);
        marker_free_callback_set(actor->marker, JumpPadFree);
        if (flags_global_get(134)) {
            ability_set(13, 1);
            flags_progress_set(198, 1);
            flags_progress_set(199, 1);
        }
    }
    if (!Shown(actor, p)) {
        if (flags_progress_get(198)) {
            actor->position.y = p.rest.y;
            // With 199 already set the pad appears opaque at once. Otherwise it waits 24 updates,
            // invisible, and then fades in.
            if (flags_progress_get(199)) {
                p.alpha = 255;
            } else {
                p.alpha = 0;
                p.delay = 24;
            }
        }
        actor_alpha_set(actor, static_cast<uint32_t>(p.alpha));
        return;
    }
    const float r = static_cast<float>(vimgr_min_retraces_get());
    if (p.alpha >= 255) {
        JumpPadSound(p, r, 750 * 32);
    } else if (p.delay > 0) {
        p.delay--;
    } else {
        // Alpha gains one per retrace, so the fade lasts about 255 retraces at any frame rate. The
        // sound grows with it up to alpha 169, then pauses until the pad is opaque.
        p.alpha = p.alpha + static_cast<int32_t>(r) < 255 ? p.alpha + static_cast<int32_t>(r) : 255;
        if (p.alpha < 170) {
            JumpPadSound(p, r, p.alpha * 37 + 14400);
        }
    }
    // The pad turns 2.5 degrees for every 3 retraces, so one lap takes 432. The radius is twice
    // the spawn number: 100 gives a circle of 200 units.
    p.orbit = std::fmod(p.orbit + r / 3.0f * 2.5f, 360.0f);
    const float radius = 2.0f * static_cast<float>(lair::SpawnNumber(actor));
    const Vec3f at = OnOrbit(p, p.orbit, radius);
    actor->position = at;
    actor_alpha_set(actor, static_cast<uint32_t>(p.alpha));
    if (!lair::OnScreen(actor)) {
        return;
    }
    // The low bit of the framebuffer index chooses between the green and the yellow emitter.
    ParticleEmitter* e = p.emitters[vimgr_fb_index() & 1];
    if (e == nullptr) {
        return;
    }
    // The sparks trail the pad by 10 degrees. One is scattered within 25 units to each side, the
    // other within 75.
    const Vec3f behind = OnOrbit(p, p.orbit - 10.0f, radius);
    particle_emitter_set_position(e, &behind);
    particle_emitter_set_alpha(e, p.alpha);
    particle_emitter_set_spawn_offset_range(e, -25.0f, 0.0f, -25.0f, 25.0f, 6.0f, 25.0f);
    particle_emitter_spawn(e, 1);
    particle_emitter_set_spawn_offset_range(e, -75.0f, 0.0f, -75.0f, 75.0f, 6.0f, 75.0f);
    particle_emitter_spawn(e, 1);
}

void hub_eye_left_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        EyeSetUp(actor);
        // The rest height is passed, not the current one, because EyeSetUp has just lowered this
        // eye and will lower the right one by the same amount.
        spawnqueue_add4(EyeRightSpawn, spawnqueue_float_word(actor->position.x),
                        spawnqueue_float_word(actor->kindFloat), spawnqueue_float_word(actor->position.z),
                        static_cast<uintptr_t>(static_cast<int32_t>(actor->yaw)));
        if (flags_global_get(188) && !flags_progress_get(154)) {
            sfx_play_id_pitch_volume(1014, 0.75f, 937 * 32);
        }
    }
    // The right eye comes through the spawn queue, so it may not exist yet. The search is repeated
    // on each update until it is found.
    if (EyeOf(actor).right == nullptr) {
        if (ActorRecord* right = hub_find_actor(602, -1)) {
            EyeOf(actor).right = right->marker;
        }
    }
    EyeUpdate(actor, 156, true);
}

void hub_eye_right_update(ActorRecord* actor) {
    if (EyeOf(actor).setUp == 0) {
        EyeSetUp(actor);
    }
    EyeUpdate(actor, 157, false);
}

void hub_world_light_update(ActorRecord* actor) {
    const bool on = LightOn(actor);
    // The alpha doubles as the state: 0 is dark, 1 waits on the counter, 2 to 254 brightens and
    // 255 is fully lit. A light that is already due on the first update goes straight to 255,
    // without music or sparks.
    int32_t alpha = static_cast<int32_t>(actor_alpha_get(actor));
    if (lair::FirstUpdate(actor)) {
        alpha = on ? 255 : 0;
    } else if (alpha == 0 && on) {
        lair::CounterSet(actor, 23);
        alpha = 1;
    } else if (alpha == 1) {
        const int32_t left = lair::Counter(actor) - 1;
        lair::CounterSet(actor, left > 0 ? left : 0);
        // With the counter set to 23, the wait ends on the 23rd update after the light came due.
        if (left <= 0) {
            alpha = 2;
            music_track_play(67, 32700);
            delay_music_stop(1.3f, 67);
        }
    } else if (alpha >= 2 && alpha < 255) {
        // From 2 in steps of 8 the light reaches 250 after 31 updates, and the 32nd is capped at
        // 255.
        alpha = alpha + 8 < 255 ? alpha + 8 : 255;
        if (lair::OnScreen(actor)) {
            LightSparks(actor, alpha);
        }
    }
    actor_alpha_set(actor, static_cast<uint32_t>(alpha));
}

void hub_world_light_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const int32_t n = lair::SpawnNumber(marker_get_actor(marker));
    for (int32_t selector = 1; selector <= 10; selector++) {
        // Writes all ten selectors, so a number outside 1 to 10 shows none of them.
        model_draw_selector_set(selector, selector == n ? 1 : 0);
    }
    actor_draw_mode1(marker, gfx, mtx, vtx);
}
