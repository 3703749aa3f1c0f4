/*
 * Drives the camera against a test wall and reads back the near and far clip distances it settles
 * on. Wall is registered as a collision provider and answers the camera's probe rays from
 * file-wide variables, so a test moves the wall or changes its surface between updates by writing
 * those variables. Clip distances are read through Planes after an Update, while the last tests
 * call the probe functions directly and check the clearance and the ray end points.
 */
#include "CameraFixture.h"

#include "core2/world/collision_mesh.h"
#include "core2/nc/camera.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/playermodel.h"
#include "support/PlayerOnMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace qztest {
namespace camera_clip_test {

namespace {

// A wall every probe ray meets this far from the eye, with these surface flags.
float sWallDistance = 0.0f;
QZCollisionTri sWall = {};
int sRaysCast = 0;

// A ray that reaches the wall has its end pulled back to the hit: with the wall at 100 and a ray
// of 400, k is 0.25 and the end lands 100 from the start. A shorter ray gets null and keeps its
// end.
const QZCollisionTri* Wall(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t) {
    // Counted before the length test, so a ray that misses counts as cast too.
    sRaysCast++;
    const Vec3f d = { end->x - start->x, end->y - start->y, end->z - start->z };
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length < sWallDistance) {
        return nullptr;
    }
    const float k = sWallDistance / length;
    *end = { start->x + d.x * k, start->y + d.y * k, start->z + d.z * k };
    *normal = { 0.0f, 1.0f, 0.0f };
    return &sWall;
}

class CameraClipTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        // With no mode running, updates leave the view where it is, so the distances depend only
        // on the map, the wall and the player.
        camera_set_mode(CAMERA_MODE_NONE);
        // This span gives far 20000 and near 20000 / 128 = 156.25, the value the tests below
        // expect when nothing close pulls near in.
        Span(30000);
    }

    // A map whose bounds reach span units from the camera every way.
    static void Span(int32_t span) { Seams().mapBounds = std::make_pair(Vec3i { -span, -span, -span }, Vec3i { span, span, span }); }

    // Wall reads both variables on every ray, so a test calls this once and afterwards writes
    // sWallDistance or sWall.flags directly.
    static void AddWall(float distance, uint32_t flags) {
        sWallDistance = distance;
        sWall.flags = flags;
        collision_provider_add(Wall, nullptr, nullptr);
    }

    static std::pair<float, float> Planes() {
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        camera_get_clip_planes(&nearDistance, &farDistance);
        return { nearDistance, farDistance };
    }
};

TEST_F(CameraClipTest, FarFollowsTheMapsExtentAndNearIsItsHundredTwentyEighth) {
    struct Case {
        int32_t span;
        float nearDistance;
        float farDistance;
    };
    // The far distance is the span plus 100, held between 1000 and 20000: 4000 gives 4100, 500 is
    // raised to 1000 and 30000 is cut to 20000. Near has a floor of 10, since 1000 / 128 would be
    // 7.8125.
    for (const Case& c : { Case { 500, 10.0f, 1000.0f }, Case { 30000, 156.25f, 20000.0f },
                           Case { 4000, 4100.0f / 128.0f, 4100.0f } }) {
        Span(c.span);
        Update();
        EXPECT_FLOAT_EQ(Planes().first, c.nearDistance) << c.span;
        EXPECT_FLOAT_EQ(Planes().second, c.farDistance) << c.span;
    }
}

TEST_F(CameraClipTest, GeometryCloseAheadPullsNearIn) {
    AddWall(100.0f, 0x1);
    Update();
    EXPECT_FLOAT_EQ(Planes().first, 65.0f) << "100 x 0.8 - 15";
}

TEST_F(CameraClipTest, TheNearestHitOfTheLastSixFramesCounts) {
    AddWall(100.0f, 0x1);
    Update();
    // Even a hit at 1000 would give 1000 x 0.8 - 15 = 785, above 156.25, so the map's near
    // distance returns once the close hit is forgotten. The first update and the five in the loop
    // make six; the seventh replaces the close hit.
    sWallDistance = 1000.0f;
    for (int frame = 0; frame < 5; frame++) {
        Update();
        EXPECT_FLOAT_EQ(Planes().first, 65.0f) << "frame " << frame;
    }
    Update();
    EXPECT_FLOAT_EQ(Planes().first, 156.25f) << "the close hit was cast over";
}

TEST_F(CameraClipTest, UnderWaterTheProbeKeepsNearAtLeastTwentyFive) {
    // 10 x 0.8 - 15 is -7, so the result is whichever floor applies: 25 with this flag, 10 without
    // it.
    AddWall(10.0f, 0x20000);
    Update();
    EXPECT_FLOAT_EQ(Planes().first, 25.0f);
    sWall.flags = 0x1;
    Update();
    EXPECT_FLOAT_EQ(Planes().first, 10.0f) << "a dry hit ends the water";
}

