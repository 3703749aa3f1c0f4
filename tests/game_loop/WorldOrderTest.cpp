// The fixed orders of the game start, a map change, the world update and the frame
// draw, as the calls into the subsystems not built yet show them; which map changes
// reset the world; the frames a request leaves undrawn.
#include "core2/state/gameloop.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "support/GameLoopHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace world_order_test {

namespace {

using qztest::SeamLog;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Calls = std::vector<std::string>;

// A map load after its "OnMapLoad", for a map with the given model fetches (the
// player's normal-form model, 846 on these maps, is fetched after them, and again by
// the player's model as the player is made) and its sky's model fetches.
// The map's model fetches, then, where the map has them, its lens flare's model and its
// sky's; the player's start fetches its effects' models.
Calls MapLoad(const Calls& fetches, const Calls& sky = {}, const Calls& flare = {}) {
    // The entries run in log order and are matched exactly, so a step moved in the map load has to
    // move here too. The model fetches come straight after "mapmodel_load", before the collision
    // provider is added.
    Calls calls { "FrameInterpolation_InvalidatePreviousRecord", "level_hooks_install", "shaman_hut_reset",
                  "collision_providers_reset", "anim_texture_table_new", "mapmodel_load" };
    calls.insert(calls.end(), fetches.begin(), fetches.end());
    calls.push_back("collision_provider_add_ex");
    // Model 846 is fetched here, between the player's assets and the hud's, and a second time
    // after "player_map_start"; both fetches are logged, so neither entry can be dropped as a
    // duplicate.
    calls.insert(calls.end(), { "player_model_asset_load", "asset_fetch_model(846)", "hud_assets_load" });
    // The flare is the last parameter but logs first: its fetches stand before "warps_unblock",
    // the sky's only after "camera_init". An empty list adds nothing, so a map without either
    // passes only its model fetches.
    calls.insert(calls.end(), flare.begin(), flare.end());
    calls.insert(calls.end(), { "warps_unblock", "OnMapLoadStub", "camera_init" });
    calls.insert(calls.end(), sky.begin(), sky.end());
    const Calls rest { "fx_projectile_kinds_init", "map_scan_marker22", "player_map_start",
                       "asset_fetch_model(864)",   "asset_fetch_model(846)", "mapevent_init",
                       "camera_map_start",         "level_visit_flag_set",   "font_load_for_map" };
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

// Appends the parts in the order given, so one expected list can mix literal calls with the shared
// ones; an empty part leaves no trace.
Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The actor array's step at the start of the actor work forwards to spawnqueue_forbid.
const Calls kWorldUpdate { "warp_update",           "hud_items_update",    "weather_update",
                           "camera_script_end_check", "spawnqueue_forbid", "actor_platform_update",
                           "player_frame_update",   "mapevent_update",     "actor_seen_flags_clear" };

// Closes the frame for maps with one model and with two alike; only the list between kWorldUpdate
// and this one differs between them.
const Calls kFrameAfterWorld { "OnWorldDraw", "text_overlay_draw", "marker_draw_list_a", "pausemenu_draw", "dialog_draw",
                               "hud_items_draw", "OnHudDraw", "font_print_draw", "pass:printbuffer",
                               "transition_draw" };

// Boots the game afresh for each test, so each starts in map 31 with the boot's calls still in the
// log. A test that looks at later calls has to clear the log first.
class WorldOrderTest : public testing::Test {
  protected:
    void SetUp() override {
        game.Boot();
        // A fatal failure in SetUp keeps the test body from running, so the tests may take map 31
        // as the map they leave.
        ASSERT_EQ(map_current_id(), 31);
    }

    // Places the request on the game thread and runs the single turn that carries it out, so the
    // new map is loaded on return. The ASSERT leaves only this helper: after a failed turn the
    // calling test still goes on to its own checks.
    void ChangeMap(int32_t map, int32_t entrance, bool reset = false) {
        // Captured by value, so the request does not depend on this call's locals.
        game.OnGameThread([=] {
            if (reset) {
                gameloop_map_change_request_reset(map, entrance, 0);
            } else {
                gameloop_map_change_request(map, entrance, 0);
            }
        });
        ASSERT_TRUE(game.RunTurns(1));
    }

    qztest::GameLoopHarness game;
};

TEST_F(WorldOrderTest, GameStartResetsTheWorldLoadsTheFirstMapAndEntersPlay) {
    // The start calls "world_reset(31)" before any cleanup and enters section 31 twice, once on
    // each side of "level_leave_cleanup(1)". There is no map to leave, so "OnMapLoad" gets 0 as
    // its first argument and no unload is logged. The start ends in "transition_start_map_in",
    // where a map change ends in "OnMapLoaded".
    const Calls expected = Join({ { "world_reset(31)", "section_enter(31)", "level_leave_cleanup(1)",
                                    "section_enter(31)", "camera_set_world_state(3, 3)", "mapevent_set_active(3, 3)",
                                    "OnMapLoad(0, 31, 0)" },
                                  MapLoad({ "asset_fetch_model(5278)", "asset_fetch_model(5280)" }, { "asset_fetch_model(1993)" },
                                          { "asset_fetch_model(2178)" }),
                                  { "camera_set_world_state(3, 2)", "mapevent_set_active(3, 2)",
                                    "transition_start_map_in" } });
    // The log is not cleared beforehand, because the calls wanted are those of Boot in SetUp.
    EXPECT_THAT(SeamLog::Calls(), ElementsAreArray(expected));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_EQ(gsworld_state_get(), WORLD_STATE_ACTIVE);
}

// The camera's tests seam the segment query: the map model registers the real one.
extern "C" const QZCollisionTri* __real_mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal,
                                                                 uint32_t mask);

TEST_F(WorldOrderTest, TheMapModelRegistersItsCollisionQueriesWithItsLastHitAsOwner) {
    const auto& providers = qztest::Seams().providers;
    // Fatal, because the lines below index the first entry. The count also shows that one load
    // adds a single provider.
    ASSERT_EQ(providers.size(), 1u);
    // The __real_ name is the linker's --wrap spelling for the function behind a wrapper. The
    // plain name would resolve to the wrapper in this file, and the addresses would differ.
    EXPECT_EQ(providers[0].line, &__real_mapmodel_collision_line);
    EXPECT_EQ(providers[0].swept, &mapmodel_collision_swept_sphere);
    EXPECT_EQ(providers[0].sphere, &mapmodel_collision_sphere);
    // Fatal, since the owner callback is called below.
    ASSERT_NE(providers[0].owner, nullptr);
    // Nothing hit yet: no owner.
    EXPECT_EQ(mapmodel_last_hit_model(), -1);
    // The callback is asked at the time of use, so it answers for the last hit: index -1 has to
    // come out as a null owner, not as a lookup with -1.
    EXPECT_EQ(providers[0].owner(), nullptr);
}

TEST_F(WorldOrderTest, FrameUpdatesTheWorldThenDrawsBothModelsWithTheTranslucentBetweenParticlePasses) {
    SeamLog::Clear();
    ASSERT_TRUE(game.RunTurns(1));
    // With two models the particles are split: pass 4 draws before the translucent model and pass
    // 0 after it. The markers of list b follow the translucent model, and the map effects' emitter
    // waits until after the second particle pass. "spawnqueue_forbid" opens the drawing and
    // "spawnqueue_allow" closes it; the update's list has a forbid of its own but no allow, so the
    // frame's only allow is this last one.
    const Calls world { "spawnqueue_forbid",
                        "pass:sky",
                        "skybox_draw",
                        "pass:map_opa",
                        "mapmodel_draw_opaque",
                        "level_hook_draw",
                        "pass:player",
                        "player_draw",
                        "OnPlayerDraw",
                        "props",
                        "pass:plinketlist",
                        "fx_pieces_draw",
                        "trail_sets_draw",
                        "pass:part_pass0",
                        "particle_emitters_draw_pass4",
                        "pass:map_xlu",
                        "mapmodel_draw_translucent",
                        "marker_draw_list_b",
                        "pass:part_pass1",
                        "particle_emitters_draw_pass0",
                        "mapfx_emitter_draw",
                        "hub_overlay_draw",
                        "lensflare_draw",
                        "camera_fog_draw_hook",
                        "spawnqueue_allow" };
    EXPECT_THAT(SeamLog::Calls(), ElementsAreArray(Join({ kWorldUpdate, world, kFrameAfterWorld })));
}

TEST_F(WorldOrderTest, MapChangeUnloadsLoadsAndDrawsAnOpaqueOnlyMapWithThePlayerBeforeTheProps) {
    // Drops the boot's calls, which hold a map load of their own.
    SeamLog::Clear();
    ChangeMap(143, 2);
    // The states go from 2 to 3 before the unload, and the old map's parts are freed before
    // "section_enter(143)" and the new load. "OnMapLoad" and "OnMapLoaded" both get the map left,
    // the map entered and the entrance: 31, 143, 2. This map has one model fetch and neither sky
    // nor flare, so MapLoad gets a single list.
    const Calls change = Join({ { "camera_set_world_state(2, 3)", "mapevent_set_active(2, 3)", "gsworld_unload",
                                  "camera_set_world_state(3, 3)", "mapevent_set_active(3, 3)", "mapfx_emitter_free",
                                  "mapevent_free", "player_end", "mapmodel_free", "marker_pool_free",
                                  "player_model_asset_release", "anim_texture_table_free", "level_leave_cleanup(1)",
                                  "section_enter(143)", "camera_set_world_state(3, 3)", "mapevent_set_active(3, 3)",
                                  "OnMapLoad(31, 143, 2)" },
                                MapLoad({ "asset_fetch_model(5235)" }),
                                { "camera_set_world_state(3, 2)", "mapevent_set_active(3, 2)",
                                  "OnMapLoaded(31, 143, 2)" } });
    // The turn that changes the map updates and draws nothing else.
    EXPECT_THAT(SeamLog::Calls(), ElementsAreArray(change));
    // One model means no second layer, which goes with the other draw order expected below.
    EXPECT_FALSE(mapmodel_has_both_layers());

    SeamLog::Clear();
    ASSERT_TRUE(game.RunTurns(1));
    // Without a translucent model the map effects' emitter moves up before the player, the markers
    // of list b follow the props directly, and one "pass:part_draw" drawing all emitters stands in
    // for the two particle passes.
    const Calls world { "spawnqueue_forbid",
                        "pass:sky",
                        "skybox_draw",
                        "pass:map_opa",
                        "mapmodel_draw_opaque",
                        "level_hook_draw",
                        "mapfx_emitter_draw",
                        "pass:player",
                        "player_draw",
                        "OnPlayerDraw",
                        "props",
                        "marker_draw_list_b",
                        "pass:plinketlist",
                        "fx_pieces_draw",
                        "trail_sets_draw",
                        "hub_overlay_draw",
                        "pass:part_draw",
                        "particle_emitters_draw_all",
                        "lensflare_draw",
                        "camera_fog_draw_hook",
                        "spawnqueue_allow" };
    EXPECT_THAT(SeamLog::Calls(), ElementsAreArray(Join({ kWorldUpdate, world, kFrameAfterWorld })));
}

TEST_F(WorldOrderTest, WorldResetsOnlyOnALevelChangeOrWhenAsked) {
    // Maps 31 to 33 share level 1, and 40 and 41 share level 2. The table is set before the first
    // change, since the outcome of each step rests on it.
    qztest::Seams().levelOfMap = { { 31, 1 }, { 32, 1 }, { 33, 1 }, { 40, 2 }, { 41, 2 } };
    struct Step {
        int32_t map;
        bool reset;
        bool expectWorldReset;
    };
    // The steps build on each other, each leaving the map the one before it entered, so their
    // order matters. 31 to 32 stays in level 1 and resets nothing; 31 to 40 goes from level 1 to 2
    // and resets unasked; the last step reloads 41 from 41 and resets only because it was asked
    // to.
    for (const Step& step : { Step { 32, false, false }, Step { 33, true, true }, Step { 31, false, false },
                              Step { 40, false, true }, Step { 41, false, false }, Step { 41, true, true } }) {
        SeamLog::Clear();
        ChangeMap(step.map, 0, step.reset);
        EXPECT_EQ(map_current_id(), step.map);
        // The filter takes bare names and returns the entries with their arguments, in log order,
        // such as "world_reset(33)" for "world_reset".
        const Calls resets = SeamLog::Calls({ "world_reset", "world_leave_level", "level_leave_cleanup" });
        if (step.expectWorldReset) {
            // The cleanup comes first, then leaving the level, then the reset with the new map's
            // number; at the game start the reset comes before the cleanup instead.
            EXPECT_THAT(resets, ElementsAre("level_leave_cleanup(1)", "world_leave_level",
                                            "world_reset(" + std::to_string(step.map) + ")"))
                << "map " << step.map;
        } else {
            // The cleanup runs on every map change, so it cannot serve as a sign of a reset.
            EXPECT_THAT(resets, ElementsAre("level_leave_cleanup(1)")) << "map " << step.map;
        }
    }
}

TEST_F(WorldOrderTest, IntroRequestLeavesItsTwoFirstFramesUndrawn) {
    ASSERT_TRUE(game.RunTurns(2));
    // The counts below are relative to this one, as the turns before have already presented
    // frames.
    const int presented = game.Presented();
    SeamLog::Clear();
    game.OnGameThread([] {
        // The target is set before the request, and playback then starts with it: map 31, entrance
        // 0.
        gameloop_map_target_set(31, 0);
        gameloop_request_set(MODE_REQUEST_INTRO);
    });
    // The turn that takes the request draws nothing; the next two are updated but not
    // drawn.
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_INTRO);
    EXPECT_EQ(game.Presented(), presented);
    // Three turns give two updates: the first turn only switches the mode. The fourth turn, run
    // below, is the first to present again.
    EXPECT_EQ(SeamLog::Count("demo_update"), 2u);
    EXPECT_EQ(SeamLog::Calls({ "demo_begin_playback" }), (Calls { "demo_begin_playback(31, 0)" }));
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(game.Presented(), presented + 1);
}

