// The pending warp: a journey to a map and back with a camera sequence there, the
// world openings that request one, the hub prompts, the hub's random hint texts, the
// rising ticks of one camera script and the one-shot portal warp.
#include "core2/gc/pendingwarp.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/map/flood.h"
#include "core2/state/frametime.h"
#include "core2/fx/bursts.h"
#include "core2/fx/piecelist.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/gc/section.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_script.h"
#include "core2/nc/camera_static.h"
#include "core2/quiz/quiz.h"
#include "core2/util/rand.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/level/worldutil.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

#include <spdlog/spdlog.h>

namespace {

// Runs one warp at a time through a single shared record. A request fills the record and queues
// either a map change or, when the target is the current map, the arrival directly. The arrival
// starts the camera, a per-frame update performs the action chosen by the record's kind, and
// executing the warp empties the record and goes back to the source map. World openings feed the
// same path from a table of flags. Prompts, hints and new openings wait while the player is on the
// target map of a pending warp.
struct PendingWarp {
    // Zero means that no warp is pending, so emptying the record is what cancels or ends a warp.
    int32_t targetMap;
    // A camera script row for ordinary kinds, but a static camera setup for the two quiz kinds.
    int32_t exit;
    int32_t kind;
    // Zero means the one-shot action of this kind has not run yet; take_step raises it to 1.
    int32_t stepCounter;
    // Recorded when the request is made and compared with the current map in warp_execute to
    // choose between a map change and ending in place. It stays 0 in a record filled through the
    // swap accessors alone.
    int32_t sourceMap;
    int32_t returnEntrance;
    int32_t completionFlag;
    // Selects the sound in run_cue; 0 matches no case and plays nothing.
    int32_t cue;
};

// One opening: it fires when the level flag is set and the progress flag is still clear. The other
// fields are copied into the pending record.
struct WorldOpening {
    int16_t levelFlag;
    int16_t progressFlag;
    int16_t map;
    int16_t exit;
    int16_t kind;
    int16_t returnEntrance;
    int16_t cue;
    int16_t stepCounter;
};

// Row order is priority, because world_openings takes the first row that qualifies. Reading the
// first row: level flag 28 with progress flag 40 clear warps to map 105 with camera script 48,
// kind 8, return entrance 10, cue 526 and step counter 40.
constexpr WorldOpening kWorldOpenings[] = {
    { 28, 40, 105, 48, 8, 10, 526, 40 },  { 33, 45, 110, 49, 10, 10, 550, 18 }, { 30, 42, 112, 50, 14, 10, 530, 10 },
    { 29, 41, 109, 51, 9, 11, 529, 10 },  { 31, 43, 114, 52, 11, 11, 528, 10 }, { 35, 47, 119, 53, 13, 5, 527, 10 },
    { 34, 46, 117, 54, 12, 6, 552, 10 },  { 36, 48, 121, 55, 15, 11, 564, 10 }, { 32, 44, 111, 56, 17, 10, 565, 10 },
    { 63, 226, 147, 64, 16, 10, 741, 40 },
};

constexpr float kOpeningDelay = 0.95f;
constexpr float kCueDelay = 0.4f;
constexpr float kQuizDelay = 0.25f;
constexpr float kQuizExecuteDelay = 5.0f;
constexpr float kQuizInputDelay = 0.5f;
constexpr int32_t kQuizKind = 21;
constexpr int32_t kQuizFlagKind = 45;
// Neither switch on the kind has a case for this value, so such a warp gets the camera script and
// the return but no per-frame action.
constexpr int32_t kWorldWarpKind = 99;
constexpr int32_t kQuizMap = 142;
constexpr int32_t kQuizReturnMap = 128;
constexpr int32_t kHubLevel = 6;
constexpr int32_t kFinalBattleMap = 144;

constexpr int32_t kTickScript = 130;
constexpr int32_t kTickIntervalStart = 13;
constexpr int32_t kTickIntervalMin = 2;
constexpr float kTickPitchStart = 0.9f;
constexpr float kTickPitchStep = 0.05f;
constexpr float kTickPitchMax = 2.0f;
constexpr int32_t kTickSound = 2;
constexpr int32_t kTickVolume = 20000;

constexpr int32_t kOpeningTrack = 100;
constexpr int32_t kOpeningTrackVolume = 32000;
constexpr uint32_t kOpeningSound = 0x4CBF406B;
constexpr int32_t kMoverSound = 1004;

constexpr float kHintIntervalStart = 130.0f;
constexpr float kHintIntervalStep = 60.0f;
constexpr float kHintIntervalMax = 300.0f;
constexpr int32_t kHintFirst = 3974;
constexpr int32_t kHintEndShort = 3997;
// Exclusive when hints advance one by one: stepping past 4004 wraps to kHintFirst.
constexpr int32_t kHintEnd = 4005;

// Behaviour ids of "VanillaBehavior" asked here.
constexpr int32_t kHookPieceJingle = 38;
constexpr int32_t kHookHintTexts = 90;
constexpr int32_t kHookExtraChime = 129;

// State that outlives a single warp. Only the warp member is emptied when a warp ends; the hint
// timing and the portal guard carry on from frame to frame.
struct WarpModule {
    PendingWarp warp;
    // Set while an executed warp's change back to its source map is under way.
    bool returning;
    // Blocks a second portal_warp while the first is waiting for its delayed map change.
    bool portalGuard;
    int32_t tickInterval = kTickIntervalStart;
    int32_t tickCounter;
    // Grows without limit while the script runs; the cap is applied only to the value that is
    // played.
    float tickPitch = kTickPitchStart;
    float quizInputDelay;
    float hintTimer;
    float hintInterval = kHintIntervalStart;
    // Zero until the first hint is due, when a random starting text is drawn; after that the texts
    // follow in sequence.
    int32_t nextHint;
};

WarpModule sWarps;

bool is_pending() {
    return sWarps.warp.targetMap != 0;
}

// Passing -1 reads the field without changing it, which also means that -1 can never be stored.
int32_t swap(int32_t& field, int32_t value) {
    const int32_t old = field;
    if (value != -1) {
        field = value;
    }
    return old;
}

// Leaving the current level uses the resetting form of the request, while a change inside the
// level uses the plain one. From map 105 to map 110 both are level 6 by the section table, so the
// plain form is used unless a romhack assigns other levels.
bool request_map_change(int32_t map, int32_t entrance) {
    const bool otherLevel = map_level_of(map) != map_level_of(map_current_id());
    music_map_suspend_location();
    if (otherLevel) {
        gameloop_map_change_request_reset(map, entrance, 0);
    } else {
        gameloop_map_change_request(map, entrance, 0);
    }
    return otherLevel;
}

void attach_opening_sound(int32_t actorId, int32_t sound) {
    sfx_source_attach(actor_find_by_id(actorId), sound, 0.5f);
    music_track_play_continue(kOpeningTrack, kOpeningTrackVolume);
}

void attach_mover_sound(int32_t actorId) {
    ActorRecord* actor = actor_find_by_id(actorId);
    // The slot bits in idWord show whether the actor already has a sound source. Testing them
    // keeps a repeated cue from attaching a second one.
    if (actor != nullptr && (actor->idWord & ACTOR_SOUND_SLOT_MASK) == 0) {
        sfx_source_attach(actor, kMoverSound, 0.8f);
        // The slot is read from idWord again because it was 0 before the attach.
        sfx_source_set_volumes(static_cast<int32_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK), 15000, 15000, 0);
    }
    music_track_play_continue(kOpeningTrack, kOpeningTrackVolume);
}

