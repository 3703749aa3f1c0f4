// The move pads and the lobby eyes: the flight pad rises on its switch and breaks apart
// when its timer runs out; the shock-jump pad's cheat teaches its move and shows it at
// once, and the pad circles its place, fading in when its switch was only pressed; the
// eyes pay their piece only after both are struck, and never twice.
#include "HubWorld.h"
#include "PadPlay.h"

#include "core1/vec3.h"
#include "core1/vimgr.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/actor/spawnable.h"
#include "core2/fx/particle.h"
#include "core2/hud/plinketscore.h"
#include "core2/lair/lair_internal.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hub_pad_test {

namespace {

using hubtest::kHubMap;

constexpr int32_t kFlightPadId = 583;
constexpr int32_t kJumpPadId = 585;
constexpr int32_t kLeftEyeId = 601;
constexpr int32_t kRightEyeId = 602;
constexpr int32_t kOtherHubMap = 106;

std::shared_ptr<qztest::WorldKitMap> With(int32_t actorId) {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(actorId, { 600, 0, 600 }, 0));
    return kit;
}

float Height(int32_t actorId) {
    const auto live = worldtest::LiveActors(actorId);
    return live.empty() ? -99999.0f : live[0]->position.y;
}

TEST(HubFlightPadTest, ThePadRisesOnItsSwitchAndBreaksWhenItsTimerEnds) {
    worldtest::WorldRun world(With(kFlightPadId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(Height(kFlightPadId), -300.0f);
    world.game.OnGameThread([] { flags_map_set(0, 1); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Height(kFlightPadId), 0.0f);
    EXPECT_FALSE(flags_map_get(1)) << "the timer starts 3 s later";
    ASSERT_TRUE(world.Step(92));
    EXPECT_TRUE(flags_map_get(1));
    EXPECT_EQ(gamestate_item_get(6), 1);
    EXPECT_EQ(Height(kFlightPadId), 0.0f);
    world.ClearTrace();
    // The timer runs out.
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Height(kFlightPadId), -300.0f);
    EXPECT_FALSE(flags_map_get(0));
    EXPECT_FALSE(flags_map_get(1));
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound(182)"), 1);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Height(kFlightPadId), -300.0f) << "sunk until the switch is pressed again";
}

TEST(HubJumpPadTest, ItsCheatTeachesTheShockJumpAndShowsThePadAtOnce) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    qztest::Seams().kitMaps[kOtherHubMap] = With(kJumpPadId);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_global_set(134, 1);
        ability_set(13, 0);
    });
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    EXPECT_EQ(ability_test_bit(13), 1);
    EXPECT_TRUE(flags_progress_get(198));
    EXPECT_TRUE(flags_progress_get(199));
    const auto live = worldtest::LiveActors(kJumpPadId);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->position.y, 0.0f);
    EXPECT_EQ(actor_alpha_get(live[0]), 255u);
}

// The pad's two spark emitters live in the map's emitter list from its first update and
// leave it with the pad, however early it goes.
TEST(HubJumpPadTest, ItsSparkEmittersGoWithThePadRemovedInItsFirstFrames) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    for (int32_t frames : { 1, 3 }) {
        int32_t before = 0;
        ActorMarker* pad = nullptr;
        world.game.OnGameThread([&] {
            before = particle_emitters_count();
            const Vec3i at = { 300, 0, 300 };
            ActorRecord* actor = spawnable_spawn(kJumpPadId, &at, 0);
            pad = actor != nullptr ? actor->marker : nullptr;
        });
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(world.Step(frames));
        EXPECT_EQ(particle_emitters_count(), before + 2) << frames;
        world.game.OnGameThread([pad] { actor_remove(pad); });
        ASSERT_TRUE(world.Step(2));
        EXPECT_EQ(particle_emitters_count(), before) << frames;
    }
}

struct OrbitCase {
    const char* name;
    // Whether the pad's move was taught (its flag 199) or its switch only pressed.
    bool active;
};

class HubJumpPadOrbitTest : public testing::TestWithParam<OrbitCase> {};

