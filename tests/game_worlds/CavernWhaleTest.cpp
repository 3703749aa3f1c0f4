// Jorrum, the whale of map 11: his level hooks run with the map, his collision joins the
// map's queries wherever he stands, he rises 100 a second from 0 to 1100 once the crank's
// scene raises him (at once raised when piece 23 was known before), and the player
// standing on him rises with him.
#include "CavernWorld.h"
#include "PadPlay.h"

#include "../game_world/CollisionMeshBuilder.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/plinketscore.h"
#include "core2/jv/cavern.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

namespace cavern_whale_test {

namespace {

using caverntest::kCavernMap;
using caverntest::Seen;

constexpr int32_t kWhaleModel = 2190;
constexpr float kWhaleX = 5500.0f;

// The whale's back, a square of 1000 on his origin, served as his model (after the
// harness has reset its seams).
void WhaleModel() {
    auto back = std::make_shared<qztest::CollisionMeshBuilder>(0);
    back->Floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
    back->Build();
    qztest::Seams().meshModels[kWhaleModel] = back;
}

// A floor of the map away from him, and the entrance.
std::shared_ptr<qztest::WorldKitMap> WhaleMap(Vec3i entrance) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i{ 2, -1, -1 }, Vec3i{ 8, 2, 0 });
    kit->Floor(2000.0f, -1000.0f, 3000.0f, 1000.0f, -300.0f);
    kit->Node(qztest::KitEntryPoint(1, entrance, 0));
    return kit;
}

// The pitches sound was played at through the slots, in order.
std::vector<float> PitchesOf(int32_t sound) {
    std::map<int, int> soundOf;
    std::map<int, float> pitchOf;
    std::vector<float> pitches;
    for (const std::string& call : qztest::SeamLog::Calls()) {
        int slot = 0;
        int id = 0;
        float pitch = 0.0f;
        if (std::sscanf(call.c_str(), "sfx_slot_set_sound(%d, %d)", &slot, &id) == 2) {
            soundOf[slot] = id;
        } else if (std::sscanf(call.c_str(), "sfx_slot_set_pitch(%d, %f)", &slot, &pitch) == 2) {
            pitchOf[slot] = pitch;
        } else if (std::sscanf(call.c_str(), "sfx_slot_play(%d)", &slot) == 1 && soundOf[slot] == sound) {
            pitches.push_back(pitchOf[slot]);
        }
    }
    return pitches;
}

Vec3f Player() {
    Vec3f p;
    player_pos_get(&p);
    return p;
}

// The crank beside him, and his back served low enough to be the crank's floor: the
// player who turns the crank by the pad stands on him when the crank's scene raises him.
constexpr int32_t kCrankId = 60;
constexpr int32_t kCrankModel = 1065;
constexpr float kCrankFloor = -2700.0f;
constexpr Vec3f kCrankFront = { 5700.0f, kCrankFloor, 450.0f };
constexpr Vec3f kCrankBehind = { 5700.0f, kCrankFloor, -450.0f };

std::shared_ptr<qztest::WorldKitMap> CrankOnHisBackMap() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i{ 2, -3, -1 }, Vec3i{ 8, 2, 0 });
    kit->Floor(2000.0f, -1000.0f, 3000.0f, 1000.0f, -300.0f);
    kit->Spawn(kCrankId, { 5700, -2620, -20 });
    kit->Draw(kCrankModel);
    kit->Node(qztest::KitEntryPoint(1, { 5700, -2690, -600 }, 0));
    return kit;
}

void LowBackModel() {
    auto back = std::make_shared<qztest::CollisionMeshBuilder>(0);
    back->Floor(-1000.0f, -1000.0f, 1000.0f, 1000.0f, kCrankFloor);
    back->Build();
    qztest::Seams().meshModels[kWhaleModel] = back;
}

int32_t CrankState() {
    ActorRecord* crank = actor_find_by_id(kCrankId);
    return crank != nullptr ? actor_state_get(crank) : -1;
}

// Walks through the crank toward to until it answers with state.
bool WalkThroughCrank(worldtest::WorldRun& world, const Vec3f& to, int32_t state) {
    worldtest::PadPlay pad(world);
    return worldtest::PlayUntil(world, [state] { return CrankState() == state; }, 150,
                                [&pad, to](int32_t) { pad.SteerAt(to); });
}

// The crank's three passes by the pad, each turn let run back to waiting.
bool TurnTheCrankThrice(worldtest::WorldRun& world) {
    const Vec3f sides[] = { kCrankFront, kCrankBehind };
    for (const Vec3f& side : sides) {
        if (!WalkThroughCrank(world, side, 2) || !worldtest::PadPlay(world).WalkTo(side) ||
            !worldtest::PlayUntil(world, [] { return CrankState() == 1; }, 60, [](int32_t) {})) {
            return false;
        }
    }
    return WalkThroughCrank(world, kCrankFront, 4);
}

