// Link-time seams between the game and the subsystems not built yet, for the test areas
// that run the game-loop harness (tests/CMakeLists.txt links this file into them and
// wraps every symbol named by a QZ_SEAM_ line below with --wrap). A seam writes the
// call into the SeamLog and passes it on to the stand-in, or answers it from the
// SeamWorld where the game needs an answer to play. The stand-ins stay as they are.
#include "core1/heap.h"
#include "core2/actor/actor.h"
#include "core2/world/cubegrid.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "support/CachedAssets.h"
#include "support/GameLoopHarness.h"
#include "support/RealPauseMenu.h"
#include "support/WorldKit.h"

#include "yarro/Gfx.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

using qztest::SeamLog;
using qztest::Seams;

// A call without arguments, logged by name.
#define QZ_SEAM_VOID(name)                                                                                            \
    extern "C" void __real_##name(void);                                                                              \
    extern "C" void __wrap_##name(void) {                                                                             \
        SeamLog::Add(#name);                                                                                          \
        __real_##name();                                                                                              \
    }

// A draw call into the frame's buffers, logged by name.
#define QZ_SEAM_DRAW(name)                                                                                            \
    extern "C" void __real_##name(Gfx** gfx, Mtx** mtx, Vtx** vtx);                                                   \
    extern "C" void __wrap_##name(Gfx** gfx, Mtx** mtx, Vtx** vtx) {                                                  \
        SeamLog::Add(#name);                                                                                          \
        __real_##name(gfx, mtx, vtx);                                                                                 \
    }

