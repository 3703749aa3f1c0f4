/*
 * Holds the current map, entrance and world state, and runs a map's whole life: load, per-frame
 * update and draw, and unload. gsworld_load_map resets the subsystems, reads the map's setup
 * stream and then starts actors, player and camera; gsworld_unload takes them down again. The
 * unload looks up the music track by the stored map id, so it has to run before the next load
 * replaces that id. Updating and drawing have separate switches, which a load turns on and a state
 * change leaves alone.
 */
#include "core2/actor/actor_blink.h"
#include "core2/anim/bonepose.h"
#include "core2/map/gsworld.h"

#include "core1/dlist.h"
#include "core1/graphics_thread.h"
#include "core1/heap.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/spriteanim.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/world/cubegrid.h"
#include "core2/world/envobj.h"
#include "core2/map/flood.h"
#include "core2/fx/effects.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/section.h"
#include "core2/map/mapmodel.h"
#include "core2/map/maplights.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/warp.h"
#include "core2/map/blockers.h"
#include "core2/map/mapevent.h"
#include "core2/map/world_reset.h"
#include "core2/nc/camera.h"
#include "core2/level/overlay.h"
#include "core2/world/propmodelcache.h"
#include "core2/quiz/quiz.h"
#include "core2/world/setupstream.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "core2/zv/playersound.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Interpolation/FrameInterpolation.h"

namespace {

// Labels handed to the event system with each event. The location strings at the calls repeat
// these numbers, so change both together.
constexpr const char* kSourceFile = "gsworld.c";
constexpr int32_t kMapLoadLine = 226;
constexpr int32_t kMapLoadStubLine = 263;
constexpr int32_t kPlayerDrawLineBothModels = 69;
constexpr int32_t kPlayerDrawLineOneModel = 116;

constexpr int32_t kHookMapOverlayTimer = 114;
constexpr int32_t kQuizMap = 142;
constexpr int32_t kBlinkLevel = 13;

// Section tags of the setup stream. ReadSetupData accepts sections in whatever order they come,
// and a tag may occur more than once.
enum SetupSection {
    SETUP_END = 0,
    SETUP_CUBES = 1,
    SETUP_SKIPPED = 2,
    SETUP_CAMERAS = 3,
    SETUP_LIGHTS = 4,
};

// The switches are independent of state: gsworld_set_state does not touch them, and turning one
// off tells no listener.
struct World {
    int32_t map;
    int32_t entrance;
    int32_t state;
    bool updateEnabled;
    bool drawEnabled;
};

World sWorld = { 0, 0, WORLD_STATE_INACTIVE, false, false };

// Every listener of a world state change, in order.
void TellStateChange(int32_t oldState, int32_t newState) {
    camera_set_world_state(oldState, newState);
    player_music_transition(oldState, newState);
    propobjects_on_transition(oldState, newState);
    mapevent_set_active(oldState, newState);
    level_hook_transition(oldState, newState);
    particle_set_update_enabled(oldState, newState);
    fx_projectile_set_update_enabled(oldState, newState);
}

void ReadSetupData(int32_t map) {
    // Done before the stream is opened, so the ids start over even for a map that has no setup
    // stream.
    NoteRetention_ResetIds();
    sched_wait_gfx_idle();
    SetupStream* stream = setupstream_open_map(map);
    if (stream == nullptr) {
        return;
    }
    // An end tag, an unknown tag or an exhausted stream stops the reading. Sections read up to
    // then stay in effect, and each way out leads to the free below.
    for (;;) {
        if (setupstream_expect_tag(stream, SETUP_END)) {
            break;
        }
        if (setupstream_expect_tag(stream, SETUP_SKIPPED)) {
            continue;
        }
        if (setupstream_expect_tag(stream, SETUP_CUBES)) {
            cubegrid_read(stream);
        } else if (setupstream_expect_tag(stream, SETUP_CAMERAS)) {
            camera_setups_load(stream);
        } else if (setupstream_expect_tag(stream, SETUP_LIGHTS)) {
            maplights_read(stream);
        } else {
            break;
        }
        if (setupstream_exhausted(stream)) {
            break;
        }
    }
    setupstream_free(stream);
}

void SetUpViewport(Gfx** gfx, Mtx** mtx) {
    // Starting values for the two distances, which are passed by address to the camera and then
    // stored before the viewport is set up.
    float nearDistance = 1.0f;
    float farDistance = 10000.0f;
    camera_get_clip_planes(&nearDistance, &farDistance);
    viewport_near_far_set(nearDistance, farDistance);
    viewport_setup(gfx, mtx);
}

void RaisePlayerDraw(Gfx** gfx, Mtx** mtx, Vtx** vtx, int32_t line) {
    DrawCursorsArgs args = { false, gfx, mtx, vtx };
    // Only the two line constants are expected here; a value other than 69 gets the second
    // location string.
    const char* location = line == kPlayerDrawLineBothModels ? "gsworld.c:69" : "gsworld.c:116";
    EventSystemCallEvent(PortEventIds::OnPlayerDraw, &args, kSourceFile, line, location);
}

// One labelled pass, recorded as its own interpolation child.
template <typename Draw> void Pass(const char* label, Draw draw) {
    // A plain return inside the draw lambda comes back here, so the child is still closed and the
    // records stay paired.
    FrameInterpolation_RecordOpenChild(label, 0);
    draw();
    FrameInterpolation_RecordCloseChild();
}

} // namespace

