// The way out of the starting area in a randomized file with molehills shuffled, played
// with the pad alone: the player walks to each of the six teachers and asks him with B,
// reads his lesson through with A (each lesson is its molehill's check, collected as it
// is taught), walks into the farewell teacher's circle and reads his farewell, then
// climbs the slope out of the area past its return trigger and warps into the hub.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core1/joy.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "support/RandoBoot.h"
#include "support/RandoStartAreaTeachers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rando_start_area_way_out_test {

namespace {

using worldtest::PadPlay;
using worldtest::WorldRun;
using qztest::kStartAreaTeachers;
using qztest::StartAreaTeacher;

constexpr int32_t kStartMap = 1;
constexpr int32_t kHubMap = 105;
constexpr int32_t kEntrance = 1;
constexpr int32_t kFarewellLesson = 8;
constexpr int32_t kReturnTrigger = 957;
constexpr int32_t kReturnPoint = 958;
constexpr int32_t kWarpToHub = 86;
// Map flags: the farewell said and its reward given, the player being walked back.
constexpr int32_t kFarewellTalked = 2;
constexpr int32_t kFarewellRewarded = 15;
constexpr int32_t kWalkingBack = 16;

// The farewell teacher, out of reach of the walks between the lessons, and the way up:
// a slope from the floor's edge to a ledge above the trigger's climbing height, the
// return trigger at its top, reaching over the whole slope's width there, and the warp
// beyond it.
constexpr Vec3i kFarewell { 0, 0, 1600 };
constexpr float kSlopeFoot = 2000.0f;
constexpr float kSlopeTop = 5500.0f;
constexpr float kLedge = 1900.0f;
constexpr float kHalfWidth = 400.0f;
constexpr Vec3i kTrigger { 0, 1900, 5500 };
constexpr int32_t kTriggerRadius = 511;
constexpr Vec3i kWarp { 0, 1900, 6200 };

std::shared_ptr<qztest::WorldKitMap> StartArea() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 1, 2, 6 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, kSlopeFoot, 0.0f);
    const Vec3f footLeft { -kHalfWidth, 0.0f, kSlopeFoot };
    const Vec3f footRight { kHalfWidth, 0.0f, kSlopeFoot };
    const Vec3f topLeft { -kHalfWidth, kLedge, kSlopeTop };
    const Vec3f topRight { kHalfWidth, kLedge, kSlopeTop };
    kit->Tri(footLeft, topLeft, topRight).Tri(footLeft, topRight, footRight);
    kit->Floor(-kHalfWidth, kSlopeTop, kHalfWidth, 6500.0f, kLedge);
    kit->Node(qztest::KitEntryPoint(kEntrance, { 0, 0, -1000 }));
    qztest::AddStartAreaTeachers(*kit);
    kit->Node(qztest::StartAreaTeacherNode(kFarewellLesson, kFarewell));
    kit->Node(qztest::KitNode(6, kReturnTrigger, kTrigger, kTriggerRadius));
    kit->Node(qztest::KitNode(6, kReturnPoint, { 0, 0, 1800 }));
    NodeProp warp = qztest::KitNode(3, kWarpToHub, kWarp, 200);
    warp.triggerId = static_cast<uint8_t>(marker_kind_trigger_id(0));
    kit->Node(warp);
    return kit;
}

bool Obtained(int32_t check) {
    return RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), check).obtained;
}

bool Free() {
    return player_landed() && !player_locked() && !dialog_is_open();
}

class RandoStartAreaWayOutTest : public testing::Test {
  protected:
    void SetUp() override {
        // The game boots on a plain map and the file's start area is entered afresh.
        world = std::make_unique<WorldRun>(std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat()));
        qztest::Seams().kitMaps[kStartMap] = StartArea();
        auto hub = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        hub->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
        qztest::Seams().kitMaps[kHubMap] = hub;
        qztest::RandoBootPrepare("12345");
        ASSERT_TRUE(world->Boot());
        qztest::CacheStartAreaTexts();
        bool shuffled = false;
        world->game.OnGameThread([&] {
            qztest::RandoStartFile();
            shuffled = qztest::StartAreaMolehillsShuffled();
        });
        ASSERT_TRUE(shuffled) << "a start-area molehill is not in the seed";
        ASSERT_TRUE(world->game.EnterMap(kStartMap, kEntrance));
        pad = std::make_unique<PadPlay>(*world);
        ASSERT_TRUE(worldtest::StepUntil(*world, 120, Free));
    }

    void TearDown() override {
        pad.reset();
        world.reset();
        qztest::RandoShutDown();
    }

    // Steps with texts read away with A until done, at most frames frames.
    bool ReadUntil(const std::function<bool()>& done, int32_t frames) {
        return worldtest::PlayUntil(*world, done, frames, worldtest::ReadingTexts(*world));
    }

    std::unique_ptr<WorldRun> world;
    std::unique_ptr<PadPlay> pad;
};

TEST_F(RandoStartAreaWayOutTest, TheLessonsTheFarewellAndTheClimbLeadIntoTheHub) {
    for (const StartAreaTeacher& teacher : kStartAreaTeachers) {
        SCOPED_TRACE(teacher.lesson);
        const Vec3f before { static_cast<float>(teacher.at.x), 0.0f, static_cast<float>(teacher.at.z - 150) };
        ASSERT_TRUE(worldtest::WalkReadingTexts(*world, before));
        ASSERT_TRUE(pad->Idle(4));
        ASSERT_TRUE(pad->Press(PAD_BIT_B));
        ASSERT_TRUE(ReadUntil([&] { return Obtained(teacher.check); }, 600))
            << Rando_GetCheck(teacher.check).name << " was not collected by its lesson";
        ASSERT_TRUE(ReadUntil(Free, 600)) << "the teacher keeps the player";
    }
    EXPECT_FALSE(flags_map_get(kFarewellTalked)) << "the farewell was said before its time";

    // Into the farewell teacher's circle: he rises and says goodbye.
    const Vec3f circle { static_cast<float>(kFarewell.x), 0.0f, static_cast<float>(kFarewell.z - 200) };
    ASSERT_TRUE(worldtest::WalkReadingTexts(*world, circle));
    ASSERT_TRUE(ReadUntil([] { return flags_map_get(kFarewellRewarded) != 0; }, 600)) << "no farewell";
    ASSERT_TRUE(ReadUntil(Free, 900)) << "the farewell keeps the player";

    // Up the slope, past the return trigger, into the warp.
    const Vec3f warp { static_cast<float>(kWarp.x), static_cast<float>(kWarp.y), static_cast<float>(kWarp.z) };
    bool walkedBack = false;
    const bool arrived = worldtest::PlayUntil(
        *world,
        [&] {
            walkedBack = walkedBack || flags_map_get(kWalkingBack) != 0;
            return map_current_id() == kHubMap;
        },
        1800, [&](int32_t) { pad->WalkToward(warp); });
    EXPECT_FALSE(walkedBack) << "the return trigger walked the player back";
    ASSERT_TRUE(arrived) << "the player never left the starting area; he stands at " << PadPlay::Position().x << ", "
                         << PadPlay::Position().y << ", " << PadPlay::Position().z;
}

} // namespace

}  // namespace rando_start_area_way_out_test
