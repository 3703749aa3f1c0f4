// The hub's one-way mechanisms: switches that stay down, the pipes and the grate that
// rise when their switch is pressed, the statue's grille and hat, the crypt's coffin,
// lid and gate, the world-5 switch door and the world-6 lobby coffin. Each keeps its
// result in a progress flag and stands in its end pose at every later load; a camera
// scene is skipped where the co-op room says a teammate did it already, and a
// teammate's flag starts the grate, a pipe or the hat here.
#include "core2/lair/lair.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/breakables.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/bursts.h"
#include "core2/fx/pooled_effects.h"
#include "core2/hud/plinketscore.h"
#include "core2/lair/lair_internal.h"
#include "core2/level/worldutil.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

namespace {

// A rising object: its rest height, whether it has started (or is raised) and the
// updates left before it moves.
struct Riser {
    // For a pipe this is the raised height, recorded before the pipe is sunk. For the grate and
    // the grille it is the height they start from, and their end lies a fixed distance above it.
    float rest;
    uint32_t started;
    // hub_advent_door_update reuses this field to mark that its music has already been asked for.
    uint32_t raised;
    int32_t delay;
};
static_assert(sizeof(Riser) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the riser's block fits");

// Lays a Riser over the actor's own local words, so the state needs no allocation. The crypt gate
// reads the same words as a Gate, so the fields mean something only once the actor's id is known
// to be a riser's. The grate and the pipes test started before anything here writes it, so they
// count on the words being zero at spawn.
Riser& RiserOf(ActorRecord* actor) {
    return *reinterpret_cast<Riser*>(actor->local);
}

constexpr int32_t kStartDelay = 12;
constexpr int32_t kRiseEndSound = 127;

struct Pipe {
    int16_t actorId;
    int16_t flag;
    int16_t mapFlag;
    int16_t scopedFlag;
    int16_t camera; // 0 none
    int16_t cheatFlag;
    float sunk;
    float step;
    float startPitch; // 0: no sound at the start
    float sourcePitch;
};

constexpr Pipe kPipes[] = {
    { 533, 31, 1, 1, 43, 125, 500.0f, 6.0f, 0.599f, 0.1f },
    { 534, 32, 1, 1, 0, 125, 500.0f, 6.0f, 0.0f, 0.0f },
    { 536, 33, 2, 2, 44, 126, 280.0f, 3.0f, 0.699f, 0.2f },
};

const Pipe* PipeOf(int32_t actorId) {
    for (const Pipe& pipe : kPipes) {
        if (pipe.actorId == actorId) {
            return &pipe;
        }
    }
    return nullptr;
}

constexpr int32_t kGrateId = 531;
constexpr int32_t kGrateFlag = 30;
constexpr int32_t kHatId = 539;
constexpr int32_t kHatFlag = 161;
constexpr int32_t kHatDelay = 22;

void Start(ActorRecord* actor) {
    Riser& r = RiserOf(actor);
    r.started = 1;
    r.delay = kStartDelay;
}

// A pipe the switch (or a teammate's flag) starts: its flag is set at once and the
// pipe rises after its delay.
void PipeStart(ActorRecord* actor, const Pipe& pipe, bool withCamera) {
    if (withCamera && pipe.camera != 0 && !ScopedFlags_IsSet(pipe.scopedFlag)) {
        camera_script_start(pipe.camera);
    }
    // Start has to follow in the same update. A pipe whose flag is set while started is still 0 is
    // taken by PipeUpdate for one raised earlier, and would snap to its rest height instead of
    // rising.
    flags_progress_set(pipe.flag, 1);
    Start(actor);
}

void PipeRise(ActorRecord* actor, const Pipe& pipe) {
    Riser& r = RiserOf(actor);
    // With a delay of 12, the twelfth call plays the sound and still returns, so the first
    // movement comes on the thirteenth.
    if (r.delay > 0) {
        if (--r.delay == 0 && pipe.startPitch != 0.0f) {
            sfx_play_id_pitch_volume(37, pipe.startPitch, 875 * 32);
            sfx_source_attach(actor, 1004, pipe.sourcePitch);
        }
        return;
    }
    actor->position.y += pipe.step;
    if (actor->position.y < r.rest) {
        return;
    }
    // The last step usually overshoots, so the height is pinned. Pipe 533 starts 500 below its
    // rest at 6 per update: 83 steps cover 498, and the 84th would end 4 units too high.
    actor->position.y = r.rest;
    r.raised = 1;
    if (pipe.startPitch != 0.0f) {
        sfx_source_detach(actor);
        sfx_play_id(kRiseEndSound);
    }
}

void GrateStart(ActorRecord* actor, bool withCamera) {
    // The grate has no first-update step, so its starting height is taken here, before it moves.
    // hub_grate_update measures the 380-unit climb from it.
    RiserOf(actor).rest = actor->position.y;
    if (withCamera && !ScopedFlags_IsSet(0)) {
        camera_script_start(42);
    }
    flags_progress_set(kGrateFlag, 1);
    Start(actor);
}

void HatBreak(ActorRecord* actor) {
    flags_progress_set(kHatFlag, 1);
    delay_sfx_play(0.5f, 1017, 1.0f, 32000);
    sfx_play_id_pitch_volume(276, 0.8f, 1000 * 32);
    const int32_t counts[] = { 25, 23, 21, 19, 17 };
    for (int32_t i = 0; i < 5; i++) {
        const float f = static_cast<float>(i);
        // Over the five rounds the counts fall from 25 to 17, the next argument grows from 0 to
        // 720, and the two after it shrink from 0.6 to 0.2 and from 1.8 to 0.8.
        fx_actor_debris_burst_b(actor, 11, counts[i], 180.0f * f, 0.6f - 0.1f * f, 1.8f - 0.25f * f, 3.0f);
    }
    // The removal comes last because the bursts above still take the actor.
    actor_remove(actor->marker);
}

// The crypt gate's fall: three landings at vertical speeds 71, 38 and 11.
struct Gate {
    float verticalSpeed;
    // Counts the bounces begun: 0 before the fall, then 1 to 3. It is also the index of the next
    // speed in kBounceSpeeds.
    int32_t bounce;
    // Set at the first landing and left set, so the draw function keeps raising dust through the
    // later bounces and the fade.
    uint32_t landed;
};
static_assert(sizeof(Gate) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the gate's block fits");

Gate& GateOf(ActorRecord* actor) {
    return *reinterpret_cast<Gate*>(actor->local);
}

constexpr float kBounceSpeeds[] = { 71.0f, 38.0f, 11.0f };
constexpr uint32_t kStruckBit = 0x80000000u;
constexpr uint32_t kGroundMask = 0x1E0000u;

enum GateState {
    kGateShut = 1,
    kGateFalling = 4,
    kGateFading = 5,
};

void GateFall(ActorRecord* actor) {
    Gate& g = GateOf(actor);
    if (g.bounce == 0) {
        g.bounce = 1;
        g.verticalSpeed = kBounceSpeeds[0];
    }
    actor->position.x -= 26.0f;
    const float before = actor->position.y;
    actor->position.y += g.verticalSpeed;
    g.verticalSpeed -= 7.0f;
    // The floor is looked for only on the way down, so a gate that has just been thrown up again
    // does not land at once. At a first speed of 71 losing 7 per step, the speed turns negative
    // after the eleventh step.
    if (g.verticalSpeed < 0.0f) {
        // From where the gate was before this step, so that a step through the floor
        // still lands on it.
        const Vec3f start = { actor->position.x, before, actor->position.z };
        Vec3f end = { start.x, actor->position.y - 400.0f, start.z };
        Vec3f normal;
        // The line reaches 400 units below the new position, so a hit alone is not a landing. The
        // floor must also lie at or above the new height, which means this step has reached or
        // passed it.
        if (mapmodel_collision_line(&start, &end, &normal, kGroundMask) != nullptr && end.y >= actor->position.y) {
            actor->position.y = end.y + 6.0f;
            sfx_play_at_random_pitch(130, 0.93f, 1.07f, 32760, &actor->position, 100.0f, 1350.0f);
            g.landed = 1;
            // The first landing has bounce 1 and takes speed 38, the second has 2 and takes 11,
            // and the third has 3 and starts the fade. Testing before indexing keeps the index
            // inside the three-entry table.
            if (g.bounce >= 3) {
                actor_state_set(actor, kGateFading);
                actor_fade_out_start(actor);
            } else {
                g.verticalSpeed = kBounceSpeeds[g.bounce];
                g.bounce++;
            }
        }
    }
    if (actor->pitch != 230.0f) {
        float pitch = actor->pitch - 4.5f;
        if (pitch < 0.0f) {
            pitch += 360.0f;
        }
        // The turn runs downwards through 0 and must stop on exactly 230, because the test above
        // compares for equality. From pitch 0 the first step wraps to 355.5, and the 29th would
        // reach 229.5 and is pinned. Requiring the old pitch to be above 230 keeps a gate that
        // starts at 0 from stopping early.
        if (actor->pitch > 230.0f && pitch <= 230.0f) {
            pitch = 230.0f;
        }
        actor->pitch = pitch;
    }
    actor->roll -= 1.0f;
}

// The lobby coffin's track, which a listener may change or withhold.
void VanillaTrack(int32_t where) {
    int32_t track = 61;
    // The track number goes in by address, so the value played is whatever the listener leaves
    // there, and a false result plays nothing.
    if (PortEnhancements_VanillaBehavior(38, true, where, &track)) {
        music_track_play(track, 32767);
    }
}

} // namespace

void hub_switch_map_flag(ActorRecord* actor) {
    // These are the map flags that the pipe table waits for: flag 1 starts pipes 533 and 534, flag
    // 2 starts pipe 536.
    actor_visibility_from_flag(actor, actor_id_of(actor) == 535 ? 1 : 2);
}

void hub_switch_bound(ActorRecord* actor) {
    // Each switch uses two neighbouring progress flags, and the first is passed with the progress
    // bank marked in the word. The pair 198 and 199 is also read by hub_jump_pad_update, where 198
    // brings the pad up and 199 makes it opaque at once.
    switch (actor_id_of(actor)) {
        case 545:
            actor_visibility_from_flags(actor, FLAG_WORD_PROGRESS | 34, 35);
            break;
        case 546:
            actor_visibility_from_flags(actor, FLAG_WORD_PROGRESS | 36, 37);
            break;
        case 547:
            actor_visibility_from_flags(actor, FLAG_WORD_PROGRESS | 38, 39);
            break;
        case 572:
            actor_visibility_from_flags(actor, FLAG_WORD_PROGRESS | 83, 84);
            break;
        case 584:
            actor_visibility_from_flags(actor, FLAG_WORD_PROGRESS | 198, 199);
            break;
        default:
            break;
    }
}

static void PipeUpdate(ActorRecord* actor) {
    const Pipe* pipe = PipeOf(actor_id_of(actor));
    if (pipe == nullptr) {
        return;
    }
    Riser& r = RiserOf(actor);
    if (lair::FirstUpdate(actor)) {
        // The placed height is the raised one, so it must be saved before the pipe is lowered.
        r.rest = actor->position.y;
        actor->position.y -= pipe->sunk;
        // The cheat flag raises the pipe without setting its progress flag, so the pipe goes down
        // again on a later load if the cheat flag is then clear.
        if (flags_global_get(pipe->cheatFlag)) {
            actor->position.y = r.rest;
            r.raised = 1;
        }
    }
    if (r.raised != 0) {
        return;
    }
    if (r.started == 0) {
        // Reached only while the pipe has not been started here, so a set flag means the work was
        // done earlier and the rise is skipped.
        if (flags_progress_get(pipe->flag)) {
            actor->position.y = r.rest;
            r.raised = 1;
        } else if (flags_map_get(pipe->mapFlag)) {
            PipeStart(actor, *pipe, true);
        }
        return;
    }
    PipeRise(actor, *pipe);
}

void hub_pipe_update(ActorRecord* actor) {
    PipeUpdate(actor);
}

void hub_pipe3_update(ActorRecord* actor) {
    PipeUpdate(actor);
}

void hub_grate_update(ActorRecord* actor) {
    Riser& r = RiserOf(actor);
    // Once the grate has started, this block is passed over. Otherwise the progress flag set by
    // GrateStart could remove the grate before it had moved.
    if (r.started == 0) {
        if (flags_progress_get(kGrateFlag) && !ScopedFlags_IsSet(0)) {
            actor_remove(actor->marker);
        } else if (flags_map_get(0)) {
            GrateStart(actor, true);
        }
        return;
    }
    if (r.delay > 0) {
        if (--r.delay == 0) {
            sfx_source_attach(actor, 154, 0.5f);
        }
        return;
    }
    actor->position.y += 4.0f;
    // The comparison is strict. From a whole-number height, 95 steps of 4 give exactly 380 and do
    // not end the climb; the 96th does.
    if (actor->position.y > r.rest + 380.0f) {
        sfx_source_detach(actor);
        sfx_play_id_volume(kRiseEndSound, 531 * 32);
        actor_remove(actor->marker);
    }
}

void hub_grille_update(ActorRecord* actor) {
    Riser& r = RiserOf(actor);
    if (lair::FirstUpdate(actor)) {
        r.rest = actor->position.y;
        // A piece collected before this load removes the grille at once. One collected during the
        // visit passes this test on the first update and starts the climb below.
        if (puzzlepiece_is_collected(55)) {
            actor_remove(actor->marker);
            return;
        }
    }
    if (!puzzlepiece_is_collected(55)) {
        return;
    }
    // True for one update only, because the next line moves the grille, so the looping sound is
    // attached once. The climb ends on step 67, at 201 units.
    if (actor->position.y == r.rest) {
        sfx_source_attach(actor, 154, 0.5f);
    }
    actor->position.y += 3.0f;
    if (actor->position.y > r.rest + 200.0f) {
        sfx_source_detach(actor);
        sfx_play_id_volume(kRiseEndSound, 906 * 32);
        actor_remove(actor->marker);
    }
}

void hub_hat_update(ActorRecord* actor) {
    Riser& r = RiserOf(actor);
    if (lair::FirstUpdate(actor)) {
        if (flags_progress_get(kHatFlag)) {
            actor_remove(actor->marker);
            return;
        }
        r.delay = flags_global_get(189) ? kHatDelay : 0;
    }
    // Zero means idle, and the break happens only on the step from 1 to 0. The first update
    // already counts, so a delay of 22 set there breaks the hat on the 22nd update.
    if (r.delay > 0 && --r.delay == 0) {
        HatBreak(actor);
    }
}

void hub_coffin_update(ActorRecord* actor) {
    if (!lair::FirstUpdate(actor)) {
        return;
    }
    actor_setup_collectible(actor);
    marker_collidable_clear(actor);
    if (!flags_progress_get(158)) {
        // The queue passes plain words, so the floats travel as their bit patterns and are turned
        // back inside the function. The yaw is cut to a whole number instead.
        spawnqueue_add5(
            [](uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t yaw, uintptr_t scale) {
                const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
                if (ActorRecord* lid = actor_spawn_at(600, &at, static_cast<int32_t>(yaw))) {
                    lid->scale = spawnqueue_word_float(scale);
                }
            },
            spawnqueue_float_word(actor->position.x), spawnqueue_float_word(actor->position.y),
            spawnqueue_float_word(actor->position.z), static_cast<uintptr_t>(static_cast<int32_t>(actor->yaw)),
            spawnqueue_float_word(actor->scale));
    }
}

// The lid's 4-bit entry mode, which the break handler sets to 1 when it is struck.
static int32_t LidMode(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->stateWord >> 19) & 0xFu);
}