// A call with one or two integers, logged with them.
#define QZ_SEAM_INT(name)                                                                                             \
    extern "C" void __real_##name(int32_t a);                                                                         \
    extern "C" void __wrap_##name(int32_t a) {                                                                        \
        SeamLog::Add(fmt::format(#name "({})", a));                                                                   \
        __real_##name(a);                                                                                             \
    }
// The linker's --wrap sends calls of a wrapped symbol from other object files to __wrap_name, and
// __real_name to the real definition; a call inside the file that defines the symbol is not
// redirected. The entry is written before the call goes on, so what the callee logs in turn comes
// after it. With arguments 3 and 1, camera_set_world_state logs "camera_set_world_state(3, 1)",
// and SeamLog::Calls matches the part before the parenthesis.
#define QZ_SEAM_INT2(name)                                                                                            \
    extern "C" void __real_##name(int32_t a, int32_t b);                                                              \
    extern "C" void __wrap_##name(int32_t a, int32_t b) {                                                             \
        SeamLog::Add(fmt::format(#name "({}, {})", a, b));                                                            \
        __real_##name(a, b);                                                                                          \
    }

// A seam written out by hand just below.
#define QZ_SEAM_CUSTOM(name)

namespace {

// A map's setup data is asset kSetupAssetBase + map.
constexpr int32_t kSetupAssetBase = 1820;

// The setup asset of the last kit map fetched, and whether the last fetch was one.
std::vector<uint8_t> sKitSetupAsset;
// Written by each asset_fetch seam call and read by the asset_size_get seam, which answers for the
// latest fetch. A size therefore has to be asked for before the next asset is fetched.
bool sLastFetchWasKit = false;
// The opaque map model of a kit map, as cached: an empty model whose collision and
// vertex list are the kit's mesh.
const void* sKitMapModel = nullptr;

// The null test matters before any kit model has been served: sKitMapModel is null then, so a null
// model would compare equal and the getters below would go through an empty sKitMap.
bool IsKitMapModel(const void* model) {
    return model != nullptr && model == sKitMapModel;
}
// Set together with sKitMapModel, so that a model recognised by IsKitMapModel has its kit here.
// The shared pointer keeps the kit alive while the game holds pointers into its mesh, even after
// the test has changed SeamWorld::kitMaps.
std::shared_ptr<const qztest::WorldKitMap> sKitMap;

// The cached model of each asset id of SeamWorld::meshModels, and the mesh a model
// stands for.
std::map<int32_t, const void*> sMeshModels;

// Goes back from a cached model's address to its asset id, then asks the present SeamWorld for the
// builder. sMeshModels outlives a SeamWorld, so an address can still be listed when the test no
// longer offers its id; the answer is then null and the getters go on to their other cases.
qztest::CollisionMeshBuilder* MeshModelOf(const void* model) {
    for (const auto& [id, cached] : sMeshModels) {
        if (cached == model) {
            const auto found = Seams().meshModels.find(id);
            return found != Seams().meshModels.end() ? found->second.get() : nullptr;
        }
    }
    return nullptr;
}

// Null when the map has no kit, which the callers use as their condition. An id that is no map is
// harmless: asset_fetch passes assetId - 1820, so asset 20 looks for map -1800 and finds none. The
// pointer is borrowed from kitMaps and lasts as long as something still shares the kit.
const qztest::WorldKitMap* KitMapOf(int32_t map) {
    const auto& maps = Seams().kitMaps;
    const auto found = maps.find(map);
    return found != maps.end() ? found->second.get() : nullptr;
}

} // namespace

// Map load.
QZ_SEAM_VOID(FrameInterpolation_InvalidatePreviousRecord)
QZ_SEAM_VOID(level_hooks_install)
QZ_SEAM_VOID(shaman_hut_reset)
QZ_SEAM_VOID(collision_providers_reset)
QZ_SEAM_VOID(anim_texture_table_new)
QZ_SEAM_VOID(mapmodel_load)
QZ_SEAM_VOID(player_model_asset_load)
QZ_SEAM_VOID(hud_assets_load)
QZ_SEAM_VOID(warps_unblock)
QZ_SEAM_VOID(camera_init)
QZ_SEAM_VOID(fx_projectile_kinds_init)
QZ_SEAM_VOID(map_scan_marker22)
QZ_SEAM_VOID(player_map_start)
QZ_SEAM_VOID(mapevent_init)
QZ_SEAM_VOID(level_visit_flag_set)
QZ_SEAM_VOID(font_load_for_map)

// Map unload.
QZ_SEAM_VOID(gsworld_unload)
QZ_SEAM_VOID(mapfx_emitter_free)
QZ_SEAM_VOID(mapevent_free)
QZ_SEAM_VOID(player_end)
QZ_SEAM_VOID(mapmodel_free)
QZ_SEAM_VOID(marker_pool_free)
QZ_SEAM_VOID(player_model_asset_release)
QZ_SEAM_VOID(anim_texture_table_free)

// World state changes.
QZ_SEAM_INT2(camera_set_world_state)
QZ_SEAM_INT2(mapevent_set_active)

// World update.
QZ_SEAM_VOID(warp_update)
QZ_SEAM_VOID(hud_items_update)
QZ_SEAM_VOID(weather_update)
QZ_SEAM_VOID(camera_script_end_check)
QZ_SEAM_VOID(actor_platform_update)
QZ_SEAM_VOID(player_frame_update)
QZ_SEAM_VOID(mapevent_update)
QZ_SEAM_VOID(actor_seen_flags_clear)

// World and frame drawing.
QZ_SEAM_VOID(spawnqueue_forbid)
QZ_SEAM_VOID(spawnqueue_allow)
QZ_SEAM_DRAW(skybox_draw)
QZ_SEAM_DRAW(mapmodel_draw_opaque)
QZ_SEAM_DRAW(level_hook_draw)
QZ_SEAM_DRAW(player_draw)
QZ_SEAM_DRAW(fx_pieces_draw)
QZ_SEAM_DRAW(trail_sets_draw)
QZ_SEAM_DRAW(particle_emitters_draw_pass4)
QZ_SEAM_DRAW(mapmodel_draw_translucent)
QZ_SEAM_DRAW(marker_draw_list_b)
QZ_SEAM_DRAW(particle_emitters_draw_pass0)
QZ_SEAM_DRAW(particle_emitters_draw_all)
QZ_SEAM_DRAW(mapfx_emitter_draw)
QZ_SEAM_DRAW(hub_overlay_draw)
QZ_SEAM_DRAW(lensflare_draw)
QZ_SEAM_DRAW(camera_fog_draw_hook)
QZ_SEAM_CUSTOM(text_overlay_draw)
extern "C" void __real_text_overlay_draw(Gfx** gfx);
// Written by hand because this call takes the display list alone, while QZ_SEAM_DRAW declares
// matrix and vertex pointers too.
extern "C" void __wrap_text_overlay_draw(Gfx** gfx) {
    SeamLog::Add("text_overlay_draw");
    __real_text_overlay_draw(gfx);
}
QZ_SEAM_DRAW(marker_draw_list_a)
QZ_SEAM_DRAW(pausemenu_draw)
QZ_SEAM_DRAW(dialog_draw)
QZ_SEAM_DRAW(hud_items_draw)
QZ_SEAM_DRAW(font_print_draw)
QZ_SEAM_DRAW(transition_draw)

// Game loop: levels, modes, the pause and demos.
QZ_SEAM_VOID(world_leave_level)
QZ_SEAM_INT(level_leave_cleanup)
QZ_SEAM_INT(section_enter)
// Screen transitions start only for the tests that ask for them: the harness draws
// no frames, so a hold screen would never be drawn and would hold every request back.
QZ_SEAM_CUSTOM(transition_start_map_in)
extern "C" void __real_transition_start_map_in(void);
// The request is logged even when no transition starts, so a test can check that the game asked
// for one without having to run it.
extern "C" void __wrap_transition_start_map_in(void) {
    SeamLog::Add("transition_start_map_in");
    if (Seams().screenTransitions) {
        __real_transition_start_map_in();
    }
}
QZ_SEAM_CUSTOM(transition_start_map_out)
extern "C" void __real_transition_start_map_out(void);
extern "C" void __wrap_transition_start_map_out(void) {
    SeamLog::Add("transition_start_map_out");
    if (Seams().screenTransitions) {
        __real_transition_start_map_out();
    }
}
QZ_SEAM_CUSTOM(transition_start_preset)
extern "C" void __real_transition_start_preset(int32_t preset);
// The preset number goes into the log in both cases; the real start depends on screenTransitions
// just like the two map transitions above.
extern "C" void __wrap_transition_start_preset(int32_t preset) {
    SeamLog::Add(fmt::format("transition_start_preset({})", preset));
    if (Seams().screenTransitions) {
        __real_transition_start_preset(preset);
    }
}
QZ_SEAM_VOID(pausemenu_open)
QZ_SEAM_VOID(pausemenu_free)
QZ_SEAM_INT(music_slot5_set_track)
QZ_SEAM_VOID(music_slot5_stop)
QZ_SEAM_INT2(demo_begin_playback)
QZ_SEAM_VOID(demo_end_playback)
QZ_SEAM_VOID(demo_update)

// Map model drawing.
QZ_SEAM_INT2(model_draw_selector_set)

QZ_SEAM_INT(world_reset)

// Logged by name alone, as the map load's other steps.
QZ_SEAM_CUSTOM(camera_map_start)
extern "C" void __real_camera_map_start(int32_t entrance);
// The entrance is passed on but left out of the entry, so a comparison with the plain text
// "camera_map_start" holds whatever entrance the map was entered by.
extern "C" void __wrap_camera_map_start(int32_t entrance) {
    SeamLog::Add("camera_map_start");
    __real_camera_map_start(entrance);
}

QZ_SEAM_CUSTOM(map_current_level)
extern "C" int32_t __real_map_current_level(void);
extern "C" int32_t __wrap_map_current_level(void) {
    // The argument of value_or is evaluated before the choice is made, so the game's own query
    // runs even when the test has set a level, and its result is then dropped. The same goes for
    // the other seams that use value_or around a real call.
    return Seams().currentLevel.value_or(__real_map_current_level());
}

// A kit map has no model of its own to measure: its box is the kit's cubes, so the
// player leaves the map (and voids out) only where the cubes end.
QZ_SEAM_CUSTOM(mapmodel_bounds_get)
extern "C" void __real_mapmodel_bounds_get(Vec3i* min, Vec3i* max);
// Three sources in order of precedence: the box the test set, the box of the current map's kit,
// then the game's own. Each of the first two returns at once, so the real function does not run
// over the values just written.
extern "C" void __wrap_mapmodel_bounds_get(Vec3i* min, Vec3i* max) {
    if (const auto& bounds = Seams().mapBounds) {
        *min = bounds->first;
        *max = bounds->second;
        return;
    }
    if (const qztest::WorldKitMap* kit = KitMapOf(map_current_id())) {
        const Vec3i lo = kit->CubeMin();
        // CubeMax names the last cube itself, not the one after it, so one is added before scaling
        // by the cube's edge of 1000 units. Cubes -1 to 0 on an axis give a box from -1000 to
        // 1000, and a single cube 2 gives 2000 to 3000.
        const Vec3i hi = kit->CubeMax();
        *min = { lo.x * 1000, lo.y * 1000, lo.z * 1000 };
        *max = { (hi.x + 1) * 1000, (hi.y + 1) * 1000, (hi.z + 1) * 1000 };
        return;
    }
    __real_mapmodel_bounds_get(min, max);
}

// An upward segment through the ceiling ends on it.
QZ_SEAM_CUSTOM(mapmodel_collision_line)
extern "C" const QZCollisionTri* __real_mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal,
                                                                 uint32_t mask);
// With a ceiling set, the map's own triangles are not consulted at all and the mask plays no part:
// the plane answers for the entire map model. The return value tells a hit from a miss, and end
// and normal are written on a hit only.
extern "C" const QZCollisionTri* __wrap_mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal,
                                                                 uint32_t mask) {
    const std::optional<float> ceiling = Seams().ceilingHeight;
    if (!ceiling) {
        return __real_mapmodel_collision_line(start, end, normal, mask);
    }
    // A segment has to start at or below the ceiling and end at or above it. With the ceiling at
    // 500, going from 100 to 700 hits and end's height becomes 500; 100 to 400 stops short and 600
    // to 400 starts above, so both answer null. Touching the plane exactly, as in 100 to 500,
    // counts as a hit.
    if (start->y > *ceiling || end->y < *ceiling) {
        return nullptr;
    }
    // Static, because the caller keeps the pointer after this function has returned. The triangle
    // is all zeros: it stands for "something was hit" and carries no surface data of its own.
    static const QZCollisionTri kCeiling = {};
    // Just the height is cut back; end keeps its x and z. The normal points straight down, towards
    // the side the segment came from.
    end->y = *ceiling;
    *normal = { 0.0f, -1.0f, 0.0f };
    return &kCeiling;
}