void opening_chime() {
    sfx_play_packed(kOpeningSound);
    music_track_play_continue(kOpeningTrack, kOpeningTrackVolume);
}

// The world opening's cue, 0.4 s after arrival.
void run_cue() {
    // A pending warp whose target is not yet the current map means that the change has not
    // finished, so the cue is skipped. With nothing pending the emptied record has cue 0 and the
    // switch does nothing.
    if (is_pending() && sWarps.warp.targetMap != map_current_id()) {
        return;
    }
    const int32_t map = map_current_id();
    switch (sWarps.warp.cue) {
        case 526:
        case 529:
            opening_chime();
            break;
        case 528:
            // Once this global flag is set the chime is left out; the other guarded cues follow
            // the same pattern with their own flags.
            if (!flags_global_get(132)) {
                opening_chime();
            }
            break;
        case 552:
            if (!flags_global_get(140)) {
                opening_chime();
            }
            break;
        // From here on the cue number doubles as the id of the actor that carries the sound, so
        // the map is checked before that actor is looked up.
        case 527:
            if (map == 119 && !flags_global_get(144)) {
                attach_opening_sound(527, 154);
            }
            break;
        case 530:
            if (map == 112 && !flags_global_get(127)) {
                attach_opening_sound(530, 154);
            }
            break;
        case 565:
            if (map == 111 && !flags_global_get(139)) {
                attach_opening_sound(565, 24);
            }
            break;
        case 550:
            if (map == 110 && !flags_global_get(135)) {
                attach_mover_sound(550);
            }
            break;
        case 564:
            if (map == 121 && !flags_global_get(147)) {
                attach_mover_sound(564);
            }
            break;
        default:
            break;
    }
}

