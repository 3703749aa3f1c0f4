/*
 * Runs the game frame by frame: gameloop_update applies a filed request or advances the current
 * mode, and gameloop_draw builds and submits the picture. Both share sLoop, which holds the mode,
 * the pending map and entrance, and the transition to show. A map change is filed first, waits
 * until no transition is busy, and then runs in gameloop_enter_mode, which unloads the old map,
 * defragments and loads the new one. gameloop_mode_set does the leaving and entering work of a
 * mode. gameloop_start must come before the frame calls, and gameloop_shutdown takes down what it
 * set up.
 */
#include "core2/anim/bonepose.h"
#include "core2/state/gameloop.h"

#include "core1/audio.h"
#include "core1/defrag.h"
#include "core1/dlist.h"
#include "core1/framebuffer.h"
#include "core1/gfxbuf.h"
#include "core1/graphics_thread.h"
#include "core1/heap.h"
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/music.h"
#include "core1/screen.h"
#include "core1/sfxplayer.h"
#include "core1/stopnjubb.h"
#include "core1/vimgr.h"
#include "core1/viewport.h"
#include "core1/zbuffer.h"
#include "core2/actor/actors.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/state/gamefile.h"
#include "core2/state/gamestate.h"
#include "core2/gc/section.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/warp.h"
#include "core2/map/demo.h"
#include "core2/map/world_reset.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/level/overlay.h"
#include "core2/level/world_actors.h"
#include "core2/quiz/quiz.h"
#include "core2/util/rand.h"
#include "core2/state/savedata.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/EngineHelpers.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/Game.h"
#include "port/Patches/FramePacingPatches.h"
#include "port/Patches/FramebufferPatches.h"

// Declared ahead because gameloop_enter_mode needs it, while its own body uses helpers defined
// further down.
static void gameloop_mode_set(int32_t newMode, int32_t withTransition);