TEST_F(CameraClipTest, APlayerCloseToTheLensPullsNearIn) {
    qztest::StartPlayerOnMap();
    player_model_mode_set(1);
    // 90 from the eye once raised by 50.
    Seams().playerPosition = Vec3f { 0.0f, -50.0f, 90.0f };
    Update();
    EXPECT_FLOAT_EQ(Planes().first, 20.0f);
    Seams().playerPosition = Vec3f { 0.0f, -50.0f, 270.0f };
    Update();
    EXPECT_FLOAT_EQ(Planes().first, 130.0f);
    // The player stays at 270, so the return to 156.25 comes from the model mode alone.
    player_model_mode_set(0);
    Update();
    EXPECT_FLOAT_EQ(Planes().first, 156.25f) << "a hidden player does not count";
}

TEST_F(CameraClipTest, OnMap145AndInLevel13NoRayIsCast) {
    // This wall would pull near in to 65 if a ray were cast.
    AddWall(100.0f, 0x1);
    for (int round = 0; round < 2; round++) {
        if (round == 0) {
            Seams().currentMap = 145;
        } else {
            // The map is put back first, so the second round rests on the level alone.
            Seams().currentMap.reset();
            Seams().currentLevel = 13;
        }
        sRaysCast = 0;
        Update();
        EXPECT_EQ(sRaysCast, 0) << "round " << round;
        EXPECT_EQ(Planes().first, Planes().second / 128.0f) << "round " << round;
    }
}

TEST_F(CameraClipTest, TheClearanceIsTheNearestRememberedWholeDistance) {
    AddWall(123.75f, 0x1);
    const Vec3f eye = {};
    const Vec3f rotation = {};
    // With 0 as the fourth argument the call only reports what is remembered; with 1 it casts a
    // ray first. An empty memory reports 1000.
    EXPECT_FLOAT_EQ(camera_probe_clearance(&eye, &rotation, 350.0f, 0, 0x800000), 1000.0f) << "nothing cast yet";
    EXPECT_FLOAT_EQ(camera_probe_clearance(&eye, &rotation, 350.0f, 1, 0x800000), 123.0f);
    sWallDistance = 5000.0f;
    // Together with the first cast these five fill a memory of six. They miss the wall and count
    // as the full 350, so 123 stays the nearest until the seventh cast overwrites it.
    for (int i = 0; i < 5; i++) {
        camera_probe_clearance(&eye, &rotation, 350.0f, 1, 0x800000);
    }
    EXPECT_FLOAT_EQ(camera_probe_clearance(&eye, &rotation, 350.0f, 0, 0x800000), 123.0f);
    EXPECT_FLOAT_EQ(camera_probe_clearance(&eye, &rotation, 350.0f, 1, 0x800000), 350.0f) << "the sweep came round";
}

TEST_F(CameraClipTest, TheProbeRaysGoAheadAndThroughTheViewsCorners) {
    const Vec3f eye = { 0, 0, 0 };
    const Vec3f rotation = { 0, 0, 0 };
    Vec3f ahead;
    camera_probe_point_ahead(&rotation, &eye, 100.0f, &ahead);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(ahead.z), 100.0f, 1e-3f);
    Vec3f a, b, c, d, low;
    camera_probe_corner_points(&rotation, &eye, 1.0f, &a, &b, &c, &d);
    camera_probe_low_point(&rotation, &eye, 1.0f, &low);
    EXPECT_NEAR(low.x, 0.0f, 1e-5f);
    // With the eye at the origin and no rotation the view axis is z, so opposite corners mirror
    // each other in x and y.
    EXPECT_FLOAT_EQ(a.x, -b.x);
    EXPECT_FLOAT_EQ(a.y, -b.y);
    EXPECT_FLOAT_EQ(c.x, -d.x);
    EXPECT_FLOAT_EQ(a.z, low.z);
    // The corners' horizontal reach is their height times the screen's shape.
    EXPECT_NEAR(std::fabs(a.x), std::fabs(low.y) * 292.0f / 216.0f, 1e-4f);
}

TEST_F(CameraClipTest, ThePortsCameraPatchGivesTheCornersAFourByThreeShape) {
    AnswerBehaviour(4, false);
    // Called after the behaviour is answered, so that the corners take the new shape: 4 / 3 is
    // about 1.333, against about 1.352 for 292 / 216.
    camera_probe_frustum_init();
    const Vec3f eye = {};
    const Vec3f rotation = {};
    Vec3f a, b, c, d, low;
    camera_probe_corner_points(&rotation, &eye, 1.0f, &a, &b, &c, &d);
    camera_probe_low_point(&rotation, &eye, 1.0f, &low);
    EXPECT_NEAR(std::fabs(a.x), std::fabs(low.y) * 4.0f / 3.0f, 1e-4f);
}

} // namespace

}  // namespace camera_clip_test
} // namespace qztest