QZ_SEAM_CUSTOM(rumble_start_const)
extern "C" void __real_rumble_start_const(float strength, float duration);
// The strength is logged with three decimals, so 0.5 appears as "0.500" and a test has to compare
// with that text. The duration is handed on but not logged.
extern "C" void __wrap_rumble_start_const(float strength, float duration) {
    SeamLog::Add(fmt::format("rumble_start_const({:.3f})", strength));
    __real_rumble_start_const(strength, duration);
}

QZ_SEAM_CUSTOM(player_pos_get)
extern "C" void __real_player_pos_get(Vec3f* out);
// Here the real query is skipped when the test has set a position, so it can be answered even if
// the player has not been set up.
extern "C" void __wrap_player_pos_get(Vec3f* out) {
    if (const auto& position = Seams().playerPosition) {
        *out = *position;
        return;
    }
    __real_player_pos_get(out);
}

QZ_SEAM_CUSTOM(player_rotation_get)
extern "C" void __real_player_rotation_get(Vec3f* out);
extern "C" void __wrap_player_rotation_get(Vec3f* out) {
    if (const auto& rotation = Seams().playerRotation) {
        *out = *rotation;
        return;
    }
    __real_player_rotation_get(out);
}

QZ_SEAM_CUSTOM(player_facing_get)
extern "C" float __real_player_facing_get(void);
// Takes y of the same vector that player_rotation_get answers in full, so the two queries agree
// once a test has set a rotation. A rotation of (10, 90, 0) gives a facing of 90.
extern "C" float __wrap_player_facing_get(void) {
    const auto& rotation = Seams().playerRotation;
    return rotation ? rotation->y : __real_player_facing_get();
}

