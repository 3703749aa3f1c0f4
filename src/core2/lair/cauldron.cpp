// The warp cauldrons and the talking cauldron Tollop. Touching a cauldron lights it for
// good; once both of a pair are lit, jumping into one carries the player to the other,
// which spits him out. Tollop speaks a hint every 35 seconds while the player is near
// and turns towards him.
#include "core2/lair/lair.h"

#include "core1/music.h"
#include "core1/sfxemitter.h"
#include "core1/sfxplayer.h"
#include "core1/vimgr.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/pooled_effects.h"
#include "core2/hud/plinketscore.h"
#include "core2/gc/dialog.h"
#include "core2/gc/pendingwarp.h"
#include "core2/lair/lair_internal.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerquery.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

constexpr int32_t kTollopId = 731;
// Cauldrons count from 1, so cauldron 1 uses progress flag 73 and cauldron 10 uses 82.
constexpr int32_t kLitFlagBase = 72;
constexpr int32_t kSetDoneFlag = 245;
constexpr int32_t kMetTollopFlag = 243;
constexpr int32_t kFinalFightFlag = 207;
constexpr int32_t kVillainDefeatedFlag = 252;
constexpr int32_t kInsideFlag = 30;
constexpr int32_t kJumpWarpKind = 22;
constexpr int32_t kLiquidEffect = 451;
constexpr float kHintInterval = 35.0f;

// A plain cauldron goes from resting through lighting to lit. From lit it swallows the player or
// spits him out, and spitting ends in lit again. Tollop has his own waiting and spitting states.
enum State {
    kResting = 1,
    kLighting = 2,
    kLit = 3,
    kJumpingIn = 4,
    kSpitting = 5,
    kTollop = 6,
    kTollopSpits = 7,
};

enum EntryMode {
    kNone = 0,
    kArrive = 1,
    kJumpIn = 2,
};

// One row per cauldron, found at its number less one. jumpExit and entrance belong to the cauldron
// arrived at: JumpIn reads them from the partner's row.
struct Row {
    int16_t map;
    int16_t jumpExit;
    int16_t entrance;
    int16_t camera;
    int16_t nodeProp;
    // The show warp when touched with the partner lit (map 0: none).
    int16_t showMap;
    int16_t showExit;
    int16_t showKind;
};

// Neighbouring rows form a pair, which Partner and the colour index rely on, so rows can only be
// added or moved two at a time.
constexpr Row kRows[10] = {
    { 106, 90, 8, 114, 576, 111, 99, 35 },  { 111, 91, 8, 115, 576, 106, 98, 34 },
    { 111, 92, 9, 116, 577, 119, 101, 37 }, { 119, 93, 8, 117, 576, 111, 100, 36 },
    { 108, 94, 8, 118, 576, 121, 103, 39 }, { 121, 95, 8, 119, 576, 108, 102, 38 },
    { 147, 96, 0, 120, 576, 0, 0, 0 },     { 0, 97, 0, 121, 576, 0, 0, 0 },
    { 142, 138, 8, 144, 576, 147, 141, 42 }, { 147, 139, 8, 145, 577, 142, 140, 41 },
};

// One colour per pair, found by (n - 1) / 2: cauldrons 1 and 2 use the first, 9 and 10 the last.
constexpr float kLitColours[5][4] = {
    { 1.0f, 0.0f, 1.0f, 1.0f }, { 0.0f, 1.0f, 1.0f, 1.0f }, { 1.0f, 0.4f, 0.0f, 1.0f },
    { 0.3f, 0.6f, 1.0f, 1.0f }, { 1.0f, 1.0f, 0.0f, 1.0f },
};
constexpr float kWhite[4] = { 1.0f, 1.0f, 1.0f, 1.0f };

constexpr float kCuesLighting[] = { 0.083f, 0.202f, 0.285f, 0.371f, 0.417f };
constexpr float kCuesLit[] = { 0.571f, 0.608f, 0.645f, 0.685f, 0.716f, 0.75f, 0.791f };
constexpr float kCuesJump[] = { 0.293f, 0.376f, 0.42f, 0.453f, 0.488f, 0.522f, 0.556f,
                                0.59f,  0.626f, 0.661f, 0.693f, 0.729f, 0.764f, 0.863f };
// Each threshold passed switches the bubbling over during lighting. The last one is not below any
// phase up to 1.0, so seven are passed after 0.45 and the bubbling stays on.
constexpr float kBubbles[] = { 0.03f, 0.09f, 0.2f, 0.25f, 0.32f, 0.4f, 0.45f, 1.0f };