namespace {

constexpr const char* kSourceFile = "gameloop.c";
constexpr int32_t kMapLoadedLine = 323;
constexpr int32_t kWorldDrawLine = 134;
constexpr int32_t kHudDrawLine = 184;

// "VanillaBehavior" ids asked here.
constexpr int32_t kHookPropStates = 24;
constexpr int32_t kHookDialogLanguage = 51;
constexpr int32_t kHookSubmitFrame = 61;
constexpr int32_t kHookPendingMap = 100;

// While this flag is set, a map change does not save the prop states, and entering play starts
// transition preset 7.
constexpr int32_t kFlagInParade = 31;
// Good for one map change: gameloop_enter_mode reads and clears it in one step.
constexpr int32_t kFlagKeepPropStates = 33;

constexpr uint32_t kSoundPause = 0x8CBFF8C9;
constexpr uint32_t kSoundUnpause = 0x731FF8C9;
constexpr int32_t kPauseTrack = 111;
// Seconds of play needed after a map's transition starts or a pause ends before the pause menu may
// open.
constexpr float kPauseDelay = 0.6f;
constexpr int32_t kDefragPasses = 15;
constexpr int32_t kIntroUndrawnFrames = 2;

constexpr uint32_t kPortResetFb = 0x22000000;
constexpr uint32_t kPortReadFb = 0x3E000100;

struct GameLoop {
    int32_t mode;
    float gameTime;
    float pauseTimer;
    // A single slot: a later request replaces one that has not been applied yet.
    uint8_t request;
    // Map and entrance are stored as bytes, so numbers must lie in 0..255; 300 would be kept as
    // 44.
    uint8_t pendingMap;
    uint8_t pendingEntrance;
    // Not 0 when the new mode should start with a transition; gameloop_enter_mode passes it on as
    // withTransition.
    uint8_t transitionKind;
    uint8_t forceReset;
    // Besides choosing the transition, the values 5 and 6 change where DrawFrame draws it during
    // the intro.
    uint8_t transitionPreset;
    uint8_t worldResetSkip;
    // Number of coming updates that report that there is nothing to draw.
    int32_t noDrawFrames;
};

GameLoop sLoop = {};

struct FixedEntrance {
    int16_t first[3];
    int16_t parameter;
    int16_t second[3];
    int16_t angle;
};

// Entrance numbers from 128 up index the table below: 128 is row 0. With one row, 129 already has
// no entry.
constexpr int32_t kFixedEntranceBase = 128;
constexpr FixedEntrance kFixedEntrances[] = {
    { { 5530, 700, 8648 }, 200, { 5357, 930, 6481 }, 3 },
};

const FixedEntrance* FixedEntranceRow(int32_t entrance) {
    const int32_t row = entrance - kFixedEntranceBase;
    if (row < 0 || row >= static_cast<int32_t>(sizeof(kFixedEntrances) / sizeof(kFixedEntrances[0]))) {
        return nullptr;
    }
    return &kFixedEntrances[row];
}

bool ModeIsPlayOrSpecial(int32_t mode) {
    return mode >= GAME_MODE_PLAY && mode <= GAME_MODE_INTRO;
}

bool ModeIsSpecial(int32_t mode) {
    return mode >= 5 && mode <= GAME_MODE_INTRO;
}

bool ModeIsDemo(int32_t mode) {
    return mode >= GAME_MODE_DEMO && mode <= GAME_MODE_INTRO;
}

// Listeners may rewrite both values before they are stored as bytes.
void StorePendingTarget(int32_t map, int32_t entrance, uint8_t forceReset) {
    // The addresses are passed so that a listener can change them; the copies stored next may
    // therefore differ from what the caller asked for.
    PortEnhancements_VanillaBehavior(kHookPendingMap, 1, &map, &entrance);
    sLoop.pendingMap = static_cast<uint8_t>(map);
    sLoop.pendingEntrance = static_cast<uint8_t>(entrance);
    sLoop.forceReset = forceReset;
}

void MapChangeRequest(int32_t map, int32_t entrance, int32_t transition, uint8_t forceReset) {
    // The target is complete before the request is filed. If an out transition starts here,
    // gameloop_update leaves the request waiting until it is no longer busy.
    StorePendingTarget(map, entrance, forceReset);
    gameloop_transition_out_start(transition);
    sLoop.request = MODE_REQUEST_PLAY;
}

// One round over the owners handled in a full defragmentation, which runs while no map is loaded.
// gameloop_defrag_step has its own list for use during play.
void DefragPass() {
    text_overlay_relocate(5);
    model_render_relocate();
    map_prop_states_relocate();
    transition_relocate();
    font_relocate();
    quiz_relocate();
    overlay2_map11_refresh();
    sfx_sources_relocate();
    texture_ref_relocate();
    delaycall_relocate();
    music_slots_relocate();
}

// Stops the world's updates and fades the music to make room for the pause track. LeavePause
// undoes these steps, so a change here usually needs its counterpart there.
void EnterPause() {
    gsworld_update_enable(false);
    sfx_play_packed(kSoundPause);
    pad_update();
    music_all_fade_request(0, 2000, 3);
    music_slot5_set_track(kPauseTrack);
    pausemenu_open();
}

void EnterPlayTransition() {
    if (flags_global_get(kFlagInParade)) {
        transition_start_preset(7);
        return;
    }
    const int32_t level = map_current_level();
    // Arriving from the hub uses preset 1, except in levels 6, 11, 12 and 13, which get the map's
    // own transition like an arrival from elsewhere.
    if (world_entered_from_hub() && level != 6 && level != 11 && level != 12 && level != 13) {
        transition_start_preset(1);
    } else {
        transition_start_map_in();
    }
}

void gameloop_load_map(int32_t map, int32_t entrance, bool forceReset) {
    // The full leave and reset run only when the level changes or the caller forces them; between
    // two maps of one level just the cleanup runs. The comparison needs the old level, so it comes
    // before section_enter.
    if (forceReset || map_level_of(map) != map_current_level()) {
        level_leave_cleanup(1);
        world_leave_level();
        world_reset(map);
    } else {
        level_leave_cleanup(1);
    }
    section_enter(map);
    sfx_sources_expire();
    gsworld_load_map(map, entrance, false);
    // Gives the camera a defined starting view. The rotation is set before the move because the
    // 3000 units go along the view direction, and the frustum is updated last, from the final
    // values.
    viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_rotation_set_xyz(-30.0f, 30.0f, 0.0f);
    viewport_move_forward(3000.0f);
    viewport_update_frustum();
}

// Map change for a request: the fixed sequence from the old mode to newMode.
void gameloop_enter_mode(int32_t newMode) {
    const int32_t oldMode = sLoop.mode;
    // Waiting comes first, so that drawing already submitted is finished before the data of the
    // old map is unloaded.
    sched_wait_gfx_idle();
    const bool forceReset = sLoop.forceReset != 0;
    const int32_t transition = sLoop.transitionKind;
    const int32_t map = sLoop.pendingMap;
    const int32_t entrance = sLoop.pendingEntrance;

    // This passing mode clears the delayed calls of the old map and makes the world inactive
    // before its contents go away.
    gameloop_mode_set(GAME_MODE_CHANGING_MAP, 0);

    // Setting the flag to 0 returns its former value, so a request to skip saving cannot leak into
    // a later map change.
    const bool keepStatesFlag = flags_global_set_old(kFlagKeepPropStates, 0);
    const bool otherLevel = map_level_of(map) != map_level_of(map_current_id());
    // With the flag set, saving is skipped only on the way to another level; within the same level
    // the states are still saved. The hook is asked with the old mode here and with the new mode
    // before restoring.
    if (!(keepStatesFlag && otherLevel) && !flags_global_get(kFlagInParade) &&
        PortEnhancements_VanillaBehavior(kHookPropStates, 1, oldMode)) {
        map_prop_states_save(map_current_id());
    }

    // The order matters: unload first, let sound and music catch up, then defragment while the old
    // map's memory is free, and only then load.
    gsworld_unload();
    sfx_update();
    music_update();
    gameloop_defrag_full();

    // Read before loading, since the OnMapLoaded event reports the map that was left.
    const int32_t previousMap = map_current_id();
    gameloop_load_map(map, entrance, forceReset);
    if (PortEnhancements_VanillaBehavior(kHookPropStates, 1, newMode)) {
        map_prop_states_restore(map);
    }
    // The new mode is entered only after the map is loaded and its prop states are restored,
    // because this makes the world active and may start the transition.
    gameloop_mode_set(newMode, transition);
    fx_pieces_collect_existing();
    gamestate_refill_arm();

    MapLoadArgs args = { false, previousMap, map, entrance };
    EventSystemCallEvent(PortEventIds::OnMapLoaded, &args, kSourceFile, kMapLoadedLine, "gameloop.c:323");
}

// Applies a filed request; false for the values that are taken and ignored.
bool ApplyRequest(int32_t request) {
    const int32_t mode = sLoop.mode;
    switch (request) {
        // Demo playback ends before the map change, while the mode still tells that a demo was
        // running.
        case MODE_REQUEST_PLAY:
            if (ModeIsDemo(mode)) {
                demo_end_playback();
            }
            gameloop_enter_mode(GAME_MODE_PLAY);
            break;
        case MODE_REQUEST_STOP:
            game_state_request(CORE_STATE_STOPPED);
            break;
        case MODE_REQUEST_BETWEEN:
            game_state_request(CORE_STATE_BETWEEN);
            break;
        // Playback is begun before the mode is entered, so the demo is set up when its map loads.
        case MODE_REQUEST_DEMO:
        case MODE_REQUEST_BONUS_DEMO:
            GameEngine_HoldAudio();
            demo_begin_playback(sLoop.pendingMap, sLoop.pendingEntrance);
            gameloop_enter_mode(request == MODE_REQUEST_DEMO ? GAME_MODE_DEMO : GAME_MODE_BONUS_DEMO);
            break;
        case MODE_REQUEST_PARADE:
            demo_begin_playback(sLoop.pendingMap, sLoop.pendingEntrance);
            gameloop_enter_mode(GAME_MODE_PARADE);
            break;
        case MODE_REQUEST_PARADE_END:
        case MODE_REQUEST_PARADE_BACK:
            if (ModeIsDemo(mode)) {
                demo_end_playback();
            }
            // Either call comes before gameloop_enter_mode, which reads the pending target only
            // once it starts.
            if (request == MODE_REQUEST_PARADE_END) {
                parade_enter();
            } else {
                parade_return_to_save();
            }
            gameloop_enter_mode(GAME_MODE_PLAY);
            break;
        // Runs a whole map change and returns to the mode that was current. It loads the pending
        // map, which is not necessarily the one now shown.
        case MODE_REQUEST_RELOAD:
            gameloop_enter_mode(mode);
            break;
        case MODE_REQUEST_INTRO:
            demo_begin_playback(sLoop.pendingMap, sLoop.pendingEntrance);
            gameloop_enter_mode(GAME_MODE_INTRO);
            // Set after the map change. The update that applies the request is undrawn as well, so
            // three updates in a row answer false.
            sLoop.noDrawFrames = kIntroUndrawnFrames;
            break;
        default:
            return false;
    }
    return true;
}

bool PauseMayOpen() {
    // START must be on its first held frame, so holding it does not reopen the menu. The other
    // tests keep the menu shut while the player is locked, a transition runs, the level is 0 or
    // play has just begun.
    return pad_start_frames_after_boot(0) == 1 && player_in_play() && player_lock_kind_get() == 0 &&
           !transition_is_busy() && transition_is_idle() && map_current_level() != 0 &&
           sLoop.pauseTimer > kPauseDelay && pausemenu_allowed() && !player_state_is_65();
}

// Writes the mode directly instead of calling gameloop_mode_set, so it has to free the menu and
// the grabbed frame itself. The delayed calls are left queued and go on afterwards.
void LeavePause() {
    sfx_play_packed(kSoundUnpause);
    gsworld_update_enable(true);
    music_all_fade_request(-1, 2000, 3);
    music_slot5_stop();
    gsworld_draw_enable(true);
    pausemenu_free();
    framebuffer_grab_free();
    sLoop.mode = GAME_MODE_PLAY;
    gamestate_refill_arm();
    // Starts the wait again, so the next pause needs another 0.6 s of play.
    sLoop.pauseTimer = 0.0f;
}

void UpdateMode() {
    switch (sLoop.mode) {
        case GAME_MODE_PLAY:
            // Adds game time, not frames: at a step of 1/30 s the limit is reached after about 18
            // frames.
            sLoop.pauseTimer += frametime_delta();
            if (PauseMayOpen()) {
                gameloop_mode_set(GAME_MODE_PAUSE, 0);
            }
            break;
        case GAME_MODE_PAUSE:
            if (pausemenu_update() || cutscene_skip_update()) {
                LeavePause();
            }
            break;
        case GAME_MODE_BONUS_DEMO:
        case GAME_MODE_INTRO:
            framebuffer_minigame_update();
            demo_update();
            break;
        case GAME_MODE_DEMO:
        case GAME_MODE_PARADE:
            demo_update();
            break;
        default:
            break;
    }
}

// Chooses between two places in DrawFrame. When true, the transition is drawn under the grabbed
// frame, menus and HUD; otherwise it is drawn after them. Both places use this same test, so the
// transition is drawn once per frame.
bool IntroOwnTransition() {
    return sLoop.mode == GAME_MODE_INTRO && sLoop.transitionPreset != 5 && sLoop.transitionPreset != 6;
}

void DrawTransition(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (TransitionPatches_IsSpecialTransition()) {
        FramebufferPatches_OnPictureRequest(gfx);
    }
    transition_draw(gfx, mtx, vtx);
}

void DrawFrame(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const int32_t fb = vimgr_fb_index();
    dlist_begin_frame_for_buffer(gfx, fb);

    // The mirrored section covers the world and the OnWorldDraw listeners; text, menus and HUD are
    // drawn after it ends and stay unmirrored.
    MirroredWorld_BeginFrame();
    gsworld_draw(gfx, mtx, vtx);
    DrawCursorsArgs world = { false, gfx, mtx, vtx };
    EventSystemCallEvent(PortEventIds::OnWorldDraw, &world, kSourceFile, kWorldDrawLine, "gameloop.c:134");
    MirroredWorld_EndFrame();
    MirroredWorld_RestoreCull(gfx, mtx);

    text_overlay_busy_set();
    framebuffer_set_target(fb);
    text_overlay_busy_clear();
    text_overlay_draw(gfx);

    if (IntroOwnTransition()) {
        DrawTransition(gfx, mtx, vtx);
    }
    if (sLoop.mode == GAME_MODE_BONUS_DEMO || sLoop.mode == GAME_MODE_INTRO) {
        // Space is reserved before writing, and the command is left out when there is none.
        if (gfxbuf_gfx_reserve(*gfx, 1)) {
            GfxWrite((*gfx)++, kPortResetFb, 0);
        }
        framebuffer_grab_draw(gfx, mtx, vtx);
    }

    // Taken before pausemenu_draw runs, so the HUD decision further down rests on the state at the
    // start of the menu drawing.
    const bool pauseDrawn = pausemenu_is_drawing();
    if (gsworld_draw_enabled() && !pauseDrawn) {
        marker_draw_list_a(gfx, mtx, vtx);
        pausemenu_draw(gfx, mtx, vtx);
        dialog_draw(gfx, mtx, vtx);
    } else {
        pausemenu_draw(gfx, mtx, vtx);
        // Asked again on purpose: the menu has just been drawn, and the dialog may appear if the
        // menu no longer counts as drawing.
        if (!pausemenu_is_drawing()) {
            dialog_draw(gfx, mtx, vtx);
        }
    }

    if (!pauseDrawn) {
        hud_items_draw(gfx, mtx, vtx);
        DrawCursorsArgs hud = { false, gfx, mtx, vtx };
        EventSystemCallEvent(PortEventIds::OnHudDraw, &hud, kSourceFile, kHudDrawLine, "gameloop.c:184");
        font_print_draw(gfx, mtx, vtx);
    }

    if (!IntroOwnTransition()) {
        DrawTransition(gfx, mtx, vtx);
    }

    // Comes after all other drawing, so the captured picture includes the transition. The capture
    // takes two commands: the first carries the address of the pixels, the second packs 216 into
    // the upper and 292 into the lower half of a word.
    if (FramebufferPatches_ConsumeCaptureFrame() && gfxbuf_gfx_reserve(*gfx, 2)) {
        GfxWrite((*gfx)++, kPortReadFb, reinterpret_cast<uintptr_t>(framebuffer_pixels(fb)));
        GfxWrite((*gfx)++, 0, (uint64_t(216) << 16) | 292);
    }
    dlist_end(gfx);
}

} // namespace

