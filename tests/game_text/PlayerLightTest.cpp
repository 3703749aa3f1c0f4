// The player's light: the floor colour at the player's point, its lift with height and
// grey mapping, and the colour's follow of its target.
#include "core2/fx/playerlight.h"
#include "core2/fx/playerlight_internal.h"
#include "core2/hud/text_menus_hud.h"

#include <gtest/gtest.h>

namespace qztest {
namespace player_light_test {

namespace {

QZVertex Vertex(float x, float z, uint8_t r, uint8_t g, uint8_t b) {
    QZVertex v = {};
    v.x = x;
    v.z = z;
    v.r = r;
    v.g = g;
    v.b = b;
    return v;
}

Vec3f Colour() {
    Vec3f c;
    player_light_color_get(&c);
    return c;
}

TEST(PlayerLight, ABlackFloorGivesTheFloorsGreyLevel) {
    const QZVertex a = Vertex(0, 0, 0, 0, 0);
    const QZVertex b = Vertex(100, 0, 0, 0, 0);
    const QZVertex c = Vertex(0, 100, 0, 0, 0);
    for (float grey : { 200.0f, 250.0f, 50.0f }) {
        EXPECT_FLOAT_EQ(player_light_target_from(&a, &b, &c, 20, 20, 0.0f, grey), grey);
    }
}

TEST(PlayerLight, StandingOnTheFirstCornerTakesItsColour) {
    const QZVertex a = Vertex(0, 0, 255, 0, 0);
    const QZVertex b = Vertex(100, 0, 0, 0, 255);
    const QZVertex c = Vertex(0, 100, 0, 255, 0);
    // Red alone on a grey-0 floor: (255 + 0 + 0) x 255 / 765.
    EXPECT_NEAR(player_light_target_from(&a, &b, &c, 0, 0, 0.0f, 0.0f), 85.0f, 0.01f);
    // Half-way up the lift: each channel half-way to white.
    EXPECT_NEAR(player_light_target_from(&a, &b, &c, 0, 0, 50.0f, 0.0f), (255.0f + 127.5f + 127.5f) / 3.0f, 0.01f);
}

TEST(PlayerLight, APointOnTheFarEdgeBlendsItsTwoCorners) {
    const QZVertex a = Vertex(0, 0, 0, 0, 0);
    const QZVertex b = Vertex(100, 0, 255, 255, 255);
    const QZVertex c = Vertex(0, 100, 0, 0, 0);
    // Half-way between b and c, far from a: half of b's white.
    EXPECT_NEAR(player_light_target_from(&a, &b, &c, 50, 50, 0.0f, 0.0f), 127.5f, 0.5f);
}

TEST(PlayerLight, TheColourStartsWhiteAndFollowsByAtMostFortyAFrame) {
    player_light_color_reset();
    EXPECT_EQ(Colour().x, 255.0f);
    for (int frame = 0; frame < 5; frame++) {
        player_light_follow(50.0f);
        EXPECT_GT(Colour().x, 50.0f) << "frame " << frame;
    }
    player_light_follow(50.0f);
    EXPECT_EQ(Colour().x, 50.0f) << "205 / 40 takes six frames";
    player_light_follow(50.0f);
    EXPECT_EQ(Colour().y, 50.0f) << "an equal target leaves it";
    player_light_follow(127.5f);
    player_light_follow(127.5f);
    EXPECT_EQ(Colour().z, 128.0f) << "127.5 rounds up";
    player_light_follow(127.4f);
    EXPECT_EQ(Colour().z, 127.0f);
    player_light_color_reset();
    EXPECT_EQ(Colour().z, 255.0f);
}

} // namespace

}  // namespace player_light_test
} // namespace qztest
