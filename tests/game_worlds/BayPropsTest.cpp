// The bay's floating and ambient props: the bobbing float carries the actor beside it
// on its second frame only; the far props show by the camera's distance (times the
// port's draw-distance scale) and side; the snapping trap lunges at a player in front
// of it; the bonus prop shows once bonus piece 15 is collected.
#include "BayWorld.h"

#include "core2/hud/honeycombscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/delaycall.h"
#include "core2/xqb/bay.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/InitRegistry.h"
#include "port/Patches/GraphicsPatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bay_props_test {

namespace {

using baytest::Find;
using baytest::kBayMap;
using worldtest::StateOf;

constexpr int32_t kFloat = 662;
constexpr int32_t kPassenger = 94;
constexpr int32_t kFarProp = 611;
constexpr int32_t kTrap = 454;
constexpr int32_t kBonusProp = 399;
// The tests set this console variable and then run the registry entry of the same name, always as
// a pair, so that the new scale is applied.
constexpr const char* kDrawDistance = "gEnhancements.Graphics.DrawDistance";

TEST(BayFloatTest, ItBobsAndCarriesTheActorBesideItButNotOneThatCameLater) {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kFloat, { 2000, 0, 2000 }));
    kit->Node(qztest::KitSpawn(kPassenger, { 2100, 0, 2100 }));
    worldtest::WorldRun world(kit, kBayMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // The later actor is put 50 units off the float on x and z, nearer than the first at 100, so
    // distance cannot be why it is left behind. The three frames stepped before this put it past
    // the float's second frame.
    world.game.OnGameThread([] {
        const Vec3f beside = { 2050.0f, 0.0f, 1950.0f };
        delay_actor_spawn(0.0f, kPassenger, 0, &beside);
    });
    // Both bounds start beyond any real height, so the first frame sampled sets them both.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int frame = 0; frame < 90; frame++) {
        ASSERT_TRUE(world.Step());
        const ActorRecord* raft = Find(kFloat);
        lowest = std::fmin(lowest, raft->position.y);
        highest = std::fmax(highest, raft->position.y);
        EXPECT_LE(std::fabs(raft->pitch), 7.5f + 1e-3f);
    }
    // Over the 90 frames the height from lowest to highest must exceed 10, so mere jitter does not
    // pass, and may not exceed 20 beyond rounding.
    EXPECT_GT(highest - lowest, 10.0f) << "it bobs";
    EXPECT_LE(highest - lowest, 20.0f + 1e-3f);
    const ActorRecord* raft = Find(kFloat);
    int32_t carried = 0;
    int32_t left = 0;
    // Both passengers have actor id 94, so the loop goes through every slot and tells them apart
    // by place. Empty slots and actors without a descriptor are skipped before their id is read.
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        if (actor == nullptr || actor->descriptor == nullptr || actor->descriptor->actorId != kPassenger) {
            continue;
        }
        const float dy = actor->position.y - raft->position.y;
        const float dx = actor->position.x - raft->position.x;
        // A rider sits within 10 units of the float on x and 40 to 48 above it. The passengers
        // began 100 and 50 units off on x at height 0, so neither meets this unless it is carried.
        if (std::fabs(dx) < 10.0f && dy > 40.0f && dy <= 48.0f + 1e-3f) {
            carried++;
            // The comparison is exact: the rider must have the very pitch the float has in the
            // same frame.
            EXPECT_EQ(actor->pitch, raft->pitch);
        } else {
            left++;
        }
    }
    EXPECT_EQ(carried, 1) << "the actor there on the second frame rides";
    EXPECT_EQ(left, 1) << "the later one stays where it was";
}

struct FarCase {
    const char* name;
    // Added to the camera's x when the prop is moved, so it is the distance along x from the
    // camera and not from the map's origin.
    float dx;
    // The prop on the camera's side of z = 0, or across.
    bool across;
    int32_t setting;
    bool visible;
};

class BayFarPropTest : public testing::TestWithParam<FarCase> {};