// Queues the end of the quiz warp before the camera is set, so it ends after five seconds even
// without input. arrived_update can end it earlier by button.
void warp_quiz_camera() {
    delay_call(kQuizExecuteDelay, warp_execute);
    camera_set_mode(1);
    camera_static_use_setup(sWarps.warp.exit);
    // Restarted on each quiz arrival, so a button already held on arrival cannot dismiss the
    // question during the first half second.
    sWarps.quizInputDelay = kQuizInputDelay;
}

// The five grey puffs that mark piece 54's node.
void piece54_bursts(const Vec3f& at) {
    struct Puff {
        Vec3f aim;
        float lifetime;
        float rise;
        int32_t size;
        int32_t growth;
        int32_t grey;
        int32_t alpha;
    };
    static constexpr Puff kPuffs[] = {
        { { 0, 0, 0 }, 6.0f, 200.0f, 200, 100, 180, 200 },   { { 0, 2, 0 }, 2.0f, 90.0f, 50, 33, 150, 230 },
        { { -3, 1, 1 }, 3.5f, 130.0f, 100, 80, 230, 150 },   { { -1, 3, -3 }, 2.4f, 40.0f, 10, 120, 250, 200 },
        { { 2, -2, 2 }, 4.7f, 180.0f, 20, 160, 130, 130 },
    };
    for (const Puff& puff : kPuffs) {
        // The single grey value fills all three colour channels; the first row gives 180, 180, 180
        // with alpha 200.
        const int32_t colour[4] = { puff.grey, puff.grey, puff.grey, puff.alpha };
        fx_burst_spawn(&at, &puff.aim, colour, true, puff.lifetime, puff.rise, puff.size, puff.growth, 0);
    }
    sfx_play_id(27);
}

// Places a piece at the position of a node in the current map. If the node is not found, nothing
// is spawned and no jingle is played.
void warp_piece_at_node(int32_t piece, int32_t nodeActorId) {
    const NodeProp* node = nodeprop_find(nodeActorId, nullptr);
    if (node == nullptr) {
        return;
    }
    const Vec3f at = { static_cast<float>(node->x), static_cast<float>(node->y), static_cast<float>(node->z) };
    fx_piece_spawn_quiet(piece, &at);
    int32_t track = 61;
    // The track goes in by address, so a hook can replace number 61 before it is played.
    PortEnhancements_VanillaBehavior(kHookPieceJingle, 1, piece, &track);
    music_track_play(track, 32767);
    if (piece != 54) {
        // The spawn queue carries its arguments as words, so each float coordinate is packed
        // before it is queued.
        spawnqueue_add4(spawn_actor_at_float, 76, spawnqueue_float_word(at.x), spawnqueue_float_word(at.y),
                        spawnqueue_float_word(at.z));
    } else {
        piece54_bursts(at);
    }
}

// Adapter for delay_call_2, which hands over its two arguments as 64-bit values.
void delayed_piece(uint64_t piece, uint64_t node) {
    warp_piece_at_node(static_cast<int32_t>(piece), static_cast<int32_t>(node));
}