// Mode switch: the leave actions of the old mode, the grabbed frame, the enter actions
// of the new one.
static void gameloop_mode_set(int32_t newMode, int32_t withTransition) {
    const int32_t oldMode = sLoop.mode;
    const bool oldPlayOrSpecial = oldMode == GAME_MODE_PLAY || ModeIsSpecial(oldMode);
    // Pausing and unpausing keep the delayed calls, as play resumes where it stopped. Play to a
    // map change clears them through the map-change variant, and pause to a mode other than play
    // clears them too. Coming out of a map change clears nothing, so calls queued during loading
    // survive.
    if ((oldPlayOrSpecial && newMode != GAME_MODE_PAUSE) || (oldMode == GAME_MODE_PAUSE && newMode != GAME_MODE_PLAY)) {
        if (newMode == GAME_MODE_CHANGING_MAP) {
            delaycall_clear_for_map_change();
        } else {
            delaycall_clear();
        }
    }
    if (oldMode == GAME_MODE_PAUSE && newMode != GAME_MODE_PAUSE) {
        pausemenu_free();
    }
    // The grab buffer exists just for these two modes, and a switch to another mode releases it.
    if (newMode == GAME_MODE_BONUS_DEMO || newMode == GAME_MODE_INTRO) {
        framebuffer_grab_alloc();
    } else {
        framebuffer_grab_free();
    }
    // Stored before the enter actions, so code they call that asks for the mode sees the new one.
    sLoop.mode = newMode;

    if (newMode == GAME_MODE_CHANGING_MAP) {
        gsworld_set_state(WORLD_STATE_INACTIVE);
    } else if (newMode == GAME_MODE_PLAY || ModeIsSpecial(newMode)) {
        // Pausing never made the world inactive, so a return from pause does not activate it
        // again.
        if (oldMode != GAME_MODE_PAUSE) {
            gsworld_set_state(WORLD_STATE_ACTIVE);
        }
        // Without a transition the pause timer is left as it is, and the refill is not armed here.
        if (withTransition != 0) {
            if (newMode == GAME_MODE_PLAY) {
                EnterPlayTransition();
            } else {
                transition_start_preset(demo_transition_kind(sLoop.pendingMap, sLoop.pendingEntrance));
            }
            gamestate_refill_arm();
            sLoop.pauseTimer = 0.0f;
        }
    } else if (newMode == GAME_MODE_PAUSE) {
        EnterPause();
    }
}