void hub_coffin_lid_update(ActorRecord* actor) {
    actor_setup_collectible(actor);
    switch (actor_state_get(actor)) {
        case 18:
            if (LidMode(actor) != 0) {
                actor_state_play_at(actor, 19, 0.0f, 1);
                actor_anim_mode_once(actor);
                // Set when the lid is struck, not when its animation ends, so leaving in between
                // does not bring the lid back: the coffin spawns it only while this flag is clear.
                flags_progress_set(158, 1);
            }
            break;
        case 19:
            if (actor_anim_crossed(actor, 0.7f)) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

void hub_coffin_lid_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const int32_t mode = LidMode(marker_get_actor(marker));
    // An unstruck lid turns on selector 4 and a struck one selector 3. A mode other than 0 or 1
    // turns both off.
    model_draw_selector_set(3, mode == 1 ? 1 : 0);
    model_draw_selector_set(4, mode == 0 ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}

void hub_crypt_gate_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        actor_setup_collectible(actor);
        if (flags_progress_get(165)) {
            actor_remove(actor->marker);
            return;
        }
    }
    switch (actor_state_get(actor)) {
        case kGateShut:
            if ((actor->kindWordB & kStruckBit) != 0) {
                // The mark is consumed and the block zeroed before the state changes, because
                // GateFall recognises a new fall by bounce being 0.
                actor->kindWordB &= ~kStruckBit;
                GateOf(actor) = {};
                actor_state_play_at(actor, kGateFalling, 0.0f, 1);
            }
            break;
        case kGateFalling:
            GateFall(actor);
            break;
        default:
            break;
    }
}