// Starts the sound and the movement together. The callers pass a hold 0.3 s shorter than the
// duration, so for 2.5 s of movement the sound holds for 2.2 s and then releases over 0.7 s. The
// sound starts even when the mover is not found.
void mover_step(int32_t moverId, float from, float to, float duration, float hold, float release) {
    const int32_t source = sfx_source_new(kMoverSound);
    sfx_source_set_volumes(source, 20000, 20000, 0);
    sfx_source_set_envelope(source, 0.0f, hold, release);
    EnvMover* mover = envobj_find_mover(moverId);
    if (mover != nullptr) {
        envobj_tween_start(mover, from, to, duration, 1);
    }
}

// Once per one-shot step: true the first time while the step counter is 0.
bool take_step() {
    if (sWarps.warp.stepCounter != 0) {
        return false;
    }
    sWarps.warp.stepCounter++;
    return true;
}

// Called every frame while the pending target is the current map, so actions that must happen once
// go through take_step and the others repeat.
void arrived_update() {
    switch (sWarps.warp.kind) {
        case 1:
            if (take_step()) {
                delay_call_2(kCueDelay, delayed_piece, 52, 517);
                if (PortEnhancements_VanillaBehavior(kHookExtraChime, 0)) {
                    delay_sfx_play(1.9f, 146, 1.0f, 22000);
                }
            }
            break;
        case 2:
        case 3:
        case 4:
        case 18: {
            if (take_step()) {
                const int32_t pieces[] = { 57, 54, 59, 60 };
                const int32_t nodes[] = { 519, 522, 524, 568 };
                // Kinds 2 to 4 map to indices 0 to 2, and kind 18 takes the last entry. Kind 3
                // gives index 1, which is piece 54 at node 522; kind 18 gives piece 60 at node
                // 568.
                const int32_t index = sWarps.warp.kind == 18 ? 3 : sWarps.warp.kind - 2;
                delay_call_2(kCueDelay, delayed_piece, pieces[index], nodes[index]);
            }
            if (sWarps.warp.kind == 4) {
                // warp_update returns before its own flood update while this function is in
                // charge, so kinds that need the water to keep moving must step it here.
                flood_level_update();
            }
            break;
        }
        case 5:
            if (take_step()) {
                mover_step(401, -580.0f, 0.0f, 2.5f, 2.2f, 0.7f);
            }
            break;
        case 6:
            if (take_step()) {
                mover_step(401, 0.0f, 1550.0f, 6.5f, 6.2f, 0.5f);
            }
            break;
        case 7:
            if (take_step()) {
                mover_step(400, 1200.0f, 1900.0f, 3.0f, 2.7f, 0.5f);
            }
            break;
        case 13:
            flood_level_update();
            break;
        case kQuizKind:
        case kQuizFlagKind: {
            quiz_show_question();
            sWarps.quizInputDelay -= frametime_delta();
            int32_t face[6] = {};
            pad_face_buttons_get(0, face);
            if (sWarps.quizInputDelay <= 0.0f && face[1] == 1) {
                // Drops the queued five-second warp_execute before running it now. Left in the
                // queue, it would run again on an emptied record, whose source map 0 differs from
                // the current map, and request another map change.
                delaycall_clear();
                warp_execute();
            }
            break;
        }
        default:
            break;
    }
}

// Plays a tick that gets faster and higher while the script runs. The first tick comes on the 14th
// counted frame, the next 13 frames later, and so on down to one every 3 frames. Leaving the
// script resets all three values, so the next run starts slowly again.
void camera_script_ticks() {
    if (camera_script_current() != kTickScript) {
        sWarps.tickInterval = kTickIntervalStart;
        sWarps.tickCounter = 0;
        sWarps.tickPitch = kTickPitchStart;
        return;
    }
    // A transition freezes the count without resetting it.
    if (transition_is_busy()) {
        return;
    }
    if (++sWarps.tickCounter > sWarps.tickInterval) {
        sWarps.tickCounter = 0;
        if (sWarps.tickInterval > kTickIntervalMin) {
            sWarps.tickInterval--;
        }
        // Starting at 0.9 and rising by 0.05 per tick, the pitch reaches the cap of 2.0 after
        // about 22 steps.
        sfx_play_id_pitch_volume(kTickSound, sWarps.tickPitch < kTickPitchMax ? sWarps.tickPitch : kTickPitchMax,
                                 kTickVolume);
        sWarps.tickPitch += kTickPitchStep;
    }
}