void gameloop_start(int32_t firstMap) {
    sLoop.request = 0;
    sLoop.pendingMap = 0;
    sLoop.pendingEntrance = 0;
    sLoop.transitionKind = 0;
    sLoop.forceReset = 0;
    sLoop.transitionPreset = 0;
    sLoop.worldResetSkip = 0;

    savedata_layout_init();
    secretitem_load();
    sfx_slots_reset();
    music_init();
    music_map_state_reset();
    delaycall_init();
    sfx_sources_init();

    if (PortEnhancements_VanillaBehavior(kHookDialogLanguage, 1)) {
        dialog_language_reset();
    }
    // The mode is set further down, so this test sees the value left from before the start, which
    // is 0 on the first run.
    if (!gameloop_mode_is_special()) {
        font_init();
    }
    text_overlay_alloc();
    defrag_thread_start();
    model_render_init();
    zbuffer_enable(true);
    anim_pose_cache_reset();
    viewport_init();
    viewport_near_far_set(1.0f, 10000.0f);
    rand_seed_reset();
    screen_reset_rect();
    vimgr_signal_swap();
    frametime_reset();

    gamestate_new_game_reset();

    // Starting from this mode lets the gameloop_mode_set call at the end activate the world and
    // run the entry transition as after a normal map change.
    sLoop.mode = GAME_MODE_CHANGING_MAP;
    sLoop.gameTime = 0.0f;
    frametime_set_step(0.0f);
    // A count of 0 is raised to 1, so the step becomes 1/60 s and replaces the 0.01 s set just
    // before.
    frametime_set_retraces(0);

    world_reset(firstMap);
    section_enter(firstMap);

    gameloop_defrag_full();

    // world_reset has already run for the first map, so no forced reset is asked for.
    gameloop_load_map(firstMap, 0, false);
    gameloop_mode_set(GAME_MODE_PLAY, 1);
}