int32_t map_current_id(void) {
    return sWorld.map;
}

int32_t map_current_entrance(void) {
    return sWorld.entrance;
}

int32_t gsworld_state_get(void) {
    return sWorld.state;
}

// Listeners run before the new state is stored, so one that calls gsworld_state_get still sees the
// old state. There is no test for an unchanged state: an unload followed by a load tells them
// about inactive to inactive.
void gsworld_set_state(int32_t state) {
    sched_wait_gfx_idle();
    TellStateChange(sWorld.state, state);
    sWorld.state = state;
}

void gsworld_update_enable(bool on) {
    sWorld.updateEnabled = on;
}

bool gsworld_update_enabled(void) {
    return sWorld.updateEnabled;
}

void gsworld_draw_enable(bool on) {
    sWorld.drawEnabled = on;
}

bool gsworld_draw_enabled(void) {
    return sWorld.drawEnabled;
}

void gsworld_load_map(int32_t map, int32_t entrance, bool skipSetup) {
    gsworld_set_state(WORLD_STATE_INACTIVE);
    // The event goes out while sWorld still describes the old map, which is how the arguments can
    // carry both the old and the new id.
    MapLoadArgs args = { false, sWorld.map, map, entrance };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &args, kSourceFile, kMapLoadLine, "gsworld.c:226");

    sWorld.map = map;
    // A new map is a camera cut: the next frames do not blend from the old map's.
    FrameInterpolation_InvalidatePreviousRecord();
    sWorld.entrance = entrance;
    // The hooks go in early because the level_hook calls further down, and those made each frame,
    // depend on them.
    level_hooks_install();
    sWorld.updateEnabled = true;
    sWorld.drawEnabled = true;

    shaman_hut_reset();
    sfx_keyslot_init();
    if (map == kQuizMap) {
        hub_quiz_start();
    }
    // gsworld_unload makes the same test before unloading the track. Change the two together, or
    // loads and unloads stop matching.
    if (!music_map_location_suspended()) {
        music_track_preload(music_map_default_track(map));
    }

    collision_providers_reset();
    anim_texture_table_new();
    envobj_init();
    mapmodel_load();
    map_tint_reset();
    player_model_asset_load();
    // Special modes run without the HUD assets. The release in gsworld_unload has the same
    // condition, so the two pair up when the mode gives the same answer both times.
    if (!gameloop_mode_is_special()) {
        hud_assets_load();
    }
    dialog_bank_reset();
    spawnqueue_alloc();
    marker_pool_init();
    lensflare_map_init();
    player_loop_sound_open();
    prop_asset_flags_init();
    model_cache_init();
    warps_unblock();

    MapLoadStubArgs stub = { false };
    EventSystemCallEvent(PortEventIds::OnMapLoadStub, &stub, kSourceFile, kMapLoadStubLine, "gsworld.c:263");

    fx_burst_tables_reset();
    animcommoncache_init();
    spriteanim_pool_reset();
    trajectory_reset_all();
    fxprop_reset_all();
    camera_setups_reset_flags();
    camera_init();
    particle_emitters_init();
    particle_pool_reset();
    fx_shared_init_all();
    weather_reset();
    propmodel_cache_init();
    maplights_init();
    skybox_load();
    map_blockers_init();
    cubegrid_create();
    hud_items_init();
    fx_projectile_kinds_init();

    // With skipSetup the grid, cameras and lights stay as the calls above left them, and
    // everything after this still runs.
    if (!skipSetup) {
        ReadSetupData(map);
    }

    cubegrid_row_counters_init(0);
    map_scan_marker22();
    dialog_reset();
    flags_map_clear();
    splinepaths_build();
    // Registration comes before spawning, so the level's actor kinds are known when its actors are
    // created.
    level_register_actors();
    level_spawn_actors();
    // The two level hooks bracket the player's start: the first runs before player_map_start, the
    // second can rely on it having run.
    level_hook_init_before();
    player_map_start();
    level_hook_init_after();
    player_music_location_reset();
    mapevent_init();
    bundle_reset();
    mapfx_emitter_init();
    overlay11_flow_objects_init();
    credits_parade_check_start();
    propobjects_init();
    camera_map_start(entrance);
    warp_arrival_update();
    heap_low_mark_set();
    level_visit_flag_set();
    if (!gameloop_mode_is_special()) {
        font_load_for_map();
    }
}

