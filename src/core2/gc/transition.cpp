// Screen transitions: fades to and from black or white, hold screens and model
// transitions over a captured picture. One runs at a time; when it ends its follow-up
// kind starts. Game thread; the transition owns its model and animation controller.
#include "core2/gc/transition.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/pendingwarp.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/OS/OSVI.h"
#include "port/Patches/FramebufferPatches.h"
#include "yarro/Gfx.h"

#include <array>
#include <cmath>
#include <iterator>

// Runs one screen transition at a time from the single sTransition state. A start function picks a
// record by map or preset, and transition_start frees the old model and animation, loads the new
// ones and resets the clock. Each transition_update advances the time, and for animated records
// the staged picture capture as well, until finish starts the record's follow-up kind without a
// record. Such a kind has no clock, so a hold screen stays until something else is started, while
// kind none turns the world back on. transition_draw turns the elapsed share into a model size or
// a fade opacity.
#define TRANSITION_SOURCE "src/core2/gc/transition"

namespace {

constexpr int32_t kHoldModel = 2002;
constexpr int32_t kWhiteHoldModel = 2003;
constexpr int32_t kPuzzleModel = 1127;
constexpr int32_t kCloseTrack = 78;
constexpr int32_t kOpenTrack = 79;
constexpr int32_t kLongOpenRecord = 10;
constexpr int32_t kLongOpenSound = 235;
constexpr int32_t kTrackFadeStep = 1000;
constexpr float kCameraNear = 63.6026f;
constexpr float kCameraFar = 500.0f;
constexpr float kFarClip = 300.0f;

// Behaviour ids of "VanillaBehavior" asked here.
constexpr int32_t kHookEntryTransition = 101;
constexpr int32_t kHookExitTransition = 102;

// Texture filter and RGB dither fields of the other-mode word.
constexpr uint32_t kTextFilterShift = 12;
constexpr uint32_t kTextFilterBilinear = 2u << kTextFilterShift;
constexpr uint32_t kRgbDitherShift = 6;
constexpr uint32_t kRgbDitherOff = 3u << kRgbDitherShift;

constexpr TransitionRecord kGameRecords[] = {
    { 1, 2, 0, 0, 0.1f, 0, 0, 0.0f },
    { 2, 3, 1, 0, 0.1f, 0, 0, 0.0f },
    { 3, 4, 0, 0, 0.5f, 1999, 0, 25.0f },
    { 4, 5, 1, 0, 0.5f, 1999, 0, 25.0f },
    { 5, 4, 0, 0, 2.5f, 2000, 0, 3.5f },
    { 6, 5, 1, 0, 0.9f, 2000, 0, 3.5f },
    { 7, 0, 0, 0, 0.0f, 0, 0, 0.0f },
    { 8, 7, 0, 0, 1.1f, 0, 0, 0.0f },
    { 9, 8, 6, 0, 0.7f, 0, 0, 0.0f },
    { 10, 5, 1, 0, 3.5f, 2004, 0, 3.7f },
    { 11, 4, 0, 0, 0.3f, 1999, 0, 25.0f },
    { 12, 5, 1, 0, 0.3f, 1999, 0, 25.0f },
    { 13, 2, 0, 0, 0.6f, 0, 0, 0.0f },
    { 14, 4, 0, 0, 1.0f, 1999, 0, 25.0f },
    { 15, 5, 1, 0, 1.0f, 1999, 0, 25.0f },
    { 16, 4, 0, 0, 2.5f, 1127, 501, 0.2696460f },
    { 17, 5, 1, 0, 2.0f, 1127, 501, 0.2696460f },
    { 18, 4, 0, 0, 1.2f, 1999, 0, 25.0f },
    { 19, 5, 1, 0, 1.2f, 1999, 0, 25.0f },
    { 20, 5, 1, 0, 2.2f, 1999, 0, 25.0f },
    { 21, 4, 0, 0, 2.2f, 1999, 0, 25.0f },
};

// The records in use: the game's, unless a romhack rewrote some.
auto sRecords = std::to_array(kGameRecords);

// Indexed by preset number, 0 to 11, and not by id. The ids still matter, because sound and size
// are chosen by them, but the values can differ from the game's records: preset 6 has id 8 with
// 0.7 seconds, where record 8 has 1.1. Changes to sRecords do not reach these rows.
constexpr TransitionRecord kPresets[] = {
    { 10, 5, 1, 0, 3.5f, 2004, 0, 3.7f },       { 16, 4, 0, 0, 2.5f, 1127, 501, 0.2696460f },
    { 17, 5, 1, 0, 2.0f, 1127, 501, 0.2696460f }, { 6, 5, 1, 0, 0.9f, 2000, 0, 3.5f },
    { 5, 4, 0, 0, 2.5f, 2000, 0, 3.5f },        { 9, 8, 6, 0, 0.7f, 0, 0, 0.0f },
    { 8, 7, 0, 0, 0.7f, 0, 0, 0.0f },           { 14, 4, 0, 0, 1.0f, 1999, 0, 25.0f },
    { 15, 5, 1, 0, 1.0f, 1999, 0, 25.0f },      { 7, 0, 0, 0, 0.0f, 0, 0, 0.0f },
    { 8, 7, 0, 0, 1.1f, 0, 0, 0.0f },           { 9, 8, 6, 0, 1.5f, 0, 0, 0.0f },
};

// Entry and exit are record ids looked up in sRecords: map 32 enters with record 18 and leaves
// with record 19.
struct MapTransitions {
    uint8_t map;
    uint8_t entry;
    uint8_t exit;
};

// The row with map 0 ends the table and serves every map it does not list.
constexpr MapTransitions kMapTransitions[] = {
    { 32, 18, 19 },  { 31, 21, 9 },   { 30, 8, 19 },   { 125, 11, 12 }, { 126, 11, 12 }, { 133, 18, 12 },
    { 134, 11, 12 }, { 135, 18, 19 }, { 136, 18, 19 }, { 148, 18, 19 }, { 149, 18, 19 }, { 152, 18, 10 },
    { 153, 18, 10 }, { 123, 11, 12 }, { 129, 11, 12 }, { 130, 18, 10 }, { 131, 18, 19 }, { 132, 18, 12 },
    { 124, 11, 12 }, { 137, 11, 10 }, { 138, 1, 2 },   { 150, 18, 19 }, { 151, 8, 20 },  { 0, 5, 6 },
};

struct TransitionState {
    // Borrowed, not copied, so it must outlive the transition. Null means the kind runs without a
    // clock and transition_update leaves it alone.
    const TransitionRecord* record;
    uint8_t kind;
    void* model;
    AnimController* anim;
    float elapsed;
    // Carried from one model transition to the next: transition_start does not reset it, so each
    // turn goes on from the angle where the last one ended.
    float baseRotation;
    // Counts draws since the start, which transition_is_busy uses to tell whether a hold screen
    // has been shown.
    int32_t framesDrawn;
    // Counts updates since the start and selects the capture stage in animated_step.
    int32_t steps;
};

TransitionState sTransition;

const MapTransitions& map_row(int32_t map) {
    for (const MapTransitions& row : kMapTransitions) {
        // The row with map 0 matches everything, so it has to stay last: a row placed after it
        // would never be found.
        if (row.map == map || row.map == 0) {
            return row;
        }
    }
    return kMapTransitions[std::size(kMapTransitions) - 1];
}

// An id a listener gave that the list does not hold falls back to the table's own.
const TransitionRecord* record_by_id(int32_t id, int32_t fallback) {
    if (TransitionRecord* record = transition_record_find(id)) {
        return record;
    }
    // Recurses at most once, because the second call has id equal to fallback and gives null if
    // that is missing too. For map 32, an unknown id 99 leads to record 18.
    return id == fallback ? nullptr : record_by_id(fallback, fallback);
}

void release_model_and_anim() {
    if (sTransition.model != nullptr) {
        asset_release(sTransition.model);
        sTransition.model = nullptr;
    }
    if (sTransition.anim != nullptr) {
        anim_controller_free(sTransition.anim);
        sTransition.anim = nullptr;
    }
}

void world_back_on() {
    gsworld_draw_enable(true);
    gsworld_update_enable(true);
    // The player is unhidden only when in play; the world's drawing and updating are switched on
    // regardless.
    if (player_in_play()) {
        player_hidden_set(false);
    }
}

void play_track_and_release(int32_t track) {
    music_track_play_default(track);
    music_track_fade_to(track, 0, kTrackFadeStep);
    music_track_release(track);
}

void start_sounds(int32_t kind, const TransitionRecord* record) {
    // A nonzero result mutes the transition: neither the tracks nor the long opening's sound is
    // played.
    if (warp_target_map_swap(-1) != 0) {
        return;
    }
    if (kind == TRANSITION_MODEL_CLOSE) {
        play_track_and_release(kCloseTrack);
    } else if (kind == TRANSITION_MODEL_OPEN) {
        // Record 10 replaces the opening track with a single sound effect. The null test is needed
        // because a kind can be started without a record.
        if (record != nullptr && record->id == kLongOpenRecord) {
            sfx_play_id_loud_no_water(kLongOpenSound);
        } else {
            play_track_and_release(kOpenTrack);
        }
    }
}

void start_animation(int32_t kind, const TransitionRecord* record) {
    AnimController* anim = anim_controller_new();
    sTransition.anim = anim;
    anim_controller_reset(anim);
    anim_controller_anim_id_set(anim, record->animation);
    anim_controller_duration_set(anim, record->duration);
    anim_controller_mode_set(anim, 1);
    // Opening hides the player and stops world updates at once. Closing blanks the screen,
    // requests a capture and starts the animation at phase 0.25; it leaves hiding the player and
    // stopping the world to step 1 of animated_step.
    if (kind == TRANSITION_MODEL_OPEN) {
        anim_controller_direction_set(anim, 0);
        player_hidden_set(true);
        gsworld_update_enable(false);
    } else {
        OSCall_SetBlackScreen(true);
        FramebufferPatches_RequestCapture();
        anim_controller_phase_set(anim, 0.25f);
    }
    anim_controller_start(anim);
}

void start_capture_into_model() {
    gsworld_draw_enable(false);
    FramebufferPatches_StartPictureCapture(sTransition.model);
    framebuffer_transition_build(sTransition.model);
}

// The picture capture of an animated transition, one stage per update step.
void animated_step() {
    const int32_t step = sTransition.steps;
    // Closing needs the world drawn for the capture before it is switched off: step 1 requests the
    // capture and freezes the world, step 2 stops its drawing and blocks further captures, step 3
    // builds the picture into the model, and step 4 lifts the black screen and the block. Step 0
    // does nothing.
    if (sTransition.kind == TRANSITION_MODEL_CLOSE) {
        switch (step) {
            case 1:
                FramebufferPatches_RequestCapture();
                player_hidden_set(true);
                gsworld_update_enable(false);
                return;
            case 2:
                gsworld_draw_enable(false);
                FramebufferPatches_SetCaptureBlocked(true);
                return;
            case 3:
                FramebufferPatches_StartPictureCapture(sTransition.model);
                framebuffer_transition_build(sTransition.model);
                return;
            case 4:
                OSCall_SetBlackScreen(false);
                FramebufferPatches_SetCaptureBlocked(false);
                return;
            default:
                break;
        }
        // Time starts only after the capture stages, so they do not use up the record's duration.
        if (step >= 5) {
            sTransition.elapsed += frametime_delta();
        }
        return;
    }
    // Opening needs fewer stages, as the world was already frozen by start_animation: step 1
    // requests the capture, step 2 builds it into the model and time runs from step 3.
    if (step == 1) {
        FramebufferPatches_RequestCapture();
    } else if (step == 2) {
        start_capture_into_model();
    } else if (step >= 3) {
        sTransition.elapsed += frametime_delta();
    }
}

void finish() {
    // The record and the animated flag are taken first, because transition_start clears both the
    // record and the controller they come from.
    const TransitionRecord* record = sTransition.record;
    const bool animated = sTransition.anim != nullptr;
    sTransition.elapsed = record->duration;
    if (sTransition.kind == TRANSITION_MODEL_CLOSE || sTransition.kind == TRANSITION_MODEL_OPEN) {
        // Keeps the quarter turn that model_size drew, wrapped to one circle: 0, -90, -180, -270
        // and then back to zero.
        sTransition.baseRotation = std::fmod(sTransition.baseRotation - 90.0f, 360.0f);
    }
    transition_start(record->next, nullptr);
    if (record->next == TRANSITION_MODEL_CLOSE) {
        framebuffer_wait();
    }
    if (animated) {
        gsworld_update();
    }
}

// The share e runs from 0 to 1. Record 18 at 0.6 of its 1.2 seconds has e 0.5, so closing draws
// size 0.5 * 25 + 0.1 = 12.6, turned by 45 degrees. The added 0.1 keeps the size above zero at the
// small end. Records 16 and 17 keep a constant size and no turn, as their animation does the
// moving.
float model_size(const TransitionRecord* record, float e, Vec3f* rotation) {
    if (sTransition.kind == TRANSITION_MODEL_CLOSE) {
        if (record->id == 16) {
            return record->size;
        }
        rotation->z = sTransition.baseRotation - 90.0f * e;
        return e * record->size + 0.1f;
    }
    if (record->id == kLongOpenRecord) {
        // Shrinks quickly at first and slowly at the end: halfway through, 1 - sin(45 degrees) is
        // about 0.29, giving roughly 1.18 where a straight line would give 1.95.
        return (1.0f - std::sin(e * static_cast<float>(M_PI) / 2.0f)) * record->size + 0.1f;
    }
    if (record->id == 17) {
        return record->size;
    }
    rotation->z = sTransition.baseRotation - 90.0f * e;
    return (1.0f - e) * record->size + 0.1f;
}

void draw_model(Gfx** gfx, Mtx** mtx, float scale) {
    const TransitionRecord* record = sTransition.record;
    const int32_t kind = sTransition.kind;
    if (kind == TRANSITION_HOLD || kind == TRANSITION_WHITE_HOLD) {
        model_draw(gfx, mtx, nullptr, nullptr, scale, nullptr, sTransition.model);
        return;
    }
    if (record == nullptr || sTransition.model == nullptr) {
        return;
    }
    // The picture is built into the model at step 2 and the counter then moves to 3, so until that
    // point there is nothing of this transition to show.
    if (kind == TRANSITION_MODEL_OPEN && record->id == 17 && sTransition.steps < 3) {
        return;
    }
    // A zero duration counts as finished, which avoids dividing by zero.
    const float e = record->duration > 0.0f ? sTransition.elapsed / record->duration : 1.0f;
    Vec3f rotation = { 0.0f, 0.0f, 0.0f };
    const float size = model_size(record, e, &rotation);
    model_draw(gfx, mtx, nullptr, &rotation, size * scale, nullptr, sTransition.model);
}

void draw_fade(Gfx** gfx, int32_t kind, float e) {
    float opacity = 0.0f;
    switch (kind) {
        case TRANSITION_FADE_IN:
            opacity = 1.0f - e;
            break;
        case TRANSITION_WHITE_IN:
            // Stays fully white for the first half and clears over the second: e 0.75 gives
            // opacity 0.5, which rounds to alpha 128. A 1.1 second record therefore begins to
            // clear after 0.55 seconds.
            opacity = e <= 0.5f ? 1.0f : 1.0f - 2.0f * (e - 0.5f);
            break;
        default:
            opacity = e;
            break;
    }
    const int32_t level = kind == TRANSITION_WHITE_IN || kind == TRANSITION_WHITE_OUT ? 255 : 0;
    screenfade_color_set(level, level, level);
    screenfade_alpha_set(static_cast<int32_t>(opacity * 255.0f + 0.5f));
    screenfade_draw(gfx);
}

void set_filter(Gfx** gfx, uint32_t filter) {
    GfxSetOtherModeH((*gfx)++, kTextFilterShift, 2, filter);
}

} // namespace

