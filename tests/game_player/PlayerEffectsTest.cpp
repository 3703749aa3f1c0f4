// The player's splash and side puffs, on dry land and standing in water.
#include "PlayerMap.h"
#include "core2/zk/player_effects.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace player_effects_test {

namespace {

using playertest::EntryPoint;
using qztest::SeamLog;
using qztest::WorldKitMap;

class PlayerEffectsTest : public playertest::PlayerMapTest {
  protected:
    // A floor at 0, under water at 80 when wet.
    void EnterMap(bool wet) {
        WorldKitMap map = WorldKitMap::Flat();
        if (wet) {
            map.Water(-2000, -2000, 2000, 2000, 80);
        }
        map.Node(EntryPoint(1, { 0, 0, 0 }));
        Enter(map, 1);
        Tick();
        SeamLog::Clear();
    }
};

// The splash needs the water the probe found: none on dry land, kind 3 on the surface.
TEST_F(PlayerEffectsTest, TheSplashHappensOnlyInWater) {
    EnterMap(false);
    player_splash_effect(-300.0f);
    EXPECT_TRUE(SeamLog::Calls({ "fx_splash_spawn" }).empty());
}

TEST_F(PlayerEffectsTest, TheSplashSitsOnTheWaterSurface) {
    EnterMap(true);
    player_splash_effect(-300.0f);
    EXPECT_EQ(SeamLog::Calls({ "fx_splash_spawn" }), std::vector<std::string> { "fx_splash_spawn(3, 80)" });
}

// The side flips on every call, also when the player is too slow for a puff.
TEST_F(PlayerEffectsTest, TheSidePuffsAlternateEvenWithoutAPuff) {
    EnterMap(false);
    player_move_yaw_set(90.0f);
    player_velocity_set_yaw_speed(90.0f, 50.0f);
    player_side_puff();
    player_velocity_set_yaw_speed(90.0f, 200.0f);
    player_side_puff();
    player_side_puff();
    EXPECT_EQ(SeamLog::Calls({ "fx_puff_at_offset" }),
              (std::vector<std::string> { "fx_puff_at_offset(110, 20)", "fx_puff_at_offset(70, 20)" }));
}

// Standing in water the run makes no puffs.
TEST_F(PlayerEffectsTest, NoSidePuffsInWater) {
    EnterMap(true);
    player_velocity_set_yaw_speed(0.0f, 200.0f);
    player_side_puff();
    player_side_puff();
    EXPECT_TRUE(SeamLog::Calls({ "fx_puff_at_offset" }).empty());
}

} // namespace

}  // namespace player_effects_test
