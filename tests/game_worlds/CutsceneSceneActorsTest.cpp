// The final battle unit's scene actors on the cutscene maps and the music zone: the
// sound-cue actor's lists, the timed effect's wait and the music actor the zone
// brings in and out.
#include "CutsceneWorld.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/cutscenes/scene_actors.h"
#include "core2/level/world_actors.h"

#include <gtest/gtest.h>

namespace cutscene_scene_actors_test {

namespace {

using cutscenetest::kCutsceneMap;
using cutscenetest::Seen;

// The yaw is not a facing here but the number that picks the actor's sound list: the cases below
// use 3 for an eight-entry list, 0 for one that opens with sound 107, and 7 for none.
std::shared_ptr<qztest::WorldKitMap> SoundCueMap(int32_t yaw) {
    auto kit = cutscenetest::Flat();
    kit->Spawn(387, { 300, 0, 300 }, yaw).Node(qztest::KitEntryPoint(1, { 0, 0, 600 }, 0));
    return kit;
}

// The sound ids played while the main music reports markers sequence markers 106, one
// a frame.
std::vector<int32_t> CueSounds(worldtest::WorldRun& world, int32_t markers) {
    // Runs one frame per marker and gathers ids in play order. A result shorter than markers means
    // that some markers brought no sound.
    std::vector<int32_t> ids;
    for (int32_t m = 0; m < markers; m++) {
        world.game.OnGameThread([] {
            // Cleared every frame, as the ids are copied out after each step; otherwise earlier
            // sounds would be collected again.
            Seen().sounds.clear();
            // Set to 1 and not added to, so a marker nobody took does not pile up and give a later
            // frame two.
            Seen().markers106 = 1;
        });
        EXPECT_TRUE(world.Step());
        for (const auto& sound : Seen().sounds) {
            ids.push_back(sound.id);
        }
    }
    return ids;
}

// Twelve markers go to a list of eight, so the last four must add nothing: the list neither wraps
// round nor repeats its last entry.
TEST(CutsceneSceneActorsTest, ASoundCueActorPlaysItsListOneEntryAMarker) {
    worldtest::WorldRun world(SoundCueMap(3), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    world.game.OnGameThread([] { Seen().sounds.clear(); });
    ASSERT_TRUE(world.Step(5));
    EXPECT_TRUE(Seen().sounds.empty()) << "nothing without a marker";
    // Eight entries, then silence however many markers follow.
    EXPECT_EQ(CueSounds(world, 12), std::vector<int32_t>({ 93, 94, 93, 94, 68, 93, 94, 93 }));
}

// Looks at the first recorded sound only. The volume is written as 255 * 128, which is 32640.
TEST(CutsceneSceneActorsTest, ASoundCueEntryPlaysAtItsPitchAndVolume) {
    worldtest::WorldRun world(SoundCueMap(0), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] {
        Seen().sounds.clear();
        Seen().markers106 = 1;
    });
    ASSERT_TRUE(world.Step());
    ASSERT_FALSE(Seen().sounds.empty());
    EXPECT_EQ(Seen().sounds[0].id, 107);
    EXPECT_FLOAT_EQ(Seen().sounds[0].pitch, 0.5f);
    EXPECT_EQ(Seen().sounds[0].volume, 255 * 128);
}

// The markers are still offered, so the silence comes from the yaw and not from a lack of cues.
TEST(CutsceneSceneActorsTest, AYawThatPicksNoListPlaysNothing) {
    worldtest::WorldRun world(SoundCueMap(7), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(CueSounds(world, 5).empty());
}

// Yaw 8 gives 8 x 0.25 = 2 seconds, or 60 frames at thirty a second. The checks after 54 and 64
// frames bracket the change from state 1 to 2 without pinning its exact frame.
TEST(CutsceneSceneActorsTest, ATimedEffectWaitsAQuarterSecondPerDegree) {
    auto kit = cutscenetest::Flat();
    kit->Spawn(834, { 300, 0, 300 }, 8).Node(qztest::KitEntryPoint(1, { 300, 0, 600 }, 0));
    worldtest::WorldRun world(kit, kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ActorRecord* effect = actor_find_by_id(834);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(world.Step(54));
    EXPECT_EQ(actor_state_get(effect), 1);
    ASSERT_TRUE(world.Step(10));
    effect = actor_find_by_id(834);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(actor_state_get(effect), 2) << "two seconds on, it plays";
}

// Yaw 4 gives one second, about 30 frames, bracketed by the checks after 24 and 34.
TEST(CutsceneSceneActorsTest, ATimedSparkleWaitsItsYawInQuartersThenPlaysOnceAndLeaves) {
    auto kit = cutscenetest::Flat();
    kit->Spawn(488, { 300, 0, 300 }, 4).Node(qztest::KitEntryPoint(1, { 300, 0, 600 }, 0));
    worldtest::WorldRun world(kit, kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ActorRecord* sparkle = actor_find_by_id(488);
    ASSERT_NE(sparkle, nullptr);
    ASSERT_TRUE(world.Step(24));
    EXPECT_EQ(actor_state_get(sparkle), 1) << "a second's wait for four degrees";
    ASSERT_TRUE(world.Step(10));
    sparkle = actor_find_by_id(488);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(actor_state_get(sparkle), 2);
    ASSERT_NE(sparkle->emitters[0], nullptr) << "its sparks' emitter";
    // Ends as soon as the actor is gone; the limit of 200 frames turns one that never leaves into
    // a failure below instead of an endless loop.
    for (int32_t frame = 0; frame < 200 && actor_find_by_id(488) != nullptr; frame++) {
        ASSERT_TRUE(world.Step());
    }
    EXPECT_EQ(actor_find_by_id(488), nullptr) << "gone once its animation has played";
}

// Calls the warp handler directly, with no player walking through the zone. In the case below 54
// brings the music actor in and 55 sends it away.
void Zone(worldtest::WorldRun& world, int32_t warpId) {
    world.game.OnGameThread([warpId] { warpevent_final_battle(warpId, nullptr, nullptr); });
    EXPECT_TRUE(world.Step());
}

int32_t MusicActors() {
    int32_t n = 0;
    for (int32_t i = 0; i < actor_array_count(); i++) {
        // An actor marked for removal can still sit in the array, so it is left out of the count.
        n += actor_id_of(actor_array_at(i)) == 412 && !actor_removal_pending(actor_array_at(i)) ? 1 : 0;
    }
    return n;
}

// The order matters: leaving comes first, while there is nothing to remove, then two entries in a
// row that must yield one actor, then a real exit and a second visit.
TEST(CutsceneSceneActorsTest, TheMusicZoneBringsOneMusicActorInAndOut) {
    worldtest::WorldRun world(cutscenetest::Flat(), cutscenetest::kMountainMap);
    ASSERT_TRUE(world.Boot());
    Zone(world, 55);
    EXPECT_EQ(MusicActors(), 0) << "leaving without a music actor does nothing";
    Zone(world, 54);
    Zone(world, 54);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(MusicActors(), 1);
    // The trace shows that the second entry spawned nothing. The count of live actors alone would
    // also pass if an extra one had come and gone.
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("spawn"), "spawn(412, 0, 0, 0)"), 1);
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(172)"), 1);
    EXPECT_TRUE(music_track_is_playing(172));
    Zone(world, 55);
    // The actor fades before it goes, so its absence is checked only after 60 frames.
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(MusicActors(), 0) << "the actor faded out";
    EXPECT_FALSE(music_track_is_playing(172)) << "no track 172 outlives its actor";
    Zone(world, 54);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(MusicActors(), 1) << "a new visit brings a new one";
}

} // namespace

}  // namespace cutscene_scene_actors_test