TransitionRecord* transition_record_find(int32_t id) {
    for (TransitionRecord& record : sRecords) {
        if (record.id == id) {
            return &record;
        }
    }
    return nullptr;
}

void transition_records_restore(void) {
    sRecords = std::to_array(kGameRecords);
}

void transition_start(int32_t kind, const TransitionRecord* record) {
    // Must come before the new model and controller are stored, since those assignments overwrite
    // the only pointers to the old ones.
    release_model_and_anim();
    sTransition.framesDrawn = 0;
    sTransition.record = record;
    sTransition.kind = static_cast<uint8_t>(kind);
    sTransition.elapsed = 0.0f;
    if (kind == TRANSITION_HOLD) {
        sTransition.model = asset_fetch_model(kHoldModel);
    } else if (kind == TRANSITION_WHITE_HOLD) {
        sTransition.model = asset_fetch_model(kWhiteHoldModel);
    } else if (record != nullptr && record->model != 0) {
        sTransition.model = asset_fetch_model(record->model);
    }
    if (record != nullptr && record->animation != 0) {
        start_animation(kind, record);
    }
    start_sounds(kind, record);
    if (kind == TRANSITION_NONE) {
        world_back_on();
    }
    sTransition.steps = 0;
}

void transition_start_map_in(void) {
    const int32_t map = map_current_id();
    int32_t id = map_row(map).entry;
    // A listener may replace the id through the pointer; record_by_id then returns to the table's
    // own choice if the new id is unknown.
    PortEnhancements_VanillaBehavior(kHookEntryTransition, 1, map, &id);
    const TransitionRecord* record = record_by_id(id, map_row(map).entry);
    if (record != nullptr) {
        transition_start(record->kind, record);
    }
}