QZ_SEAM_CUSTOM(groundprobe_floor_height)
extern "C" float __real_groundprobe_floor_height(void);
extern "C" float __wrap_groundprobe_floor_height(void) {
    return Seams().playerGround.value_or(__real_groundprobe_floor_height());
}

QZ_SEAM_CUSTOM(map_level_of)
extern "C" int32_t __real_map_level_of(int32_t map);
// One source or the other answers, without a mix: with gameLevels set, levelOfMap is ignored.
// Otherwise, with levelOfMap holding 31 as level 2, map 31 answers 2 and an unlisted map 40
// answers 1.
extern "C" int32_t __wrap_map_level_of(int32_t map) {
    return Seams().gameLevels ? __real_map_level_of(map) : Seams().LevelOf(map);
}

QZ_SEAM_CUSTOM(gameloop_start)
extern "C" void __real_gameloop_start(int32_t firstMap);
// The test's map replaces the one the boot sequence passes. As the harness's constructor makes a
// new SeamWorld, firstMap has to be set after the harness is constructed and before Boot.
extern "C" void __wrap_gameloop_start(int32_t firstMap) {
    __real_gameloop_start(Seams().firstMap.value_or(firstMap));
}

QZ_SEAM_CUSTOM(hub_picture_is_complete)
extern "C" bool __real_hub_picture_is_complete(int32_t n);
// The list can add complete pictures but not take any away: a number that is not listed still gets
// the game's own answer. For a listed one the real function is not called.
extern "C" bool __wrap_hub_picture_is_complete(int32_t n) {
    const auto& complete = Seams().completeHubPictures;
    return std::find(complete.begin(), complete.end(), n) != complete.end() || __real_hub_picture_is_complete(n);
}

QZ_SEAM_CUSTOM(player_state_from_path)
extern "C" void __real_player_state_from_path(const Vec3f* target);
// Coordinates are rounded to whole numbers for the log, so (12.6, 0, -3.2) reads
// "player_state_from_path(13, 0, -3)"; the real call still gets the exact values. The target is
// read for the entry, so it must not be null.
extern "C" void __wrap_player_state_from_path(const Vec3f* target) {
    SeamLog::Add(fmt::format("player_state_from_path({:.0f}, {:.0f}, {:.0f})", target->x, target->y, target->z));
    __real_player_state_from_path(target);
}

QZ_SEAM_CUSTOM(gameloop_mode_get)
extern "C" int32_t __real_gameloop_mode_get(void);
extern "C" int32_t __wrap_gameloop_mode_get(void) {
    return Seams().gameMode.value_or(__real_gameloop_mode_get());
}

QZ_SEAM_CUSTOM(map_current_id)
extern "C" int32_t __real_map_current_id(void);
// The other seams in this file reach the current map through this one as well. Setting currentMap
// to a kit's map is thus enough for the bounds, setup and model seams to choose that kit, without
// the game having loaded the map.
extern "C" int32_t __wrap_map_current_id(void) {
    return Seams().currentMap.value_or(__real_map_current_id());
}

QZ_SEAM_CUSTOM(map_current_entrance)
extern "C" int32_t __real_map_current_entrance(void);
extern "C" int32_t __wrap_map_current_entrance(void) {
    return Seams().currentEntrance.value_or(__real_map_current_entrance());
}

// actor_find_by_id has C++ linkage: its seam wraps the mangled name.
QZ_SEAM_CUSTOM(_Z16actor_find_by_idi)
extern "C" ActorRecord* __real__Z16actor_find_by_idi(int32_t actorId);
// The wrapped name encodes the signature: 16 is the length of "actor_find_by_id" and the final i
// stands for the int parameter. If the function's name or parameter type changes, the names here
// and in the marker line above have to change with it, or the seam no longer catches the calls. A
// spawned actor's real record takes precedence over the test's list.
extern "C" ActorRecord* __wrap__Z16actor_find_by_idi(int32_t actorId) {
    if (ActorRecord* actor = __real__Z16actor_find_by_idi(actorId)) {
        return actor;
    }
    // Actors the test says exist without spawning them: only whether one exists is
    // answered, the record is an opaque stand-in.
    static uint8_t present[64];
    // All listed ids share the one buffer, so two actors that exist only by the test's word have
    // the same address. Code under test may compare the result with null but must not read fields
    // through it.
    const auto& actors = Seams().presentActors;
    return std::find(actors.begin(), actors.end(), actorId) != actors.end() ? reinterpret_cast<ActorRecord*>(present)
                                                                           : nullptr;
}

// The platform contact cache: each call is logged with the platform's position and the
// contact point, then recorded or looked up by the game.
QZ_SEAM_CUSTOM(touch_sphere_sweep)
extern "C" void __real_touch_sphere_sweep(void* cache, const Vec3f* position, const Vec3f* angles, float scale,
                                          const Vec3f* pivot, const QZCollisionTri* hit, void* vertices,
                                          const Vec3f* contact);
