// The two sleds of the peak: the race sled stands ready only while the first race is
// available and takes only the walrus-form player landing on it from above; the ride
// sled carries the player in his own form down its path with its five cameras.
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core2/actor/markers.h"
#include "core2/map/mapspecificflags.h"
#include "core2/zv/movestate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace peak_sled_test {

namespace {

using namespace peaktest;

constexpr int32_t kRideSled = 385;
constexpr int32_t kRaceSled = 386;
constexpr int32_t kSledModel = 850;
const Vec3i kSledAt = { 400, 0, 400 };

std::shared_ptr<qztest::WorldKitMap> SledKit(int32_t sled) {
    Course course;
    course.gates = {};
    course.racer = false;
    auto kit = CourseKit(course);
    kit->Spawn(sled, kSledAt);
    return kit;
}

ActorRecord* Sled(int32_t id) {
    return actor_find_by_id(id);
}

TEST(PeakSledTest, TheRaceSledShowsOnlyWhileTheFirstRaceIsAvailable) {
    worldtest::WorldRun world(SledKit(kRaceSled), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(Sled(kRaceSled), nullptr);
    EXPECT_EQ(actor_state_get(Sled(kRaceSled)), 1) << "hidden";
    world.game.OnGameThread([] { flags_map_set(4, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(Sled(kRaceSled)), 2) << "ready";
    world.game.OnGameThread([] { flags_map_set(4, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(Sled(kRaceSled)), 1) << "hidden again";
}

struct MountCase {
    const char* name;
    int32_t form;
    float above;
};

class PeakRaceSledMountTest : public testing::TestWithParam<MountCase> {};

// A touch the sled refuses leaves it ready, whatever the player's state would answer.
// Beside it the race's pad case (PeakRaceTest) jumps the walrus onto the sled.
TEST_P(PeakRaceSledMountTest, OnlyTheWalrusFromMoreThanTwentyAboveIsTaken) {
    const MountCase& c = GetParam();
    worldtest::WorldRun world(SledKit(kRaceSled), kPeakMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_map_set(4, 1); });
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([&] {
        player_transform_set(c.form);
        const Vec3f at = { static_cast<float>(kSledAt.x), c.above, static_cast<float>(kSledAt.z) };
        player_pos_set(&at);
    });
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] {
        ActorRecord* sled = Sled(kRaceSled);
        marker_collision_callback_call(sled->marker, player_marker_get(), 0);
    });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_state_get(Sled(kRaceSled)), 2);
}

INSTANTIATE_TEST_SUITE_P(Touches, PeakRaceSledMountTest,
                         testing::Values(MountCase { "own_form_above", 1, 60.0f },
                                         MountCase { "walrus_level", 4, 10.0f }),
                         [](const testing::TestParamInfo<MountCase>& info) { return std::string(info.param.name); });

// The ride sled on a path of 900 units, which it rides in nine seconds.
std::shared_ptr<qztest::WorldKitMap> RideKit() {
    auto kit = SledKit(kRideSled);
    kit->Node(qztest::KitPathNode(1, 2, { 400, 0, 400 }))
        .Node(qztest::KitPathNode(2, 3, { 400, 0, 850 }))
        .Node(qztest::KitPathNode(3, 0, { 400, 0, 1300 }));
    return kit;
}

// The player walks from his entrance into the ride sled, which takes him down its path.
TEST(PeakSledTest, ThePlayerWalkingIntoTheRideSledIsCarriedToItsEnd) {
    auto kit = RideKit();
    kit->Draw(kSledModel);
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(actor_state_get(Sled(kRideSled)), 1);
    worldtest::PadPlay pad(world);
    const Vec3f sled = { static_cast<float>(kSledAt.x), 0.0f, static_cast<float>(kSledAt.z) };
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return Sled(kRideSled) == nullptr || actor_state_get(Sled(kRideSled)) != 1; }, 600,
        [&pad, sled](int32_t) { pad.SteerAt(sled); }))
        << "the sled takes the player who walks into it";
    EXPECT_TRUE(flags_map_get(11));
    ASSERT_TRUE(worldtest::StepUntil(world, 400, [] { return flags_map_get(1) != 0; }))
        << "the arrival at the path's end";
    EXPECT_TRUE(flags_map_get(9)) << "ridden";
    EXPECT_GT(worldtest::PadPlay::Position().z, 1000.0f) << "carried down the path";
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Sled(kRideSled), nullptr) << "the sled is gone";
}

// Beside ThePlayerWalkingIntoTheRideSledIsCarriedToItsEnd, the touch is called by hand
// to time the cameras from its frame.
TEST(PeakSledTest, TheRideSledTakesThePlayerDownWithItsFiveCameras) {
    worldtest::WorldRun world(RideKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(Sled(kRideSled), nullptr);
    ASSERT_EQ(actor_state_get(Sled(kRideSled)), 1);
    world.ClearTrace();
    world.game.OnGameThread([] {
        ActorRecord* sled = Sled(kRideSled);
        marker_collision_callback_call(sled->marker, player_marker_get(), 0);
    });
    std::vector<std::pair<int, std::string>> cameras;
    size_t seen = 0;
    for (int frame = 0; frame < 160; frame++) {
        ASSERT_TRUE(world.Step());
        const auto lines = world.TraceOf("camera");
        for (; seen < lines.size(); seen++) {
            cameras.emplace_back(frame, lines[seen]);
        }
    }
    ASSERT_EQ(cameras.size(), 5u) << testing::PrintToString(cameras);
    const char* expected[] = { "camera(39)", "camera(38)", "camera(37)", "camera(36)", "camera(35)" };
    const int at[] = { 0, 45, 82, 112, 142 };
    for (size_t n = 0; n < 5; n++) {
        EXPECT_EQ(cameras[n].second, expected[n]);
        EXPECT_NEAR(cameras[n].first, at[n], 2) << expected[n];
    }
    EXPECT_TRUE(flags_map_get(11));
    EXPECT_TRUE(flags_map_get(9)) << "riding";
    for (int frame = 0; frame < 400 && !flags_map_get(1); frame++) {
        ASSERT_TRUE(world.Step());
    }
    EXPECT_TRUE(flags_map_get(1)) << "the arrival at the path's end";
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Sled(kRideSled), nullptr) << "the sled is gone";
}

} // namespace

}  // namespace peak_sled_test