// Laid over the actor's local words. countdown is counted in updates, not time; wasOnScreen holds
// the last update's answer; placedYaw is the middle of the range Tollop may turn in.
struct Cauldron {
    uint32_t bubbling;
    float countdown;
    uint32_t wasOnScreen;
    float hintTimer;
    float placedYaw;
};
static_assert(sizeof(Cauldron) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the cauldron's block fits");

Cauldron& CauldronOf(ActorRecord* actor) {
    return *reinterpret_cast<Cauldron*>(actor->local);
}

// The 4-bit entry mode the player's touch sets (state word bits 19 to 22).
int32_t Mode(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->stateWord >> 19) & 0xFu);
}

void ModeSet(ActorRecord* actor, int32_t mode) {
    // Clears the four bits before writing, and leaves the rest of the state word as it was. Mode 2
    // is stored as 0x100000.
    actor->stateWord = (actor->stateWord & ~(0xFu << 19)) | ((static_cast<uint32_t>(mode) & 0xFu) << 19);
}

// Gives 0 for anything outside 1 to 10. Callers must test for 0 before they use kRows or Partner.
int32_t Number(const ActorRecord* actor) {
    const int32_t n = lair::SpawnNumber(actor);
    return n >= 1 && n <= 10 ? n : 0;
}

int32_t Partner(int32_t n) {
    // Flips the lowest bit of the number counted from zero: 5 becomes 4, then 5, then 6, and 6
    // leads back to 5. Needs a number from 1 to 10.
    return ((n - 1) ^ 1) + 1;
}

bool Lit(int32_t n) {
    return flags_progress_get(n + kLitFlagBase);
}

bool IsTollop(const ActorRecord* actor) {
    return actor_id_of(actor) == kTollopId;
}

// Fades the liquid from the given colour to the pair's own. Does nothing for Tollop, for a
// cauldron without a number, or when the liquid effect is not found.
void Colour(ActorRecord* actor, const float from[4], float duration) {
    const int32_t n = Number(actor);
    if (n == 0 || IsTollop(actor)) {
        return;
    }
    if (EnvMover* effect = actorfx_find_kind3(actor->marker->vertexEffects, kLiquidEffect)) {
        envobj_color_tween_start(effect, from, kLitColours[(n - 1) / 2], duration);
    }
}

void Cues(ActorRecord* actor, const float* phases, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (actor_anim_crossed(actor, phases[i])) {
            sfx_play_at_random_pitch(rand_unit() < 0.5f ? 63 : 64, 1.0f, 1.1f, 11000, &actor->position, 0.0f,
                                     1200.0f);
        }
    }
}

void SeventhsMusic(int32_t n) {
    if (n == 7) {
        delay_music_play(0.5f, 140, 32000);
        delay_music_stop(7.0f, 140);
    }
}

// Plays the state once from its start with the player inside the cauldron.
void Swallow(ActorRecord* actor, int32_t state) {
    ModeSet(actor, kNone);
    actor_state_play_at(actor, state, 0.0f, 1);
    actor_anim_mode_once(actor);
    player_visible_clear();
    SeventhsMusic(Number(actor));
}

// True for a jump from the partner or for a plain entry by the row's entrance; byJump tells which.
// JumpIn leaves the arriving cauldron's number in the warp timer, which tells apart cauldrons on
// the same map, such as 2 and 3 on map 111. The swaps are given -1 to read the values, which are
// needed again later.
bool ArrivedThrough(ActorRecord* actor, int32_t n, bool* byJump) {
    const Row& row = kRows[n - 1];
    *byJump = warp_target_map_swap(-1) == row.map && warp_kind_swap(-1) == kJumpWarpKind && warp_timer_swap(-1) == n;
    return *byJump || (map_current_id() == row.map && player_snapshot_value_get() == row.entrance);
}