void gameloop_shutdown(void) {
    // Goes first, so that the delayed calls are cleared and the world is inactive before their
    // memory is freed.
    gameloop_mode_set(GAME_MODE_CHANGING_MAP, 0);
    // The defragmentation thread has to stop before the frees below, or it could work on blocks
    // that are going away.
    defrag_thread_stop();
    text_overlay_free();
    font_free_all();
    delaycall_free();
    model_render_free();
    gsworld_unload();
    sfx_update();
    music_update();
    sfx_sources_free();
    level_leave_cleanup(0);
    world_leave_level();
    map_reset_transient_state();
    anim_pose_cache_free_all();
    music_free_all();
    audio_stop_all();
}

bool gameloop_update(void) {
    rand_mix_frame();
    if (!transition_is_busy()) {
        const int32_t request = sLoop.request;
        // The slot is emptied before the request is applied, so one filed while it is being
        // applied is kept for the next update. A value that ApplyRequest does not know is dropped
        // here.
        sLoop.request = MODE_REQUEST_NONE;
        if (ApplyRequest(request)) {
            // The frame that changes mode or map is finished here, without updating the world;
            // false tells the caller not to draw it.
            return false;
        }
    }

    gsworld_update();
    player_music_timer_check();
    sfx_update();
    music_update();

    UpdateMode();

    // Delayed calls and sound sources stand still during a pause or a map change. The mode is read
    // after UpdateMode, so a pause opened in this update already holds them back.
    if (ModeIsPlayOrSpecial(sLoop.mode) && sLoop.mode != GAME_MODE_PAUSE) {
        delaycall_update();
        sfx_sources_update();
    }
    transition_update();
    if (!gameloop_mode_is_special()) {
        font_map_texture_tick();
    }
    if (sLoop.noDrawFrames > 0) {
        sLoop.noDrawFrames--;
        return false;
    }
    return true;
}