void hub_crypt_gate_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    actor_draw_mode1(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    if (!lair::OnScreen(actor) || GateOf(actor).landed == 0) {
        return;
    }
    Vec3f a;
    Vec3f b;
    if (!marker_node_position(marker, 5, &a) || !marker_node_position(marker, 6, &b)) {
        return;
    }
    const int32_t grey[4] = { 135, 135, 135, 180 };
    for (int32_t i = 0; i < 8; i++) {
        const float t = rand_unit();
        // One random t serves both x and z, so the dust stays on the line between the two nodes,
        // at the height of node 5.
        const Vec3f at = { a.x + (b.x - a.x) * t, a.y, a.z + (b.z - a.z) * t };
        const Vec3f aim = { 0.0f, rand_range(5.0f, 20.0f), 0.0f };
        fx_burst_spawn(&at, &aim, grey, false, 0.3f, 50.0f, 180, rand_int_range(130, 200), 0);
    }
}

void hub_advent_door_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    Riser& r = RiserOf(actor);
    if (lair::FirstUpdate(actor) && flags_progress_get(72)) {
        actor->pitch = 90.0f;
    }
    // A finished door stays at 90 and leaves here, whether it was opened now or posed by the lines
    // above.
    if (!(flags_global_get(187) || flags_progress_get(71)) || actor->pitch >= 90.0f) {
        return;
    }
    if (actor->pitch == 0.0f) {
        sfx_source_attach(actor, 24, 0.5f);
    }
    actor->pitch += 1.1f;
    // At 1.1 per update from 0, this is first true on the 39th update, at about 42.9. The door is
    // pinned at 90 on the 82nd.
    if (actor->pitch > 42.0f && r.raised == 0) {
        r.raised = 1;
        VanillaTrack(56);
    }
    if (actor->pitch > 90.0f) {
        actor->pitch = 90.0f;
        flags_progress_set(72, 1);
        sfx_source_detach(actor);
    }
}