void gsworld_unload(void) {
    heap_low_mark_clear();
    // Listeners hear of the change while the map's objects still exist; everything below starts
    // freeing them.
    gsworld_set_state(WORLD_STATE_INACTIVE);

    mapfx_emitter_free();
    overlay11_flow_objects_free();
    lensflare_touch();
    dialog_map_unload();
    // The early hook runs with props and player still present, the late one after propobjects_free
    // and player_end.
    level_hook_end_early();
    propobjects_free();
    // flood_level_update does not stop the drain sound when the map changes, so leaving in the
    // middle of a drain relies on this call.
    flood_sound_stop();
    mapevent_free();
    player_end();
    level_hook_end_late();
    splinepaths_free();
    spawnqueue_free();
    font_free_map_texture();
    hud_items_free();
    fx_projectiles_free_all();
    fxprop_free_all();
    trajectory_clear_all();
    spriteanim_pool_release_all();
    animcommoncache_free_all();
    camera_reset_mode_none();
    camera_setups_clear();
    fx_shared_free_all();
    particle_pool_free_all();
    particle_emitters_free_all();
    weather_free();
    player_music_location_clear();
    cubegrid_free();
    mapmodel_free();
    propmodel_cache_free();
    maplights_free();
    skybox_free();
    envobj_free_all();
    map_blockers_free();
    model_cache_free_all();
    actor_array_release_buffers();
    prop_system_free();
    player_loop_sound_close();
    camera_script_clear();
    cubegrid_row_counters_free();
    marker_pool_free();
    if (!gameloop_mode_is_special()) {
        hud_assets_release();
    }
    player_model_asset_release();
    if (!music_map_location_suspended()) {
        // sWorld.map still names the map being unloaded, so this finds the track that the load
        // asked for.
        music_track_unload(music_map_default_track(sWorld.map));
    }
    sfx_keyslots_free();
    anim_texture_table_free();
    texture_ref_swap();
    heap_flush_deferred_frees();
    anim_pose_cache_free_all();
}