// Of the two points just the x coordinates are logged, rounded to whole numbers: a platform at x
// 120 touched at x 135 gives "touch_sphere_sweep(120, 135)". Cases that tell contacts apart by the
// log need points that differ in x.
extern "C" void __wrap_touch_sphere_sweep(void* cache, const Vec3f* position, const Vec3f* angles, float scale,
                                          const Vec3f* pivot, const QZCollisionTri* hit, void* vertices,
                                          const Vec3f* contact) {
    SeamLog::Add(fmt::format("touch_sphere_sweep({:.0f}, {:.0f})", position->x, contact->x));
    __real_touch_sphere_sweep(cache, position, angles, scale, pivot, hit, vertices, contact);
}

QZ_SEAM_CUSTOM(touch_sphere_test)
extern "C" bool __real_touch_sphere_test(void* cache, const Vec3f* position, const Vec3f* angles, float scale,
                                         const Vec3f* pivot, void* vertices, const Vec3f* reference, Vec3f* out);
// The entry shows what was asked, not the outcome: it is written before the lookup, with the x of
// the platform and of the reference point.
extern "C" bool __wrap_touch_sphere_test(void* cache, const Vec3f* position, const Vec3f* angles, float scale,
                                         const Vec3f* pivot, void* vertices, const Vec3f* reference, Vec3f* out) {
    SeamLog::Add(fmt::format("touch_sphere_test({:.0f}, {:.0f})", position->x, reference->x));
    return __real_touch_sphere_test(cache, position, angles, scale, pivot, vertices, reference, out);
}

// The ground probe's busy flag: set while the probe runs, or while the test sets it.
QZ_SEAM_CUSTOM(groundprobe_busy)
extern "C" bool __real_groundprobe_busy(void);
// Setting the flag can only make the probe look busy. When it is false the game's own state still
// decides, so it cannot make a running probe look idle.
extern "C" bool __wrap_groundprobe_busy(void) {
    return Seams().groundProbeBusy || __real_groundprobe_busy();
}

// Logged, then handed to the player.
QZ_SEAM_CUSTOM(player_offset_to)
extern "C" void __real_player_offset_to(const Vec3f* point);
extern "C" void __wrap_player_offset_to(const Vec3f* point) {
    SeamLog::Add(fmt::format("player_offset_to({:.0f}, {:.0f}, {:.0f})", point->x, point->y, point->z));
    __real_player_offset_to(point);
}

// The seams' models reach the game as the port's do: through the asset cache and the
// game's own fetch, so that they pass the model check (a model the test cached itself
// stays as it is).
QZ_SEAM_CUSTOM(asset_fetch_model)
extern "C" void* __real_asset_fetch_model(int32_t assetId);
// Puts a model for the id into the asset cache first, then lets the game's fetch find it there.
// The first matching case decides: the kit's opaque map model, a mesh model, a missing model, a
// kit actor's model, and otherwise the empty model. An id in both meshModels and missingModels is
// therefore served, not missing.
extern "C" void* __wrap_asset_fetch_model(int32_t assetId) {
    SeamLog::Add(fmt::format("asset_fetch_model({})", assetId));
    const auto id = static_cast<uint32_t>(assetId);
    const auto kit = Seams().kitMaps.find(map_current_id());
    const MapModelDesc* desc = mapmodel_desc_find(map_current_id());
    auto& missing = Seams().missingModels;
    // The map descriptor tells which asset is the opaque model. It can be null for a map the game
    // does not list, so it is tested before its field is read, and such a map gets no kit mesh by
    // this path.
    if (kit != Seams().kitMaps.end() && desc != nullptr && desc->opaqueAsset == assetId) {
        sKitMap = kit->second;
        // The address is kept because the collision, vertex and mesh getters below know the model
        // by nothing else. It works as long as the game's fetch hands out this same cached block.
        sKitMapModel = qztest::ServeModel(id, std::vector<uint8_t>(256, 0));
    } else if (Seams().meshModels.count(assetId) != 0) {
        // Fetching the id again replaces its entry, so MeshModelOf compares with the address
        // served last.
        sMeshModels[assetId] = qztest::ServeModel(id, std::vector<uint8_t>(256, 0));
    } else if (std::find(missing.begin(), missing.end(), assetId) != missing.end()) {
        // Returns before the game's fetch, which could otherwise still find a model of that id in
        // the cache.
        return nullptr;
    } else if (kit != Seams().kitMaps.end() && kit->second->Draws(assetId)) {
        qztest::ServeModel(id, qztest::KitActorModel(kit->second->NodesOf(assetId), kit->second->ShapesOf(assetId)));
    } else {
        // The usual case: any id the test said nothing about gets a model without parts, so game
        // code can fetch and draw it without real asset data.
        qztest::ServeModel(id, Seams().emptyModel);
    }
    return __real_asset_fetch_model(assetId);
}

QZ_SEAM_CUSTOM(collision_provider_add_ex)
extern "C" void __real_collision_provider_add_ex(CollisionLineFn line, CollisionSweptFn swept,
                                                 CollisionSphereFn sphere, CollisionOwnerFn owner);