// One world opening per frame, and only while no warp is pending or returning: a
// second opening whose level flag was set in the same frame keeps its flag and fires
// once the first has brought the player back.
void world_openings() {
    if (is_pending() || sWarps.returning) {
        return;
    }
    for (const WorldOpening& row : kWorldOpenings) {
        if (!flags_level_get(row.levelFlag) || flags_progress_get(row.progressFlag)) {
            continue;
        }
        // The level flag is consumed and the progress flag set before the warp is requested, so
        // the same opening cannot fire again on a later frame. This is also why the request passes
        // completion flag 0.
        flags_level_set(row.levelFlag, 0);
        flags_progress_set(row.progressFlag, 1);
        warp_request(kOpeningDelay, row.map, row.exit, row.kind, row.returnEntrance, 0);
        // These two must be stored after warp_request, which overwrites the whole record and sets
        // both to 0.
        sWarps.warp.cue = row.cue;
        sWarps.warp.stepCounter = row.stepCounter;
        return;
    }
}

// Dialog callback that supplies the score of the level whose number is held in four global flag
// bits starting at flag 25.
int32_t note_score_choice(ActorMarker*, int32_t, int32_t) {
    return gamestate_level_score_get(static_cast<int32_t>(flags_global_read_bits(25, 4)));
}

// Global flag 24 asks for a prompt. The first one shows text 3957 and records that in progress
// flag 153; later ones show text 3959. While global flag 22 is set a later prompt is held back,
// and flag 24 stays set so that it is tried again next frame.
void hub_prompts() {
    if (!flags_global_get(24)) {
        return;
    }
    if (!flags_progress_get(153)) {
        dialog_start_ex(3957, 14, nullptr, nullptr, nullptr, nullptr, note_score_choice);
        flags_progress_set(153, 1);
        flags_global_set(24, 0);
    } else if (!flags_global_get(22)) {
        dialog_start_ex(3959, 4, nullptr, nullptr, nullptr, nullptr, note_score_choice);
        flags_global_set(24, 0);
    }
}

// Time counts only while every condition here holds, so leaving the hub pauses the timer instead
// of restarting it.
void hint_texts() {
    const int32_t mode = gameloop_mode_get();
    const int32_t map = map_current_id();
    if (map_level_of(map) != kHubLevel || !PortEnhancements_VanillaBehavior(kHookHintTexts, 1) ||
        !(mode == GAME_MODE_PLAY || gameloop_mode_is_special()) || map == kQuizMap || map == kFinalBattleMap ||
        flags_progress_get(252)) {
        return;
    }
    sWarps.hintTimer += frametime_delta();
    if (sWarps.hintTimer <= sWarps.hintInterval || flags_global_get(22)) {
        return;
    }
    if (sWarps.nextHint == 0) {
        sWarps.nextHint = rand_int_range(kHintFirst, flags_progress_get(166) ? kHintEndShort : kHintEnd);
    }
    bool opened = false;
    // The text asked for by global flag 34 takes this turn and leaves the hint sequence where it
    // was. The flag is cleared only if the dialog opened.
    if (flags_global_get(34)) {
        opened = dialog_start(3970, 4, nullptr, nullptr, nullptr, nullptr);
        if (opened) {
            flags_progress_set(193, 1);
            flags_global_set(34, 0);
        }
    } else {
        opened = dialog_start(sWarps.nextHint, 0, nullptr, nullptr, nullptr, nullptr);
        if (opened && ++sWarps.nextHint >= kHintEnd) {
            sWarps.nextHint = kHintFirst;
        }
    }
    // A dialog that did not open leaves the timer past its limit, so the attempt is repeated next
    // frame. After a success the wait grows from 130 to 190 and 250 seconds; the next step, 310,
    // exceeds 300 and returns to 130.
    if (opened) {
        sWarps.hintTimer = 0.0f;
        sWarps.hintInterval += kHintIntervalStep;
        if (sWarps.hintInterval > kHintIntervalMax) {
            sWarps.hintInterval = kHintIntervalStart;
        }
    }
}