void transition_start_map_out(void) {
    const int32_t map = map_current_id();
    int32_t id = map_row(map).exit;
    PortEnhancements_VanillaBehavior(kHookExitTransition, 1, map, gameloop_pending_map_get(), &id);
    const TransitionRecord* record = record_by_id(id, map_row(map).exit);
    // Waits for the framebuffer before the exit transition begins, even when no record was found.
    framebuffer_wait();
    if (record != nullptr) {
        transition_start(record->kind, record);
    }
}

void transition_start_preset(int32_t preset) {
    if (preset < 0 || preset >= static_cast<int32_t>(std::size(kPresets))) {
        return;
    }
    transition_start(kPresets[preset].kind, &kPresets[preset]);
}

void transition_update(void) {
    const TransitionRecord* record = sTransition.record;
    // Holds and kind none run without a record, so they do not time out here.
    if (record == nullptr) {
        return;
    }
    if (sTransition.anim != nullptr) {
        anim_controller_update(sTransition.anim);
        animated_step();
    } else {
        sTransition.elapsed += frametime_delta();
    }
    // The comparison is strict, so a transition that has exactly reached its duration gets one
    // more update. An animated one also ends as soon as its controller stops, whichever comes
    // first.
    if (sTransition.elapsed > record->duration ||
        (sTransition.anim != nullptr && anim_controller_stopped(sTransition.anim))) {
        finish();
    }
    sTransition.steps++;
    // Tested again because finish may have cleared the record; the update that ends the puzzle
    // transition therefore sends no event. The step reported is already advanced, so the first
    // update reports 1.
    if (sTransition.record != nullptr && sTransition.record->model == kPuzzleModel) {
        TransitionStateUpdateArgs event = { false, kPuzzleModel, sTransition.record->id, sTransition.steps };
        EventSystemCallEvent(PortEventIds::OnTransitionStateUpdate, &event, TRANSITION_SOURCE, 529,
                             TRANSITION_SOURCE ":529");
    }
}