TEST(CavernWhaleTest, TurnedUpByThePadHeRisesAHundredASecondWithThePlayerOnHimAndSoundsHisEnd) {
    worldtest::WorldRun world(CrankOnHisBackMap(), kCavernMap);
    LowBackModel();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(overlay2_jorrum_state(), 1);
    EXPECT_NEAR(Player().y, kCrankFloor, 5.0f) << "the player lands on his back";
    ASSERT_TRUE(TurnTheCrankThrice(world));
    ASSERT_TRUE(worldtest::PlayUntil(world, [] { return overlay2_jorrum_state() == 2; }, 6 * 30, [](int32_t) {}))
        << "the crank's scene raises him";
    ASSERT_TRUE(world.Step());
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(125)")) << "the rise's own sound";
    qztest::SeamLog::Clear();
    EXPECT_NEAR(overlay2_jorrum_height(), 0.0f, 10.0f);
    ASSERT_TRUE(world.Step(149));
    EXPECT_NEAR(overlay2_jorrum_height(), 500.0f, 10.0f) << "a hundred a second";
    EXPECT_NEAR(Player().y, kCrankFloor + overlay2_jorrum_height(), 10.0f) << "the player rises with him";
    EXPECT_TRUE(PitchesOf(127).empty());
    ASSERT_TRUE(worldtest::PlayUntil(world, [] { return overlay2_jorrum_state() == 3; }, 200, [](int32_t) {}));
    EXPECT_FLOAT_EQ(overlay2_jorrum_height(), 1100.0f);
    EXPECT_NEAR(Player().y, kCrankFloor + 1100.0f, 10.0f);
    const std::vector<float> pitches = PitchesOf(127);
    ASSERT_EQ(pitches.size(), 4u);
    const float expected[] = { 0.6f, 0.8f, 0.9f, 1.0f };
    for (size_t i = 0; i < 4; i++) {
        EXPECT_NEAR(pitches[i], expected[i], 0.01f) << i;
    }
}

TEST(CavernWhaleTest, WithPiece23KnownHeStartsRaisedAndNeverRisesOrGreets) {
    worldtest::WorldRun world(caverntest::Flat(), caverntest::kSwitchRoomMap);
    // The player arrives at his talk point.
    auto kit = WhaleMap({ 2500, 0, 0 });
    kit->Spawn(59, { 2500, 0, 0 });
    qztest::Seams().kitMaps[kCavernMap] = kit;
    WhaleModel();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_visit_set(23, 1); });
    ASSERT_TRUE(world.ChangeMap(kCavernMap));
    EXPECT_EQ(overlay2_jorrum_state(), 3);
    EXPECT_FLOAT_EQ(overlay2_jorrum_height(), 1100.0f);
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(overlay2_jorrum_state(), 3);
    EXPECT_FALSE(Seen(world.TraceOf("sound"), "sound(125)"));
    EXPECT_TRUE(PitchesOf(127).empty());
    EXPECT_FALSE(Seen(world.TraceOf("dialog"), "dialog(3371)"));
}

// The player walks up to his talk point on the floor and hears his greeting, reads it
// away, walks off and comes back: the greeting came once.
TEST(CavernWhaleTest, ChainedHeGreetsThePlayerWhoWalksUpToHimOncePerVisit) {
    auto kit = WhaleMap({ 2500, -300, 700 });
    kit->Spawn(59, { 2500, -300, 0 });
    worldtest::WorldRun world(kit, kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "700 away is not near";
    worldtest::PadPlay pad(world);
    const Vec3f talkPoint = { 2500.0f, -300.0f, 0.0f };
    const Vec3f away = { 2500.0f, -300.0f, 700.0f };
    ASSERT_TRUE(worldtest::PlayUntil(world, [&world] { return !world.TraceOf("dialog").empty(); }, 200,
                                     [&pad, talkPoint](int32_t) { pad.WalkToward(talkPoint); }))
        << "no greeting";
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(pad.WalkTo(away));
    ASSERT_TRUE(pad.WalkTo(talkPoint));
    ASSERT_TRUE(pad.Idle(10));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string>{ "dialog(3371)" });
}

// The player's place set by hand; ChainedHeGreetsThePlayerWhoWalksUpToHimOncePerVisit is the pad case.
TEST(CavernWhaleTest, ChainedHeGreetsThePlayerAtHisTalkPointOncePerVisit) {
    auto kit = WhaleMap({ 2500, 0, 600 });
    kit->Spawn(59, { 2500, 0, 0 });
    worldtest::WorldRun world(kit, kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "600 away is not near";
    for (int visit = 0; visit < 2; visit++) {
        qztest::Seams().playerPosition = Vec3f{ 2500.0f, 0.0f, 100.0f };
        ASSERT_TRUE(world.Step(10));
        qztest::Seams().playerPosition = Vec3f{ 2500.0f, 0.0f, 600.0f };
        ASSERT_TRUE(world.Step(10));
    }
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string>{ "dialog(3371)" });
}