// The cue is queued along with the map change. If the new map is not current when it runs, run_cue
// does nothing, and warp_arrival_update queues it again on arrival.
void change_to_target() {
    request_map_change(sWarps.warp.targetMap, 0);
    delay_call(kCueDelay, run_cue);
}

void change_to_quiz() {
    request_map_change(sWarps.warp.targetMap, 101);
}

void portal_go(uint64_t map) {
    map_warp(static_cast<int32_t>(map), 2);
}

} // namespace

void warp_request(float delay, int32_t map, int32_t exit, int32_t kind, int32_t returnEntrance,
                  int32_t completionFlag) {
    // Replaces any earlier pending warp without setting its completion flag or returning from it.
    // The source map must be read here, before a map change can start.
    sWarps.warp = { map, exit, kind, 0, map_current_id(), returnEntrance, completionFlag, 0 };
    WaterRise_OnSwitch(map, completionFlag);
    // A warp to the current map skips the loading step and goes straight to the arrival.
    delay_call(delay, map == map_current_id() ? warp_arrival_update : change_to_target);
    pausemenu_block_adjust(0);
}

void warp_request_kind99(float delay, int32_t map, int32_t exit, int32_t returnEntrance, int32_t completionFlag) {
    warp_request(delay, map, exit, kWorldWarpKind, returnEntrance, completionFlag);
    player_pose_snapshot();
}

void warp_request_with_flag(int32_t map, int32_t exit, int32_t quizFlag) {
    flags_global_set(1, 1);
    // Quiz warps return through entrance 1 and carry neither a completion flag nor a cue.
    sWarps.warp = { map, exit, quizFlag != 0 ? kQuizFlagKind : kQuizKind, 0, map_current_id(), 1, 0, 0 };
    delay_call(kQuizDelay, map == map_current_id() ? warp_arrival_update : change_to_quiz);
    pausemenu_block_adjust(0);
}

void warp_arrival_update(void) {
    // Must come before the early return. On the way back the record is already empty, and without
    // this reset world_openings would stay blocked.
    sWarps.returning = false;
    if (!is_pending() || sWarps.warp.targetMap != map_current_id()) {
        return;
    }
    gamestate_lock_adjust(0);
    switch (sWarps.warp.kind) {
        case kQuizKind:
            warp_quiz_camera();
            break;
        case kQuizFlagKind: {
            warp_quiz_camera();
            Vec3f at;
            camera_static_position_get(&at);
            // This kind also moves the player to the camera's position, which is available only
            // after warp_quiz_camera has applied the setup.
            player_respawn_at(&at);
            break;
        }
        default:
            if (camera_script_steps(sWarps.warp.exit) != nullptr) {
                camera_script_start(sWarps.warp.exit);
            } else if (sWarps.warp.sourceMap == 0) {
                // A record filled in by hand (a cauldron's jump) has no map to return to:
                // its actor ends it, so without its camera sequence nothing is scheduled.
                SPDLOG_WARN("[warp] camera script row {} does not exist: the arrival on map {} runs without its "
                            "camera sequence",
                            sWarps.warp.exit, sWarps.warp.targetMap);
            } else {
                // Without its camera sequence the warp still ends as the sequence would
                // have ended it, at once.
                SPDLOG_WARN("[warp] camera script row {} does not exist: the warp to map {} ends without its "
                            "camera sequence",
                            sWarps.warp.exit, sWarps.warp.targetMap);
                delay_player_control(0.0f, PLAYER_CONTROL_WARP);
            }
            delaycall_update();
            flags_global_set(191, 0);
            // Queued after delaycall_update, so that update cannot count against the cue's 0.4 s.
            delay_call(kCueDelay, run_cue);
            break;
    }
}