void transition_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    (void)vtx;
    // Counted before the early return, so draws are counted for every kind, none included.
    sTransition.framesDrawn++;
    const int32_t kind = sTransition.kind;
    if (kind == TRANSITION_NONE) {
        return;
    }
    FrameInterpolation_RecordOpenChild("transition", 0);
    viewport_backup();
    viewport_near_far_set(kCameraNear, kCameraFar);
    viewport_position_set_xyz(0.0f, 0.0f, sTransition.anim != nullptr ? 350.0f : 300.0f);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    viewport_setup(gfx, mtx);
    if (sTransition.anim != nullptr) {
        // An animated transition is drawn with point sampling and without RGB dither; the bilinear
        // filter is put back after the model.
        set_filter(gfx, 0);
        GfxSetOtherModeH((*gfx)++, kRgbDitherShift, 2, kRgbDitherOff);
        anim_controller_pose_update(sTransition.anim, nullptr);
        model_draw_mode_set(1);
    }
    float scale = 1.0f;
    // Listeners receive a pointer to the local scale, so the event has to be sent before
    // draw_model uses it. Without a change the scale stays 1, and fades ignore it.
    TransitionModelScaleArgs event = { false, gfx, mtx, sTransition.record != nullptr ? sTransition.record->id : 0,
                                       &scale };
    EventSystemCallEvent(PortEventIds::OnTransitionModelScale, &event, TRANSITION_SOURCE, 294,
                         TRANSITION_SOURCE ":294");
    const TransitionRecord* record = sTransition.record;
    const float e = record != nullptr && record->duration > 0.0f ? sTransition.elapsed / record->duration : 1.0f;
    switch (kind) {
        case TRANSITION_HOLD:
        case TRANSITION_WHITE_HOLD:
        case TRANSITION_MODEL_CLOSE:
        case TRANSITION_MODEL_OPEN:
            draw_model(gfx, mtx, scale);
            break;
        default:
            draw_fade(gfx, kind, e);
            break;
    }
    if (sTransition.anim != nullptr) {
        set_filter(gfx, kTextFilterBilinear);
    }
    viewport_restore();
    viewport_update_frustum();
    viewport_setup(gfx, mtx);
    FrameInterpolation_RecordCloseChild();
}