void hub_lobby_coffin_update(ActorRecord* actor) {
    Riser& r = RiserOf(actor);
    if (lair::FirstUpdate(actor)) {
        actor_setup_collectible(actor);
        marker_collidable_clear(actor);
        if (flags_progress_get(162)) {
            actor_state_play_at(actor, 24, 0.999f, 1);
        }
    }
    switch (actor_state_get(actor)) {
        case 21:
            if (flags_global_get(190)) {
                r.delay = 25;
                actor_state_play_at(actor, 22, 0.0f, 1);
                // The flag is set before the 25-update wait, so leaving during the scene still
                // finds the coffin open next time.
                flags_progress_set(162, 1);
            }
            break;
        case 22:
            if (--r.delay <= 0) {
                actor_state_play_at(actor, 23, 0.0f, 1);
                actor_anim_mode_once(actor);
                sfx_play_id_pitch_volume(1014, 0.599f, 1000 * 32);
                VanillaTrack(58);
            }
            break;
        case 23:
            if (actor_anim_crossed(actor, 0.95f)) {
                // State 24 is the end pose, entered near the end of its animation both here and on
                // a later load.
                actor_state_play_at(actor, 24, 0.999f, 1);
                sfx_play_id_volume(kRiseEndSound, 812 * 32);
            }
            break;
        default:
            break;
    }
}

void hub_mechanism_start_by_flag(int32_t flag) {
    // Starts at most one mechanism per call, without its camera scene. That is enough, because
    // each flag handled here belongs to one actor id. The tests on started, raised and delay make
    // a repeated call harmless to one already under way.
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor == nullptr || actor_removal_pending(actor)) {
            continue;
        }
        const int32_t id = actor_id_of(actor);
        Riser& r = RiserOf(actor);
        if (flag == kGrateFlag && id == kGrateId && r.started == 0) {
            GrateStart(actor, false);
            return;
        }
        if (const Pipe* pipe = PipeOf(id); pipe != nullptr && pipe->flag == flag && r.started == 0 && r.raised == 0) {
            PipeStart(actor, *pipe, false);
            return;
        }
        if (flag == kHatFlag && id == kHatId && r.delay == 0) {
            r.delay = kHatDelay;
            return;
        }
    }
}

void hub_breakable_break_by_flag(int32_t flag) {
    object_break_for_flag(flag);
}
