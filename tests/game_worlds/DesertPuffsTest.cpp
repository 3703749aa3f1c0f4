// The drifting sand puffs: only an instance spawned with number 6 and seen on screen
// releases puffs, about one frame in five; the one at yaw 1 stops once piece 66 is in.
#include "DesertWorld.h"

#include "core2/fx/particle.h"
#include "core2/hud/plinketscore.h"

#include <gtest/gtest.h>

#include <string>

namespace desert_puffs_test {

namespace {

using deserttest::kChamberMap;
using deserttest::kValleyMap;

constexpr int32_t kPuffs = 892;
constexpr int32_t kFrames = 60;

struct PuffCase {
    const char* name;
    int32_t number;
    Vec3i at;
    int32_t yaw;
    bool pieceCollected;
    bool emits;
};

// Beside the player's first entrance, in view; straight above it, out of view.
constexpr Vec3i kInView { -2700, 100, 300 };
constexpr Vec3i kOverhead { -3000, 1900, 300 };

std::shared_ptr<qztest::WorldKitMap> PuffsAt(const PuffCase& c) {
    auto kit = deserttest::Wide();
    kit->Node(deserttest::Numbered(kPuffs, c.at, c.number, c.yaw));
    return kit;
}

class DesertPuffsTest : public testing::TestWithParam<PuffCase> {};

// The piece is set in the valley, then the puffs' map is entered, so their first update
// sees it.
TEST_P(DesertPuffsTest, EmitsOnlyWithNumberSixOnScreenAndNotStopped) {
    const PuffCase& c = GetParam();
    worldtest::WorldRun world(deserttest::Wide(), kValleyMap);
    qztest::Seams().kitMaps[kChamberMap] = PuffsAt(c);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([&c] { puzzlepiece_set(66, c.pieceCollected ? 1 : 0); });
    ASSERT_TRUE(world.ChangeMap(kChamberMap, 1));
    ASSERT_EQ(worldtest::LiveActors(kPuffs).size(), 1u);
    ASSERT_TRUE(world.Step(3));
    int32_t before = 0;
    world.game.OnGameThread([&before] { before = particle_emitters_count(); });
    ASSERT_TRUE(world.Step(kFrames));
    int32_t made = 0;
    world.game.OnGameThread([&made, before] { made = particle_emitters_count() - before; });
    if (c.emits) {
        // About one frame in five: 12 expected over 60 frames.
        EXPECT_GT(made, 0);
        EXPECT_LT(made, kFrames / 2);
    } else {
        EXPECT_EQ(made, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Puffs, DesertPuffsTest,
    testing::Values(PuffCase { "NumberSixInView", 6, kInView, 0, false, true },
                    PuffCase { "OtherNumber", 5, kInView, 0, false, false },
                    PuffCase { "NumberSixOverhead", 6, kOverhead, 0, false, false },
                    PuffCase { "YawOneBeforeThePiece", 6, kInView, 1, false, true },
                    PuffCase { "YawOneAfterThePiece", 6, kInView, 1, true, false },
                    PuffCase { "OtherYawAfterThePiece", 6, kInView, 2, true, true }),
    [](const testing::TestParamInfo<PuffCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace desert_puffs_test