bool transition_is_busy(void) {
    // Kinds that cover the screen are busy for their whole run, and a hold is busy until it has
    // been drawn twice. Record 2 thus reports busy through its 0.1 second fade and the first two
    // draws of the hold. Kinds that reveal the scene are never busy, though transition_is_active
    // still reports them.
    switch (sTransition.kind) {
        case TRANSITION_FADE_OUT:
        case TRANSITION_MODEL_OPEN:
        case TRANSITION_WHITE_OUT:
            return true;
        case TRANSITION_HOLD:
        case TRANSITION_WHITE_HOLD:
            return sTransition.framesDrawn < 2;
        default:
            return false;
    }
}

bool transition_is_active(void) {
    return sTransition.kind != TRANSITION_NONE;
}

bool transition_is_idle(void) {
    return sTransition.kind == TRANSITION_NONE;
}

float transition_far_clip(void) {
    return kFarClip;
}

void transition_init(void) {
    if (sTransition.anim != nullptr) {
        anim_controller_free(sTransition.anim);
    }
    // Resets everything, baseRotation included, so the next model transition turns from angle 0.
    // The controller is freed first because this drops its pointer.
    sTransition = {};
    world_back_on();
}

void transition_relocate(void) {
    // The game heap's relocation is the identity: the model pointer stays valid.
}