// The list in SeamWorld just grows: the seam of collision_providers_reset logs and passes on but
// does not empty it. After a second map load it holds the providers of both maps, and a test that
// wants the new ones has to remember the earlier size or clear the list between turns.
extern "C" void __wrap_collision_provider_add_ex(CollisionLineFn line, CollisionSweptFn swept,
                                                 CollisionSphereFn sphere, CollisionOwnerFn owner) {
    SeamLog::Add("collision_provider_add_ex");
    Seams().providers.push_back({ line, swept, sphere, owner });
    __real_collision_provider_add_ex(line, swept, sphere, owner);
}

QZ_SEAM_CUSTOM(pad_stick_get)
extern "C" void __real_pad_stick_get(int32_t controller, float* out);
// Two floats, x then y, are copied, so out needs room for both. Once a stick is set it answers for
// whichever controller is asked about, as the index is not looked at.
extern "C" void __wrap_pad_stick_get(int32_t controller, float* out) {
    if (!Seams().stick) {
        __real_pad_stick_get(controller, out);
        return;
    }
    std::copy(Seams().stick->begin(), Seams().stick->end(), out);
}

QZ_SEAM_CUSTOM(pad_face_buttons_get)
extern "C" void __real_pad_face_buttons_get(int32_t controller, int32_t* out);
// Copies six counts in the order SeamWorld::faceButtons gives, so out needs room for six. A value
// of { 0, 3, 0, 0, 0, 0 } reads as B held for three frames and the others up.
extern "C" void __wrap_pad_face_buttons_get(int32_t controller, int32_t* out) {
    if (!Seams().faceButtons) {
        __real_pad_face_buttons_get(controller, out);
        return;
    }
    std::copy(Seams().faceButtons->begin(), Seams().faceButtons->end(), out);
}

namespace {
// Atomic, so that the test can switch it on one thread while the game reads it on another.
std::atomic<bool> sRealPauseMenu { false };
} // namespace

qztest::RealPauseMenu::RealPauseMenu() {
    sRealPauseMenu = true;
}
qztest::RealPauseMenu::~RealPauseMenu() {
    sRealPauseMenu = false;
}
bool qztest::RealPauseMenu::Active() {
    return sRealPauseMenu.load();
}

QZ_SEAM_CUSTOM(pausemenu_update)
extern "C" bool __real_pausemenu_update(void);
// With the real menu active its result goes straight back and nothing is logged. Otherwise the
// real update does not run at all, and the pause lasts until the test sets pauseMenuCloses.
extern "C" bool __wrap_pausemenu_update(void) {
    if (qztest::RealPauseMenu::Active()) {
        return __real_pausemenu_update();
    }
    SeamLog::Add("pausemenu_update");
    // Reading and clearing in one atomic step makes each request end one pause: after the test
    // sets the flag, the next update answers true and the one after it false, so a pause opened
    // later stays open.
    return Seams().pauseMenuCloses.exchange(false);
}

QZ_SEAM_CUSTOM(sfx_play_packed)
extern "C" void __real_sfx_play_packed(uint32_t request);
// Always written with at least eight hex digits in capitals, so request 0x1a2b is logged as
// "0x00001A2B" and has to be compared in that form.
extern "C" void __wrap_sfx_play_packed(uint32_t request) {
    SeamLog::Add(fmt::format("sfx_play_packed(0x{:08X})", request));
    __real_sfx_play_packed(request);
}

QZ_SEAM_CUSTOM(music_all_fade_request)
extern "C" void __real_music_all_fade_request(int32_t target, int32_t duration, int32_t kind);
extern "C" void __wrap_music_all_fade_request(int32_t target, int32_t duration, int32_t kind) {
    SeamLog::Add(fmt::format("music_all_fade_request({}, {}, {})", target, duration, kind));
    __real_music_all_fade_request(target, duration, kind);
}

QZ_SEAM_CUSTOM(FrameInterpolation_RecordOpenChild)
extern "C" void __real_FrameInterpolation_RecordOpenChild(const char* name, uint64_t id);
// The entry has no parenthesis, so SeamLog::Calls compares all of it, prefix included, and
// CallsStartingWith("pass:") lists the passes in drawing order. The id is left out, and name must
// not be null since it is formatted.
extern "C" void __wrap_FrameInterpolation_RecordOpenChild(const char* name, uint64_t id) {
    SeamLog::Add(fmt::format("pass:{}", name));
    __real_FrameInterpolation_RecordOpenChild(name, id);
}

QZ_SEAM_CUSTOM(sched_submit_gfx_task_swap)
extern "C" void __real_sched_submit_gfx_task_swap(const void* dataStart, const void* dataEnd);
// Counted before the task is handed over, so the test thread cannot present a frame that is not
// yet in the count. RunTurns ends only when the presented tasks have caught up with this number,
// and without the count it could return with a frame still pending.
extern "C" void __wrap_sched_submit_gfx_task_swap(const void* dataStart, const void* dataEnd) {
    Seams().framesSubmitted++;
    __real_sched_submit_gfx_task_swap(dataStart, dataEnd);
}