TEST_F(WorldOrderTest, IgnoredRequestsAreTakenAndTheFrameGoesOn) {
    // The count is read anew for each request. A request that is acted on, such as a map change or
    // the intro, leaves its turn undrawn, so one more frame in the same turn shows that these did
    // not cut it short.
    for (int32_t request : { 4, 5, 13, 200 }) {
        const int presented = game.Presented();
        game.OnGameThread([=] { gameloop_request_set(request); });
        ASSERT_TRUE(game.RunTurns(1));
        EXPECT_EQ(game.Presented(), presented + 1) << "request " << request;
        EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    }
}

TEST_F(WorldOrderTest, MapWithoutADescriptorOrWithoutItsModelLoadsEmpty) {
    // Map 3 has no row in the descriptor table; map 32's translucent model is missing.
    qztest::Seams().missingModels = { 5285 };
    // The order matters: the checks after the loop look at the models of the map loaded last, 32.
    for (int32_t map : { 3, 32 }) {
        SeamLog::Clear();
        ChangeMap(map, 0);
        EXPECT_EQ(map_current_id(), map);
        EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
        EXPECT_FALSE(mapmodel_has_both_layers()) << "map " << map;
        // Draws a frame with the missing models, so the draw path has to cope with null layers as
        // well as the load.
        ASSERT_TRUE(game.RunTurns(1));
    }
    // The last map's opaque model: the seams' empty one, as the asset cache holds it.
    const std::vector<uint8_t>& empty = qztest::Seams().emptyModel;
    // Fatal, because the memcmp below would read through the pointer.
    ASSERT_NE(mapmodel_get(0), nullptr);
    EXPECT_EQ(std::memcmp(mapmodel_get(0), empty.data(), empty.size()), 0);
    EXPECT_EQ(mapmodel_get(1), nullptr);
    EXPECT_EQ(mapmodel_get(2), nullptr);
    // Covers the frames drawn in the loop: drawing with absent models must not leave commands the
    // renderer does not know.
    EXPECT_THAT(game.UnknownCommandLines(), testing::IsEmpty());
}

} // namespace

}  // namespace world_order_test