void FirstUpdate(ActorRecord* actor) {
    Cauldron& c = CauldronOf(actor);
    actor_defer_draw_uncollidable(actor);
    marker_collidable_set(actor);
    c.countdown = 0.0f;
    c.placedYaw = actor->yaw;
    actor->targetYaw = actor->yaw;
    if (IsTollop(actor)) {
        if (flags_progress_get(kMetTollopFlag)) {
            // Starts full, so the first hint comes as soon as the player is near instead of 35
            // seconds later.
            c.hintTimer = kHintInterval;
            // The same counts as in Tollop, which has five texts after the flag and nine before.
            const int32_t count = flags_progress_get(kFinalFightFlag) ? 5 : 9;
            lair::CounterSet(actor, rand_int_range(0, count - 1));
        }
        actor->scale = 1.8f;
        actor_state_play_at(actor, kTollop, 0.99f, 1);
        sfx_emitter_spawn_queued(actor, 0);
        return;
    }
    const int32_t n = Number(actor);
    // Without a number or a lit flag it takes no part in arrivals and waits to be touched.
    if (n == 0 || !Lit(n)) {
        ModeSet(actor, kNone);
        return;
    }
    actor_state_play_at(actor, kLit, 0.99f, 1);
    sfx_emitter_spawn_queued(actor, 0);
    // Starts from the colour it ends on with no duration, so the liquid shows its colour at once,
    // without a fade.
    Colour(actor, kLitColours[(n - 1) / 2], 0.0f);
    bool byJump = false;
    if (!ArrivedThrough(actor, n, &byJump)) {
        return;
    }
    // The player is moved to the cauldron before the spitting starts, so he is thrown from here
    // whichever way he came in.
    player_respawn_at(&actor->position);
    ModeSet(actor, kArrive);
    Swallow(actor, kSpitting);
    // The first trip through a pair is told once; a visit a show warp makes is not a trip.
    const bool visiting = !byJump && warp_target_map_swap(-1) == map_current_id();
    // Told only when the partner is lit too; the progress flag then silences both this text and
    // the one in Touched.
    if (!flags_progress_get(kSetDoneFlag) && Lit(Partner(n)) && !visiting) {
        dialog_start(3962, 4, nullptr, nullptr, nullptr, nullptr);
        flags_progress_set(kSetDoneFlag, 1);
    }
}

bool PlayerNear(const ActorRecord* actor, int32_t n) {
    return n == 3 ? actor_player_in_column(actor, 500.0f, 260.0f, 90.0f) : actor_player_in_band(actor, 400.0f, 90.0f);
}

// Lights the cauldron: locks the player, fades in the colour and runs the camera script. The lit
// flag itself is set near the end of the lighting state.
void Touched(ActorRecord* actor, int32_t n) {
    const bool partnerLit = Lit(Partner(n));
    player_lock_push_or_pop(2);
    actor_state_play_at(actor, kLighting, 0.0f, 1);
    actor_anim_mode_once(actor);
    CauldronOf(actor).bubbling = 0;
    Colour(actor, kWhite, Lit(n) ? 0.3f : 3.0f);
    camera_script_start(kRows[n - 1].camera);
    sfx_emitter_spawn_queued(actor, 0);
    // A different sound tells whether this touch completes the pair.
    sfx_play_id_volume(partnerLit ? 263 : 264, 32000);
    if (!flags_progress_get(kSetDoneFlag) && !partnerLit) {
        dialog_start(3961, 4, nullptr, nullptr, nullptr, nullptr);
    }
    const Row& row = kRows[n - 1];
    // With both lit the player is shown the other cauldron. For cauldron 1 with 2 lit that is a
    // warp to map 111, exit 99. Cauldrons 7 and 8 have no show map and skip this.
    if (partnerLit && row.showMap != 0) {
        warp_request(2.0f, row.showMap, row.showExit, row.showKind, 99, 0);
        player_pose_snapshot();
    }
}

void ActOnMode(ActorRecord* actor) {
    switch (Mode(actor)) {
        case kArrive:
            Swallow(actor, kSpitting);
            break;
        case kJumpIn:
            // The sound is timed to the moment the jump music stops, 2.6 seconds from now.
            delay_sfx_play(2.6f, 166, 1.0f, 32000);
            music_track_play(63, 32000);
            delay_music_stop(2.6f, 63);
            sfx_play_id(124);
            Swallow(actor, kJumpingIn);
            break;
        default:
            break;
    }
}

// Sends the player to the partner and leaves the notes ArrivedThrough reads there. From cauldron 1
// that is map 111, kind 22, timer 2 and exit 91, so that cauldron 2 knows the arrival is its own.
void JumpIn(ActorRecord* actor, int32_t n) {
    const int32_t partner = Partner(n);
    const Row& to = kRows[partner - 1];
    // Must come before the swaps, which fill in the values for this jump.
    warp_clear();
    warp_target_map_swap(to.map);
    warp_kind_swap(kJumpWarpKind);
    warp_timer_swap(partner);
    warp_exit_swap(to.jumpExit);
    map_warp(to.map, to.entrance);
    (void)actor;
}

// The row's throw node nearest the cauldron, however far it lies.
const NodeProp* NearestThrowNode(const ActorRecord* actor, int32_t n) {
    // The list ends with -1. A cauldron without a number looks for node 576.
    const int32_t ids[] = { n != 0 ? kRows[n - 1].nodeProp : 576, -1 };
    return cubegrid_find_nearest_nodeprop(ids, &actor->position);
}