// Spawn number 100 and yaw 90: the pad circles its place 200 away, starting from the
// yaw, by 2.5 degrees per three retraces; a pad whose switch was only pressed waits 24
// updates unseen, then fades in by the retraces per update.
TEST_P(HubJumpPadOrbitTest, ThePadCirclesItsPlaceAtTwiceItsNumber) {
    const OrbitCase& c = GetParam();
    auto kit = hubtest::Floor();
    NodeProp node = qztest::KitNode(6, kJumpPadId, { 600, 0, 600 }, 100);
    node.spawnWord = 90;
    kit->Node(node);
    worldtest::WorldRun world(kit, kHubMap);
    ASSERT_TRUE(world.Boot());
    const auto live = worldtest::LiveActors(kJumpPadId);
    ASSERT_EQ(live.size(), 1u);
    ActorRecord* pad = live[0];
    ASSERT_EQ(pad->optionWord & lair::kSetUp, 0u) << "the flags come before its first update";
    world.game.OnGameThread([&c] {
        flags_progress_set(198, 1);
        flags_progress_set(199, c.active ? 1 : 0);
    });
    const float retraces = static_cast<float>(vimgr_min_retraces_get());
    const float step = retraces / 3.0f * 2.5f;
    // Up to the first update that moves it off its place.
    for (int32_t frame = 0; frame < 10 && pad->position.x == 600.0f && pad->position.z == 600.0f; frame++) {
        ASSERT_TRUE(world.Step());
    }
    std::vector<uint32_t> alphas;
    for (int32_t update = 1; update <= 200; update++) {
        Vec3f offset;
        vec3f_rotate_pitch_yaw_deg(&offset, 0.0f, std::fmod(90.0f + step * static_cast<float>(update), 360.0f),
                                   200.0f, 0.0f, 0.0f);
        ASSERT_NEAR(pad->position.x, 600.0f + offset.x, 0.5f) << "update " << update;
        ASSERT_NEAR(pad->position.z, 600.0f + offset.z, 0.5f) << "update " << update;
        ASSERT_EQ(pad->position.y, 0.0f);
        alphas.push_back(actor_alpha_get(pad));
        ASSERT_TRUE(world.Step());
    }
    if (c.active) {
        EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 255u), 200);
        return;
    }
    const auto unseen = static_cast<size_t>(std::count(alphas.begin(), alphas.end(), 0u));
    EXPECT_EQ(unseen, 24u);
    const auto r = static_cast<uint32_t>(retraces);
    for (size_t i = unseen; i < alphas.size(); i++) {
        EXPECT_EQ(alphas[i], std::min(255u, r * static_cast<uint32_t>(i - unseen + 1))) << "update " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, HubJumpPadOrbitTest,
                         testing::Values(OrbitCase { "Taught", true }, OrbitCase { "OnlyPressed", false }),
                         [](const testing::TestParamInfo<OrbitCase>& info) { return std::string(info.param.name); });

// Raises both eyes (the world's switch), strikes the eye of the id and lets it sink.
void Strike(worldtest::WorldRun& world, int32_t eyeId) {
    world.game.OnGameThread([eyeId] {
        const auto live = worldtest::LiveActors(eyeId);
        ASSERT_EQ(live.size(), 1u);
        marker_collision_callback_call(live[0]->marker, player_marker_get(), 2);
    });
    ASSERT_TRUE(world.Step(30));
}

// With the world's switch pressed, the player rolls into the risen eyes until both are
// struck: each sinks and the piece's jingle plays.
TEST(HubEyePadTest, RolledIntoBothEyesTheyPayThePiece) {
    auto kit = With(kLeftEyeId);
    kit->Draw(1287).Draw(1288);
    worldtest::WorldRun world(kit, kHubMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { flags_global_set(188, 1); });
    ASSERT_TRUE(worldtest::StepUntil(world, 120, [] { return flags_progress_get(155); })) << "the eyes rise";
    world.ClearTrace();
    const Vec3f eyes = { 600.0f, 0.0f, 600.0f };
    worldtest::PadPlay pad(world);
    const auto bothStruck = [] { return flags_progress_get(156) && flags_progress_get(157); };
    for (int32_t run = 0; run < 3 && !bothStruck(); run++) {
        ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, -600.0f }));
        ASSERT_TRUE(pad.Roll(eyes, 300.0f, bothStruck));
    }
    ASSERT_TRUE(bothStruck()) << "left " << flags_progress_get(156) << ", right " << flags_progress_get(157);
    ASSERT_TRUE(world.Step(30));
    EXPECT_LT(Height(kLeftEyeId), -50.0f) << "the struck eyes sink";
    EXPECT_LT(Height(kRightEyeId), -50.0f);
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(45)"), 1);
}

// The strikes given by hand; HubEyePadTest.RolledIntoBothEyesTheyPayThePiece plays them with the pad.
class HubEyeTest : public testing::TestWithParam<bool> {};

TEST_P(HubEyeTest, ThePieceComesOnlyAfterBothEyesAndNeverWhenKnown) {
    const bool known = GetParam();
    worldtest::WorldRun world(With(kLeftEyeId), kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([known] {
        flags_global_set(188, 1);
        if (known) {
            puzzlepiece_visit_set(53, 1);
        }
    });
    ASSERT_TRUE(world.Step(60));
    ASSERT_TRUE(flags_progress_get(155)) << "the eyes have risen";
    ASSERT_EQ(Height(kLeftEyeId), 0.0f);
    ASSERT_EQ(Height(kRightEyeId), 0.0f);
    world.ClearTrace();
    Strike(world, kLeftEyeId);
    EXPECT_TRUE(flags_progress_get(156));
    EXPECT_LT(Height(kLeftEyeId), -50.0f) << "the struck eye sinks";
    EXPECT_EQ(Height(kRightEyeId), 0.0f);
    EXPECT_TRUE(world.TraceOf("track").empty()) << "no piece after one eye";
    Strike(world, kRightEyeId);
    EXPECT_TRUE(flags_progress_get(157));
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(45)"), known ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Piece, HubEyeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Known" : "New"; });

} // namespace

}  // namespace hub_pad_test