void gameloop_draw(int32_t flag) {
    Gfx* gfx;
    Mtx* mtx;
    Vtx* vtx;
    gfxbuf_swap(&gfx, &mtx, &vtx);
    // The start pointers are kept because drawing advances the others; the difference gives the
    // command count, and the pair bounds the submitted list.
    Gfx* const gfxStart = gfx;
    Mtx* const mtxStart = mtx;
    Vtx* const vtxStart = vtx;

    DrawFrame(&gfx, &mtx, &vtx);

    const int32_t commands = static_cast<int32_t>(gfx - gfxStart);
    // On a false answer the finished list is dropped: no overflow check, no buffer swap and no
    // submission take place.
    if (!PortEnhancements_VanillaBehavior(kHookSubmitFrame, 1, commands)) {
        return;
    }
    // Checked after all drawing but before submission, when the final ends of the three buffers
    // are known.
    gfxbuf_check_overflow(gfxStart, gfx, mtxStart, mtx, vtxStart, vtx);
    Game_MarkFrameDrawn();
    vimgr_swap_buffers_wait();
    sched_submit_gfx_task_swap(gfxStart, gfx);
}

float gameloop_timing_update(void) {
    // The first update after a start uses the default step of 0.01 s. That makes gameTime greater
    // than 0, so later updates take the other branch.
    if (sLoop.gameTime == 0.0f) {
        frametime_set_step(0.0f);
    } else {
        FramePacingPatches_UpdateCutsceneSync();
        const int32_t minimum = vimgr_min_retraces_get();
        frametime_measure();
        // At least 2 retraces count, which gives 1/30 s per frame; a minimum of 3 gives 0.05 s.
        frametime_set_retraces(minimum < 2 ? 2 : minimum);
    }
    const float step = frametime_delta();
    sLoop.gameTime += step;
    return step;
}