QZ_SEAM_CUSTOM(asset_fetch)
extern "C" void* __real_asset_fetch(int32_t assetId);
// Recognises a kit's setup asset by its number: with the base of 1820, asset 1851 is the setup of
// map 31. It needs no current map, so the setup can be read before the game has switched to the
// map.
extern "C" void* __wrap_asset_fetch(int32_t assetId) {
    if (const qztest::WorldKitMap* kit = KitMapOf(assetId - kSetupAssetBase)) {
        // A copy held in this file, which the returned pointer leads into. The next fetch of a kit
        // setup replaces it, so the data is good until then.
        sKitSetupAsset = kit->SetupAsset();
        sLastFetchWasKit = true;
        return sKitSetupAsset.data();
    }
    // Cleared before the real fetch, or asset_size_get would go on answering with the size of the
    // last kit setup.
    sLastFetchWasKit = false;
    // An actor's radius and bounds come from the model its cache fetches here, served
    // through the asset cache as the draw's fetch serves it, so the model check admits it.
    if (const qztest::WorldKitMap* kit = KitMapOf(map_current_id()); kit != nullptr && kit->Draws(assetId)) {
        qztest::ServeModel(static_cast<uint32_t>(assetId),
                           qztest::KitActorModel(kit->NodesOf(assetId), kit->ShapesOf(assetId)));
    }
    return __real_asset_fetch(assetId);
}

QZ_SEAM_CUSTOM(asset_size_get)
extern "C" int32_t __real_asset_size_get(void);
extern "C" int32_t __wrap_asset_size_get(void) {
    if (sLastFetchWasKit) {
        return static_cast<int32_t>(sKitSetupAsset.size());
    }
    return __real_asset_size_get();
}

QZ_SEAM_CUSTOM(mapmodel_cube_bounds_get)
extern "C" void __real_mapmodel_cube_bounds_get(Vec3i* min, Vec3i* max);
// Answers in whole cubes, both ends included, where mapmodel_bounds_get scales the same two
// corners to world units. SeamWorld::mapBounds has no effect here.
extern "C" void __wrap_mapmodel_cube_bounds_get(Vec3i* min, Vec3i* max) {
    if (const qztest::WorldKitMap* kit = KitMapOf(map_current_id())) {
        *min = kit->CubeMin();
        *max = kit->CubeMax();
        return;
    }
    __real_mapmodel_cube_bounds_get(min, max);
}

QZ_SEAM_CUSTOM(model_collision_mesh_get)
extern "C" void* __real_model_collision_mesh_get(void* model);
// The served models are zero-filled and hold no mesh, so the mesh comes from the builder instead.
// A mesh model is looked for first, then the kit's map model, and any other model is read by the
// game's own function.
extern "C" void* __wrap_model_collision_mesh_get(void* model) {
    if (qztest::CollisionMeshBuilder* mesh = MeshModelOf(model)) {
        return mesh->Header();
    }
    return IsKitMapModel(model) ? sKitMap->Mesh().Header() : __real_model_collision_mesh_get(model);
}

QZ_SEAM_CUSTOM(model_collision_mesh_size_get)
extern "C" int32_t __real_model_collision_mesh_size_get(void* model, int32_t modelSize);
// For a kit the size comes from the mesh itself; modelSize describes the cached block, which the
// mesh is not part of.
extern "C" int32_t __wrap_model_collision_mesh_size_get(void* model, int32_t modelSize) {
    return IsKitMapModel(model) ? static_cast<int32_t>(sKitMap->Mesh().Bytes())
                                        : __real_model_collision_mesh_size_get(model, modelSize);
}

QZ_SEAM_CUSTOM(model_vertex_block_get)
extern "C" void* __real_model_vertex_block_get(void* model);
// Makes the same choice in the same order as model_collision_mesh_get. The two have to stay alike,
// so that a mesh is read with the vertices of its own builder and not those of another.
extern "C" void* __wrap_model_vertex_block_get(void* model) {
    if (qztest::CollisionMeshBuilder* mesh = MeshModelOf(model)) {
        return mesh->VertexList();
    }
    return IsKitMapModel(model) ? sKitMap->Mesh().VertexList() : __real_model_vertex_block_get(model);
}

// A kit map's meshes, over its collision mesh's vertices.
QZ_SEAM_CUSTOM(model_mesh_list_get)
extern "C" void* __real_model_mesh_list_get(void* model);
extern "C" void* __wrap_model_mesh_list_get(void* model) {
    // A kit without meshes takes the game's path too, so the game is not handed the data pointer
    // of an empty list.
    if (!IsKitMapModel(model) || sKitMap->MeshList().empty()) {
        return __real_model_mesh_list_get(model);
    }
    // The game's signature returns a plain pointer, hence the cast. The list belongs to a kit held
    // as const, so it is for reading only.
    return const_cast<int16_t*>(sKitMap->MeshList().data());
}