// Works from a copy, because the shared record is emptied before the return is carried out while
// the source map, entrance and exit are still needed. The completion flag is set first, whichever
// way the warp ends.
void warp_execute(void) {
    const PendingWarp warp = sWarps.warp;
    if (warp.completionFlag != 0) {
        flags_progress_set(warp.completionFlag, 1);
    }
    sWarps.warp = {};
    if (warp.sourceMap != map_current_id()) {
        // The record is empty during the journey back, so this flag is what keeps world_openings
        // from starting another warp before the player has arrived.
        sWarps.returning = true;
        flags_global_set(33, 1);
        // Track 35 in music slot 0 plays on without being suspended when the return leads to map
        // 28.
        const bool keepMusic = warp.sourceMap == 28 && music_slot_track_get(0) == 35;
        const bool otherLevel = map_level_of(warp.sourceMap) != map_level_of(map_current_id());
        if (!keepMusic) {
            music_map_suspend_location();
        }
        if (otherLevel) {
            gameloop_map_change_request_reset(warp.sourceMap, warp.returnEntrance, 0);
        } else {
            gameloop_map_change_request(warp.sourceMap, warp.returnEntrance, 0);
        }
        return;
    }
    // The warp stayed on its source map, so the adjustments made with 0 at the request and the
    // arrival are countered with 1 here.
    gamestate_lock_adjust(1);
    pausemenu_block_adjust(1);
    // Exits 48 and 64, the camera scripts of the first and last world openings, keep the camera
    // mode they ended with.
    if (warp.exit != 48 && warp.exit != 64) {
        camera_set_mode_dynamic();
    }
}

// Leaves queued calls alone. An arrival or cue call that still runs afterwards finds an empty
// record and starts nothing.
void warp_clear(void) {
    sWarps.warp = {};
    sWarps.returning = false;
}

// Storing a nonzero map makes a warp pending at once, with no delay and no map change of its own;
// storing 0 cancels it.
int32_t warp_target_map_swap(int32_t value) {
    return swap(sWarps.warp.targetMap, value);
}

int32_t warp_exit_swap(int32_t value) {
    return swap(sWarps.warp.exit, value);
}

int32_t warp_kind_swap(int32_t value) {
    return swap(sWarps.warp.kind, value);
}

// Works on the cue that run_cue reads, not on the kind.
int32_t warp_kind2_swap(int32_t value) {
    return swap(sWarps.warp.cue, value);
}

// Works on the step counter. Storing 0 lets the one-shot action of the current kind run again.
int32_t warp_timer_swap(int32_t value) {
    return swap(sWarps.warp.stepCounter, value);
}

int32_t warp_source_map(void) {
    return sWarps.warp.sourceMap;
}

bool warp_pending_is_current_map(void) {
    return !flags_global_get(30) && is_pending() && sWarps.warp.targetMap == map_current_id();
}

void warp_update(void) {
    const int32_t map = map_current_id();
    // Outside these two maps the guard is dropped every frame, so the portal can be used again on
    // a later visit.
    if (map != kQuizMap && map != kQuizReturnMap) {
        sWarps.portalGuard = false;
    }
    if (gameloop_mode_get() != GAME_MODE_PAUSE) {
        camera_script_ticks();
    }
    // While the player is at the target, openings, prompts and hints are all held back.
    if (is_pending() && sWarps.warp.targetMap == map) {
        arrived_update();
        return;
    }
    flood_level_update();
    world_openings();
    hub_prompts();
    hint_texts();
}

void portal_warp(int32_t map) {
    if (sWarps.portalGuard) {
        return;
    }
    // Set before the one-second wait, so further calls during the wait cannot queue a second map
    // change.
    sWarps.portalGuard = true;
    player_lock_push_or_pop(2);
    music_track_play_timed(105, 0.0f, 1.7f);
    delay_call_1(1.0f, portal_go, static_cast<uint64_t>(map));
}

bool portal_warp_active(void) {
    return sWarps.portalGuard;
}

void portal_guard_clear(void) {
    sWarps.portalGuard = false;
}