// Runs on each update of both spitting states, with three moments in the animation: the sound at
// its start, the throw at 0.63 and the return to lit at 0.98.
void SpitOut(ActorRecord* actor, int32_t n) {
    if (actor_anim_crossed(actor, 0.01f)) {
        sfx_play_id(124);
    }
    if (actor_anim_crossed(actor, 0.63f)) {
        flags_global_set(kInsideFlag, 0);
        // Clears the arrival, so that it is not taken for a jump again.
        warp_target_map_swap(0);
        player_visible_set();
        // Cauldron 7 uses its own player interrupt and camera script in place of a throw from a
        // node.
        if (n == 7) {
            player_interrupt(54);
            camera_script_start(130);
        } else if (const NodeProp* node = NearestThrowNode(actor, n)) {
            // Without its node prop the player stays where the cauldron put him.
            const Vec3f from = { static_cast<float>(node->x), static_cast<float>(node->y),
                                 static_cast<float>(node->z) };
            player_interrupt_bounce_speed(&from, 1620.0f, -4100.0f);
        }
    }
    if (actor_anim_crossed(actor, 0.98f)) {
        actor_state_play_at(actor, kLit, 0.99f, 1);
        actor_anim_mode_loop(actor);
    }
}

// Set when the talk closes, not when it opens; the timed hints wait for this flag.
void TollopHintClosed(ActorMarker*, int32_t, int8_t) {
    flags_progress_set(kMetTollopFlag, 1);
}

void TollopTurn(ActorRecord* actor) {
    Cauldron& c = CauldronOf(actor);
    const float toPlayer = static_cast<float>(actor_yaw_to_player_xz(actor));
    // Brings the difference into -180 to 180 so that it works across north. Placed at 350 with the
    // player at 10: 10 - 350 + 540 = 200, less 180 gives 20.
    float off = std::fmod(toPlayer - c.placedYaw + 540.0f, 360.0f) - 180.0f;
    // Beyond 70 degrees to either side the old target is kept, so he stops at the last direction
    // allowed and does not turn his back.
    if (off >= -70.0f && off <= 70.0f) {
        actor_target_yaw_set(actor, static_cast<int32_t>(toPlayer));
    }
    actor_yaw_approach(actor, 3.0f);
}

void Tollop(ActorRecord* actor) {
    Cauldron& c = CauldronOf(actor);
    if (actor_player_within(actor, 400.0f) && !flags_progress_get(kMetTollopFlag) && !dialog_is_open()) {
        dialog_start(4013, 10, &actor->position.x, actor->marker, TollopHintClosed, nullptr);
    }
    c.bubbling = 1;
    const bool done = flags_progress_get(kVillainDefeatedFlag);
    // Once the villain is defeated he takes the player only with exactly 100 puzzle pieces; before
    // that there is no such condition.
    if (Mode(actor) == kArrive && !(done && puzzlepiece_total() != 100)) {
        Swallow(actor, kTollopSpits);
        return;
    }
    const bool talking = dialog_is_open() && dialog_current_id() == 4013;
    if (!talking && flags_progress_get(kMetTollopFlag) && actor_player_within(actor, 1200.0f) && !done) {
        // Runs only while the player is near and keeps its value when he leaves, so several short
        // visits add up to one interval.
        c.hintTimer += frametime_delta();
        if (c.hintTimer > kHintInterval) {
            const bool late = flags_progress_get(kFinalFightFlag);
            const int32_t first = late ? 4023 : 4014;
            const int32_t count = late ? 5 : 9;
            // The counter may come from the longer list: 8 picked among nine becomes 8 % 5 = 3
            // once only five texts are in use.
            const int32_t index = lair::Counter(actor) % count;
            // Timer and counter move on only if the dialogue opened. Otherwise the timer stays
            // above the interval and the same hint is tried again on the next update.
            if (dialog_start(first + index, 0, nullptr, nullptr, nullptr, nullptr)) {
                c.hintTimer = 0.0f;
                lair::CounterSet(actor, (index + 1) % count);
            }
        }
    }
    TollopTurn(actor);
    for (float phase : { 0.114f, 0.217f, 0.321f }) {
        if (actor_anim_crossed(actor, phase)) {
            sfx_play_at_random_pitch(32, 0.85f, 0.95f, 16000, &actor->position, 100.0f, 1750.0f);
        }
    }
    for (float phase : { 0.49f, 0.68f }) {
        if (actor_anim_crossed(actor, phase)) {
            sfx_play_at_random_pitch(249, 0.65f, 0.75f, 16000, &actor->position, 100.0f, 1750.0f);
        }
    }
}

} // namespace