// The map's spawn points and the test's actor kinds, put in place just before the
// cubes spawn their actors (cubegrid_all_props_init has C++ linkage).
QZ_SEAM_CUSTOM(_Z23cubegrid_all_props_initv)
extern "C" void __real__Z23cubegrid_all_props_initv(void);
// In the wrapped name 23 is the length of "cubegrid_all_props_init" and v stands for no
// parameters. The preparation has to come before the real call, which reads the cubes' points and
// needs the kinds to be registered by then.
extern "C" void __wrap__Z23cubegrid_all_props_initv(void) {
    qztest::SeamWorld& world = Seams();
    for (const SpawnableActor& kind : world.extraKinds) {
        spawnable_register(kind.descriptor, kind.create, kind.value);
    }
    const auto nodes = world.spawnNodes.find(map_current_id());
    if (nodes != world.spawnNodes.end()) {
        std::map<Cube*, std::vector<NodeProp>> byCube;
        for (const NodeProp& node : nodes->second) {
            const Vec3i at = { node.x, node.y, node.z };
            // Points are gathered by the cube that holds their position, because each cube takes
            // one block with all of its points. Of three points with two in one cube, that cube
            // gets a block of two and the other a block of one; within a cube they keep the test's
            // order.
            byCube[cubegrid_at_position(&at)].push_back(node);
        }
        // The cube keeps them as a heap block of its own, as if read from the map.
        for (auto& [cube, list] : byCube) {
            // The test's points replace the cube's own instead of joining them, so the old block
            // is released first. Cubes in which no listed point lies keep what the map gave them.
            heap_free(cube->nodeProps);
            cube->nodeProps = static_cast<NodeProp*>(heap_calloc(sizeof(NodeProp) * list.size()));
            std::memcpy(cube->nodeProps, list.data(), sizeof(NodeProp) * list.size());
            // The count has to match the new block, since it tells how many entries may be read
            // from it. It is 16 bits wide, which limits a cube to 65535 points.
            cube->nodePropCount = static_cast<uint16_t>(list.size());
        }
    }
    __real__Z23cubegrid_all_props_initv();
}

// The running movement state's flags the player's queries read: set by the test, else the state's own.
#define QZ_SEAM_FLAG(name)                                                                                            \
    extern "C" bool __real_##name(void);                                                                               \
    extern "C" bool __wrap_##name(void) { return Seams().stateFlags.count(#name) != 0 || __real_##name(); }
// The test names a flag by its function, as in stateFlags holding "peck_active". That can only
// turn a flag on: with the name absent the state's own answer stands.
QZ_SEAM_FLAG(peck_active)
QZ_SEAM_FLAG(rush_hit_active)
QZ_SEAM_FLAG(landing_window_get)
QZ_SEAM_FLAG(croc_bite_active)
QZ_SEAM_FLAG(croc_reaction_flag_get)
QZ_SEAM_FLAG(jump_water_flag_get)

// The audio subsystem's calls, logged with their arguments while the test asks for it.
namespace {
// Decides about the log entry alone; the callers pass the call on to the audio code either way.
// logSounds is off by default, which keeps these frequent calls out of comparisons of the whole
// log.
void LogSound(const std::string& call) {
    if (Seams().logSounds) {
        SeamLog::Add(call);
    }
}
} // namespace

QZ_SEAM_CUSTOM(sfx_slot_alloc)
extern "C" uint8_t __real_sfx_slot_alloc(void);
// Unlike the other seams this one calls first and logs afterwards, because the slot number in the
// entry is the result. Slot 3 gives "sfx_slot_alloc() = 3", which lets a test follow that slot
// through the later calls.
extern "C" uint8_t __wrap_sfx_slot_alloc(void) {
    const uint8_t slot = __real_sfx_slot_alloc();
    LogSound(fmt::format("sfx_slot_alloc() = {}", slot));
    return slot;
}
// The slot is a uint8_t, which fmt prints as a number and not as a character, so slot 65 appears
// as 65.
#define QZ_SEAM_SLOTINT(name)                                                                                        \
    extern "C" void __real_##name(uint8_t slot, int32_t value);                                                       \
    extern "C" void __wrap_##name(uint8_t slot, int32_t value) {                                                      \
        LogSound(fmt::format(#name "({}, {})", slot, value));                                                         \
        __real_##name(slot, value);                                                                                   \
    }
#define QZ_SEAM_SLOT(name)                                                                                            \
    extern "C" void __real_##name(uint8_t slot);                                                                      \
    extern "C" void __wrap_##name(uint8_t slot) {                                                                     \
        LogSound(fmt::format(#name "({})", slot));                                                                    \
        __real_##name(slot);                                                                                          \
    }
QZ_SEAM_SLOTINT(sfx_slot_set_sound)
QZ_SEAM_SLOTINT(sfx_slot_set_volume)
QZ_SEAM_SLOTINT(sfx_slot_set_mode)
QZ_SEAM_SLOT(sfx_slot_play)
QZ_SEAM_SLOT(sfx_slot_stop)
QZ_SEAM_SLOT(sfx_slot_release)
QZ_SEAM_CUSTOM(sfx_slot_set_pitch)
extern "C" void __real_sfx_slot_set_pitch(uint8_t slot, float pitch);
// The pitch is logged with two decimals, so 1 reads "1.00"; smaller differences do not show in the
// log, though the real call gets the full value.
extern "C" void __wrap_sfx_slot_set_pitch(uint8_t slot, float pitch) {
    LogSound(fmt::format("sfx_slot_set_pitch({}, {:.2f})", slot, pitch));
    __real_sfx_slot_set_pitch(slot, pitch);
}
QZ_SEAM_CUSTOM(music_track_play_default)
extern "C" void __real_music_track_play_default(int32_t track);
extern "C" void __wrap_music_track_play_default(int32_t track) {
    LogSound(fmt::format("music_track_play_default({})", track));
    __real_music_track_play_default(track);
}
QZ_SEAM_CUSTOM(music_main_fade_request)
extern "C" void __real_music_main_fade_request(int32_t volume, int32_t step, int32_t slot);
extern "C" void __wrap_music_main_fade_request(int32_t volume, int32_t step, int32_t slot) {
    LogSound(fmt::format("music_main_fade_request({}, {}, {})", volume, step, slot));
    __real_music_main_fade_request(volume, step, slot);
}