TEST_P(BayFarPropTest, ItShowsByTheCamerasDistanceAndSide) {
    const FarCase& c = GetParam();
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kFarProp, { 0, 0, 3000 }));
    worldtest::WorldRun world(kit, kBayMap);
    ASSERT_TRUE(world.Boot());
    // The player is put beside the prop's spawn and ten frames are stepped before the camera is
    // read, so the case works from the place the camera has really taken up.
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 3000.0f });
    world.game.OnGameThread([&c] {
        CVarSetInteger(kDrawDistance, c.setting);
        InitRegistry::Run(kDrawDistance);
    });
    ASSERT_TRUE(world.Step(10));
    Vec3f camera;
    world.game.OnGameThread([&camera] { camera_position_get(&camera); });
    // The side is told by the sign of z. With the camera more than 600 from z = 0, the mirrored
    // prop of the last case lies over 1200 away on z and clearly across.
    ASSERT_GT(std::fabs(camera.z), 600.0f) << "the case wants the camera off the quay's middle";
    ASSERT_GT(camera.x, -5000.0f);
    ASSERT_LT(camera.x, 6000.0f);
    // The prop is moved relative to the camera just read. With the camera at x 100, z 3400, for
    // example, a dx of 7000 puts it at x 7100, z 3400, and a case across puts it at z -3400. The
    // step that follows lets the visibility be worked out from there.
    world.game.OnGameThread([&c, camera] {
        Find(kFarProp)->position = { camera.x + c.dx, 0.0f, c.across ? -camera.z : camera.z };
    });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(overlay8_far_prop_visible(Find(kFarProp)), c.visible);
    // This flag is expected in every case, whether the prop shows or not.
    EXPECT_NE(Find(kFarProp)->marker->drawOptions & MARKER_DEFERRED_A, 0u);
    world.game.OnGameThread([] {
        CVarSetInteger(kDrawDistance, 1);
        InitRegistry::Run(kDrawDistance);
    });
}

// At scale 1 the limit lies between 7000 and 9000; at scale 2 the same 9000 shows and 17000 does
// not, which fits a limit that doubles. The last case has dx 0, so distance along x cannot be what
// hides the prop.
INSTANTIATE_TEST_SUITE_P(Props, BayFarPropTest,
                         testing::Values(FarCase { "NearSameSide", 7000.0f, false, 1, true },
                                         FarCase { "TooFarAlongX", 9000.0f, false, 1, false },
                                         FarCase { "FarWithTheScaleRaised", 9000.0f, false, 2, true },
                                         FarCase { "BeyondTheRaisedScale", 17000.0f, false, 2, false },
                                         FarCase { "AcrossTheQuay", 0.0f, true, 1, false }),
                         [](const testing::TestParamInfo<FarCase>& info) { return std::string(info.param.name); });

TEST(BayTrapTest, APlayerInFrontAndCloseMakesItSnapAndItWatchesAgainAfter) {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kTrap, { 2000, 0, 2000 }));
    worldtest::WorldRun world(kit, kBayMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(StateOf(kTrap), 1);
    const ActorRecord* trap = Find(kTrap);
    // The trap faces its yaw - 90, along (cos, -sin) of that angle.
    const float facing = (trap->yaw - 90.0f) * static_cast<float>(M_PI) / 180.0f;
    // Cleared here so that the sound looked for below can only come from the lunge.
    world.ClearTrace();
    // Puts the player 300 units straight ahead of the trap. A yaw of 90 gives an angle of 0 and
    // the place (2300, 2000); a yaw of 0 gives -90 degrees and (2000, 2300).
    worldtest::PutPlayer(world, { 2000.0f + 300.0f * std::cos(facing), 0.0f, 2000.0f - 300.0f * std::sin(facing) });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(StateOf(kTrap), 2);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(102)"));
    // The player is taken 5000 units off on both axes so that nothing is left to snap at; 30
    // frames later the trap must be back in state 1.
    worldtest::PutPlayer(world, { -3000.0f, 0.0f, -3000.0f });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(StateOf(kTrap), 1);
}

TEST(BayBonusPropTest, ItShowsOnceBonusPieceFifteenIsCollected) {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kBonusProp, { 2000, 0, 2000 }));
    worldtest::WorldRun world(kit, kBayMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_FALSE(flags_map_get(0));
    EXPECT_NE(StateOf(kBonusProp), 2);
    // The piece is set while the map is running, and the test does not touch map flag 0 itself.
    // The flag and the prop's state 2 must both follow within two frames, without a reload.
    world.game.OnGameThread([] { bonuspiece_set(15, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(flags_map_get(0));
    EXPECT_EQ(StateOf(kBonusProp), 2);
}

} // namespace

}  // namespace bay_props_test