void hub_cauldron_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        FirstUpdate(actor);
    }
    Cauldron& c = CauldronOf(actor);
    const int32_t n = Number(actor);
    const int32_t state = actor_state_get(actor);
    const bool onScreen = lair::OnScreen(actor);
    // Replays a short fade from white each time the cauldron comes into view. The lighting state
    // is left out because its own slower fade is running.
    if ((state == kLit || state == kJumpingIn || state == kSpitting) && onScreen && c.wasOnScreen == 0 && n != 0) {
        Colour(actor, kWhite, 0.3f);
    }
    // Must follow the test above, which compares this update with the last.
    c.wasOnScreen = onScreen ? 1 : 0;
    switch (state) {
        case kResting:
            if (n != 0 && PlayerNear(actor, n)) {
                Touched(actor, n);
            }
            break;
        case kLighting: {
            Cues(actor, kCuesLighting, std::size(kCuesLighting));
            const float phase = actor->animator != nullptr ? anim_controller_phase_get(actor->animator) : 0.0f;
            int32_t below = 0;
            for (float threshold : kBubbles) {
                below += threshold < phase ? 1 : 0;
            }
            // An odd number of passed thresholds means bubbling: at phase 0.22 three are passed
            // and it is on, at 0.1 two are passed and it is off.
            c.bubbling = static_cast<uint32_t>(below & 1);
            if (actor_anim_crossed(actor, 0.95f)) {
                actor_state_play_at(actor, kLit, 0.99f, 1);
                actor_anim_mode_loop(actor);
                if (n != 0) {
                    // This makes the cauldron lit for good; from here Lit is true for it and its
                    // partner sees it.
                    flags_progress_set(n + kLitFlagBase, 1);
                }
                // Ends the lock Touched began.
                player_lock_push_or_pop(0);
                c.countdown = 4.0f;
            }
            break;
        }
        case kLit:
            Cues(actor, kCuesLit, std::size(kCuesLit));
            c.bubbling = 1;
            if (c.countdown > 0.0f) {
                c.countdown -= 1.0f;
            }
            // After lighting, the four counts are used up on the fourth update, and only then can
            // a touch be acted on. Otherwise the countdown is zero and the mode is looked at on
            // each update.
            if (c.countdown <= 0.0f) {
                c.countdown = 0.0f;
                ActOnMode(actor);
            }
            break;
        case kJumpingIn:
            Cues(actor, kCuesJump, std::size(kCuesJump));
            // The warp waits for the end of the animation, with the player hidden since Swallow.
            if (actor_anim_crossed(actor, 0.99f) && n != 0) {
                JumpIn(actor, n);
            }
            break;
        case kSpitting:
            SpitOut(actor, n);
            break;
        case kTollop:
            Tollop(actor);
            break;
        case kTollopSpits:
            c.bubbling = 1;
            if (actor_anim_crossed(actor, 0.62f)) {
                sfx_play_id(27);
            }
            SpitOut(actor, n);
            break;
        default:
            break;
    }
}

void hub_cauldron_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    const bool bubbling = CauldronOf(actor).bubbling != 0;
    if (!IsTollop(actor)) {
        // The two selectors are opposites, so one of the two looks is chosen for each draw.
        // Tollop's model is left alone.
        model_draw_selector_set(3, bubbling ? 1 : 0);
        model_draw_selector_set(4, bubbling ? 0 : 1);
    }
    actor_draw(marker, gfx, mtx, vtx);
    // The draw also makes the bubbles, so they are held back when out of view, not bubbling or
    // paused, and on frames where the framebuffer index is not 0.
    if (!lair::OnScreen(actor) || !bubbling || gameloop_mode_get() == GAME_MODE_PAUSE ||
        vimgr_fb_index() != 0) {
        return;
    }
    const int32_t green = rand_int_range(200, 255);
    // Red is drawn up to the green just chosen, so the colour runs from green to yellow and never
    // towards orange: with green at 200, red is 150 to 200.
    const int32_t red = rand_int_range(150, green);
    const int32_t warm[4] = { red, green, 0, rand_int_range(40, 80) };
    fx_actor_debris_burst_c(actor, 1001, 5, rand_range(-10.0f, 89.0f), rand_range(0.3f, 0.7f), 0.28f, 0.45f, warm, 5,
                            nullptr);
}