TEST(CavernWhaleTest, SeenFromFarAwayHeIsNotDrawnButStillCollides) {
    worldtest::WorldRun world(WhaleMap({ 2500, 0, 0 }), kCavernMap);
    WhaleModel();
    ASSERT_TRUE(world.Boot());
    for (const float x : { -2700.0f, 11700.0f }) {
        caverntest::CameraOverride() = Vec3f{ x, 500.0f, 0.0f };
        qztest::SeamLog::Clear();
        ASSERT_TRUE(world.Step(3));
        EXPECT_TRUE(caverntest::Logged("touch_sphere_test(").empty()) << "not drawn from x " << x;
        world.game.OnGameThread([] {
            const Vec3f from = { kWhaleX, 300.0f, 0.0f };
            Vec3f to = { kWhaleX, -300.0f, 0.0f };
            Vec3f normal;
            EXPECT_NE(collision_query_all_tri(&from, &to, &normal, 0), nullptr);
            EXPECT_NEAR(to.y, 0.0f, 0.5f) << "his back";
        });
        ASSERT_TRUE(world.Step());
    }
    caverntest::CameraOverride() = Vec3f{ 5000.0f, 500.0f, 0.0f };
    qztest::SeamLog::Clear();
    ASSERT_TRUE(world.Step(3));
    EXPECT_FALSE(caverntest::Logged("touch_sphere_test(").empty()) << "drawn from nearby";
    caverntest::CameraOverride().reset();
}

struct Doorway {
    uint32_t surfaceFlags;
    const char* warp;
};

class CavernWhaleDoorwayTest : public testing::TestWithParam<Doorway> {};

// His back low under the crank, with a doorway surface of the kind at its far end (x 4550
// to 4850): the player turns the crank by the pad, rides him up, then walks onto the
// doorway and is taken inside.
TEST_P(CavernWhaleDoorwayTest, RaisedByThePadThePlayerWalksOntoHisDoorwayAndGoesInside) {
    worldtest::WorldRun world(CrankOnHisBackMap(), kCavernMap);
    qztest::Seams().kitMaps[34] = caverntest::Flat();
    auto back = std::make_shared<qztest::CollisionMeshBuilder>(0);
    back->Floor(-650.0f, -1000.0f, 1000.0f, 1000.0f, kCrankFloor);
    back->Floor(-950.0f, -150.0f, -650.0f, 150.0f, kCrankFloor, GetParam().surfaceFlags);
    back->Build();
    qztest::Seams().meshModels[kWhaleModel] = back;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(30));
    ASSERT_TRUE(TurnTheCrankThrice(world));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(world, [] { return overlay2_jorrum_state() == 3; }, 30 * 30,
                                     worldtest::ReadingTexts(world)))
        << "he was not raised";
    ASSERT_TRUE(worldtest::ReadAway(world));
    EXPECT_TRUE(caverntest::Logged("warp(").empty()) << "not on the doorway yet";
    const Vec3f doorway = { kWhaleX - 800.0f, 0.0f, 0.0f };
    ASSERT_TRUE(worldtest::PlayUntil(world, [] { return !caverntest::Logged("warp(").empty(); }, 300,
                                     [&pad, doorway](int32_t) { pad.WalkToward(doorway); }))
        << "the doorway took him nowhere";
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(caverntest::Logged("warp("), std::vector<std::string>{ GetParam().warp });
}

// The whale raised by hand with the player set on the doorway;
// RaisedByThePadThePlayerWalksOntoHisDoorwayAndGoesInside is the pad case.
TEST_P(CavernWhaleDoorwayTest, RaisedHisDoorwaySurfaceWarpsThePlayerInsideOncePerVisit) {
    worldtest::WorldRun world(WhaleMap({ 5500, 1150, 0 }), kCavernMap);
    qztest::Seams().kitMaps[34] = caverntest::Flat();
    auto back = std::make_shared<qztest::CollisionMeshBuilder>(0);
    back->Floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f, GetParam().surfaceFlags);
    back->Build();
    qztest::Seams().meshModels[kWhaleModel] = back;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { overlay2_jorrum_set_state(3); });
    for (int frame = 0; frame < 90 && caverntest::Logged("warp(").empty(); frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(caverntest::Logged("warp("), std::vector<std::string>{ GetParam().warp });
}

INSTANTIATE_TEST_SUITE_P(Surfaces, CavernWhaleDoorwayTest,
                         testing::Values(Doorway{ 2u, "warp(34, 5, 180)" }, Doorway{ 4u, "warp(34, 4, 0)" }));

} // namespace

}  // namespace cavern_whale_test