bool gsworld_update(void) {
    // Warps and HUD items advance even with updating switched off, so a pending warp is still
    // handled while the world stands still. Weather does too, except in the pause mode.
    warp_update();
    hud_items_update();
    if (gameloop_mode_get() != GAME_MODE_PAUSE) {
        weather_update();
    }
    if (!sWorld.updateEnabled) {
        // Both ways out return true, so the result does not tell whether the world was updated.
        return true;
    }
    camera_script_end_check();
    actor_array_pool_reset();
    player_music_location_update();
    propobjects_update();
    actor_platform_update();
    player_frame_update();
    fx_projectiles_update();
    particle_pool_update();
    anim_pose_cache_age();
    animcommoncache_age();
    // The camera's late update follows the player's, so it works from where the player is in this
    // frame.
    camera_update_late();
    fx_pieces_update();
    gamestate_update();
    map_tint_update();
    envobj_update_all();
    propmodel_cache_trim(1);
    // The port can override this decision; the 1 passed in is the default, with which the timer
    // ticks.
    if (PortEnhancements_VanillaBehavior(kHookMapOverlayTimer, 1)) {
        skybox_timer_tick();
    }
    particle_emitters_update();
    mapfx_emitter_update();
    overlay11_flow_objects_update();
    anim_texture_update_all();
    lensflare_update();
    dialog_tick();
    parade_update();
    level_hook_update();
    world_level_update();
    cutscene_skip_update();
    shaman_hut_frame_end();
    model_cache_evict(1);
    actor_array_trim_unused(1);
    mapevent_update();
    if (map_level_of(sWorld.map) == kBlinkLevel) {
        actor_blink_map_events();
    }
    // Cleared last, so the updates above still find the flags left since the previous clear.
    actor_seen_flags_clear();
    return true;
}

void gsworld_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // With drawing off the screen area is filled with black, but the viewport is still set up.
    // This return comes before spawnqueue_forbid, so the forbid and allow calls stay paired.
    if (!sWorld.drawEnabled) {
        dlist_fill_rect_color(gfx, 0, 0, 292, 216, 0, 0, 0);
        SetUpViewport(gfx, mtx);
        return;
    }

    spawnqueue_forbid();
    // Drawn first so that the rest of the world covers it, and before the world's viewport is set.
    Pass("sky", [&] { skybox_draw(gfx, mtx, vtx); });
    SetUpViewport(gfx, mtx);
    Pass("map_opa", [&] { mapmodel_draw_opaque(gfx, mtx, vtx); });

    // With two map layers the translucent one has to follow the player, the cubes and the first
    // particles, so that it blends over what is already drawn. Otherwise the opaque pass above was
    // the only map draw, and the particles need no split around a second one.
    if (mapmodel_has_both_layers()) {
        level_hook_draw(gfx, mtx, vtx);
        Pass("player", [&] {
            player_draw(gfx, mtx, vtx);
            RaisePlayerDraw(gfx, mtx, vtx, kPlayerDrawLineBothModels);
        });
        cubegrid_draw_visible(gfx, mtx, vtx);
        Pass("plinketlist", [&] { fx_pieces_draw(gfx, mtx, vtx); });
        trail_sets_draw(gfx, mtx, vtx);
        // The label is only the name of the interpolation record. Its number does not match the
        // emitter pass it draws: part_pass0 runs pass 4 and part_pass1 runs pass 0.
        Pass("part_pass0", [&] { particle_emitters_draw_pass4(gfx, mtx, vtx); });
        Pass("map_xlu", [&] { mapmodel_draw_translucent(gfx, mtx, vtx); });
        marker_draw_list_b(gfx, mtx, vtx);
        Pass("part_pass1", [&] { particle_emitters_draw_pass0(gfx, mtx, vtx); });
        mapfx_emitter_draw(gfx, mtx, vtx);
        hub_overlay_draw(gfx, mtx, vtx);
    } else {
        level_hook_draw(gfx, mtx, vtx);
        // Here the map effects come before the player, while in the branch above they follow the
        // translucent layer.
        mapfx_emitter_draw(gfx, mtx, vtx);
        Pass("player", [&] {
            player_draw(gfx, mtx, vtx);
            RaisePlayerDraw(gfx, mtx, vtx, kPlayerDrawLineOneModel);
        });
        cubegrid_draw_visible(gfx, mtx, vtx);
        marker_draw_list_b(gfx, mtx, vtx);
        Pass("plinketlist", [&] { fx_pieces_draw(gfx, mtx, vtx); });
        trail_sets_draw(gfx, mtx, vtx);
        hub_overlay_draw(gfx, mtx, vtx);
        Pass("part_draw", [&] { particle_emitters_draw_all(gfx, mtx, vtx); });
    }

    lensflare_draw(gfx, mtx, vtx);
    camera_fog_draw_hook(gfx, mtx, vtx);
    // Must be reached on each path that called spawnqueue_forbid, so a new early return in between
    // has to call it too.
    spawnqueue_allow();
}