void gameloop_defrag_full(void) {
    texture_ref_list_clear();
    // Repeated because blocks moved in one pass can open space that a later pass uses.
    for (int32_t pass = 0; pass < kDefragPasses; pass++) {
        DefragPass();
    }
}

bool gameloop_defrag_step(void) {
    // Cleared at the start, so the answer tells whether this step itself led to a request for more
    // work.
    heap_defrag_request_clear();
    // In level 0 the step moves nothing.
    if (map_current_level() != 0) {
        splinepaths_relocate();
        particle_pool_relocate();
        camera_setups_relocate();
        model_render_relocate();
        player_relocate_step();
        particle_emitters_relocate();
        mapmodel_node_table_relocate();
        cubegrid_defrag_step();
        actor_array_defrag_step();
        spawnqueue_relocate();
        trail_sets_relocate();
        font_relocate();
        dialog_relocate();
        if (sLoop.mode == GAME_MODE_PAUSE) {
            pausemenu_relocate();
        }
        overlay_data_relocate();
    }
    return heap_defrag_requested();
}

int32_t gameloop_mode_get(void) {
    return sLoop.mode;
}

bool gameloop_mode_is_special(void) {
    return ModeIsSpecial(sLoop.mode);
}

float gameloop_time_get(void) {
    return sLoop.gameTime;
}

void gameloop_request_set(int32_t request) {
    sLoop.request = static_cast<uint8_t>(request);
}

void gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition) {
    MapChangeRequest(map, entrance, transition, 0);
}

void gameloop_map_change_request_reset(int32_t map, int32_t entrance, int32_t transition) {
    MapChangeRequest(map, entrance, transition, 1);
}

// Starts no transition and ignores its last argument; the transition kind stored earlier stays in
// force for the entry to the new map.
void gameloop_map_change_request_keep(int32_t map, int32_t entrance, int32_t) {
    StorePendingTarget(map, entrance, 0);
    sLoop.request = MODE_REQUEST_PLAY;
}

// Sets the target without filing a request, so gameloop_request_set has to follow for anything to
// happen. The answer is the entrance as stored, which a listener may have replaced.
int32_t gameloop_map_target_set(int32_t map, int32_t entrance) {
    StorePendingTarget(map, entrance, 0);
    return sLoop.pendingEntrance;
}

int32_t gameloop_map_target_set_reset(int32_t map, int32_t entrance) {
    StorePendingTarget(map, entrance, 1);
    return sLoop.pendingEntrance;
}

void gameloop_transition_request(int32_t kind, int32_t preset) {
    sLoop.transitionKind = static_cast<uint8_t>(kind);
    sLoop.transitionPreset = static_cast<uint8_t>(preset);
    // Kind 0 is recorded but starts nothing. If a transition is already busy it runs on, and the
    // new values matter only for what is read later.
    if (kind != 0 && !transition_is_busy()) {
        transition_start_preset(preset);
    }
}

void gameloop_transition_out_start(int32_t kind) {
    sLoop.transitionKind = static_cast<uint8_t>(kind);
    // The map's own out transition uses no preset, so one left from an earlier request is cleared.
    sLoop.transitionPreset = 0;
    if (kind != 0 && !transition_is_busy()) {
        transition_start_map_out();
    }
}

int32_t gameloop_pending_map_get(void) {
    return sLoop.pendingMap;
}

// The loop keeps this mark but does not act on it; it lasts until it is cleared or the game loop
// is started again.
void gameloop_world_reset_skip_set(void) {
    sLoop.worldResetSkip = 1;
}

bool gameloop_world_reset_skip_get(void) {
    return sLoop.worldResetSkip != 0;
}

void gameloop_world_reset_skip_clear(void) {
    sLoop.worldResetSkip = 0;
}

// Answers 0 for an actor without an item here. The numbers follow no common offset: 41 gives 25,
// but 42 gives 24.
int32_t gameloop_actor_item_index(int32_t actorId) {
    switch (actorId) {
        case 41: return 25;
        case 42: return 24;
        case 493: return 32;
        case 495: return 31;
        case 497: return 33;
        case 674: return 34;
        case 681: return 35;
        default: return 0;
    }
}

// The expression may use the name row, which the macro declares, and it is evaluated only when the
// entrance has an entry; otherwise the getter answers 0.
#define FIXED_ENTRANCE_GETTER(name, expression)                                                                       \
    int32_t name(int32_t entrance) {                                                                                  \
        const FixedEntrance* row = FixedEntranceRow(entrance);                                                        \
        return row != nullptr ? (expression) : 0;                                                                     \
    }

// For entrance 128 the four parameters are 5530, 700, 8648 and 200, the position is (5357, 930,
// 6481) and the yaw is 3. Since 0 is also the answer for an unknown entrance, it does not prove
// that a row exists.
FIXED_ENTRANCE_GETTER(map_entrance_param0_get, row->first[0])
FIXED_ENTRANCE_GETTER(map_entrance_param1_get, row->first[1])
FIXED_ENTRANCE_GETTER(map_entrance_param2_get, row->first[2])
FIXED_ENTRANCE_GETTER(map_entrance_param3_get, row->parameter)
FIXED_ENTRANCE_GETTER(map_entrance_x_get, row->second[0])
FIXED_ENTRANCE_GETTER(map_entrance_y_get, row->second[1])
FIXED_ENTRANCE_GETTER(map_entrance_z_get, row->second[2])
FIXED_ENTRANCE_GETTER(map_entrance_yaw_get, row->angle)
