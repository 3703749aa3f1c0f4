/*
 * Sets a camera position and rotation, then checks the culling, projection and matrix code against
 * values worked out by hand. The camera is shared state: the fixture resets it before each test,
 * and after a change of position or rotation viewport_update_frustum must run before the frustum
 * queries give answers for the new view. The set-up tests append to local command and matrix
 * arrays through two cursors and then inspect the words. Angles are in degrees, and an unrotated
 * camera looks down negative z.
 */
#include "core1/viewport.h"
#include "core1/mtx.h"
#include "core1/mtxstack.h"
#include "core1/screen.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <set>

namespace viewport_test {

namespace {

// Compares axis by axis with an absolute tolerance; passing 0 demands exact equality.
void ExpectNear(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A cube word from signed cell indexes.
uint32_t Cube(int x, int y, int z) {
    // Each index is kept as 5 bits in two's complement, so the range is -16 to 15. For example z =
    // -1 becomes 0x1F and Cube(0, 0, -1) is 0x7C00.
    return (static_cast<uint32_t>(x) & 0x1F) | (static_cast<uint32_t>(y) & 0x1F) << 5 |
           (static_cast<uint32_t>(z) & 0x1F) << 10;
}

class ViewportTest : public testing::Test {
  protected:
    // The rectangle comes first so that the viewport starts from the full screen size, and the
    // planes are computed last, from the reset camera.
    void SetUp() override {
        screen_reset_rect();
        viewport_init();
        viewport_update_frustum();
    }

    // Appends the viewport set-up into local arrays and answers the commands' words.
    void AppendSetup() {
        // Both cursors start at the front, so a second call replaces the first result. Clearing
        // the commands keeps old words from passing as new ones; the matrices are not cleared.
        memset(mGfx, 0, sizeof(mGfx));
        Gfx* gfx = mGfx;
        Mtx* mtx = mMtx;
        viewport_setup(&gfx, &mtx);
        mGfxUsed = static_cast<int>(gfx - mGfx);
        mMtxUsed = static_cast<int>(mtx - mMtx);
    }

    // Large enough for one set-up, which takes 7 commands and 5 matrices.
    Gfx mGfx[16];
    Mtx mMtx[8];
    int mGfxUsed = 0;
    int mMtxUsed = 0;
};

TEST_F(ViewportTest, DefaultViewLooksDownNegativeZ) {
    const Vec3f ahead = { 0.0f, 0.0f, -100.0f };
    const Vec3f behind = { 0.0f, 0.0f, 100.0f };
    EXPECT_TRUE(viewport_point_in_frustum(&ahead));
    EXPECT_FALSE(viewport_point_in_frustum(&behind));
    Vec3f look;
    viewport_look_dir_get(&look);
    ExpectNear(look, { 0.0f, 0.0f, -1.0f });
}

TEST_F(ViewportTest, SidePlanesFollowTheFieldOfView) {
    // Horizontal half angle 26.85 degrees, vertical 20 degrees.
    struct Case {
        float x, y;
        bool inside;
    };
    // The points lie 100 units ahead, moved sideways by tan(angle) * 100, so they sit at exactly
    // that angle from the view axis. The angles bracket the limit closely: 26.7 passes and 27.0
    // fails, 19.9 passes and 20.1 fails.
    const Case cases[] = {
        { tanf(26.7f * 3.14159265f / 180.0f) * 100.0f, 0.0f, true },
        { tanf(27.0f * 3.14159265f / 180.0f) * 100.0f, 0.0f, false },
        { -tanf(27.0f * 3.14159265f / 180.0f) * 100.0f, 0.0f, false },
        { 0.0f, tanf(19.9f * 3.14159265f / 180.0f) * 100.0f, true },
        { 0.0f, tanf(20.1f * 3.14159265f / 180.0f) * 100.0f, false },
        { 0.0f, -tanf(20.1f * 3.14159265f / 180.0f) * 100.0f, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(viewport_xyz_in_frustum(c.x, c.y, -100.0f), c.inside) << c.x << ", " << c.y;
    }
    // Just the top plane is asked here, so a point far under the view still counts as below it.
    EXPECT_TRUE(viewport_point_below_top_plane(0.0f, -1000.0f, -100.0f));
    EXPECT_FALSE(viewport_point_below_top_plane(0.0f, 1000.0f, -100.0f));
}

TEST_F(ViewportTest, TurnedViewMovesThePlanesAndLeavesTheRotationOnTheStack) {
    viewport_position_set_xyz(1000.0f, 0.0f, 0.0f);
    // A yaw of 90 turns the view to negative x, so from x = 1000 the point at 900 is ahead and the
    // one at 1100 behind.
    viewport_rotation_set_xyz(0.0f, 90.0f, 0.0f);
    viewport_update_frustum();
    EXPECT_TRUE(viewport_xyz_in_frustum(900.0f, 0.0f, 0.0f));
    EXPECT_FALSE(viewport_xyz_in_frustum(1100.0f, 0.0f, 0.0f));
    Vec3f look;
    viewport_look_dir_get(&look);
    ExpectNear(look, { -1.0f, 0.0f, 0.0f });
    // The update leaves its rotation matrix on top of the matrix stack. The comparison is byte for
    // byte, so it has to be the same result and not merely a close one.
    EXPECT_EQ(memcmp(mtxstack_current()->m, viewport_rotation_matrix_get()->m, sizeof(MtxF)), 0);
}

TEST_F(ViewportTest, BackupAndRestore) {
    viewport_backup();
    viewport_position_set_xyz(0.0f, 0.0f, -1000.0f);
    viewport_rotation_set_xyz(0.0f, 180.0f, 0.0f);
    viewport_update_frustum();
    // From z = -1000, turned by 180, the camera looks toward positive z, which puts -1100 behind
    // it.
    EXPECT_FALSE(viewport_xyz_in_frustum(0.0f, 0.0f, -1100.0f));
    viewport_restore();
    // No frustum update follows the restore, so the restore itself has to bring the planes back
    // along with the position.
    EXPECT_TRUE(viewport_xyz_in_frustum(0.0f, 0.0f, -100.0f));
    Vec3f position;
    viewport_position_get(&position);
    ExpectNear(position, { 0.0f, 0.0f, 0.0f }, 0.0f);
}

TEST_F(ViewportTest, BoxesAreOutsideOnlyWhenWhollyBehindOnePlane) {
    const Vec3f min = { -10.0f, -10.0f, 50.0f };
    const Vec3f max = { 10.0f, 10.0f, 60.0f };
    EXPECT_FALSE(viewport_box_in_frustum(&min, &max));
    const Vec3f straddleMin = { -10.0f, -10.0f, -60.0f };
    const Vec3f straddleMax = { 10.0f, 10.0f, 60.0f };
    // Part of the box is in view: the corner (10, 10, -60) has a slope of 10 / 60 = 0.17, below
    // tan(20 degrees) = 0.36.
    EXPECT_TRUE(viewport_box_in_frustum(&straddleMin, &straddleMax));
}

TEST_F(ViewportTest, SpheresMustReachStrictlyPastEveryPlane) {
    const Vec3f camera = { 0.0f, 0.0f, 0.0f };
    // At the camera every plane is at distance 0: a radius of 0 only touches them.
    EXPECT_FALSE(viewport_sphere_visible(&camera, 0.0f));
    EXPECT_TRUE(viewport_sphere_visible(&camera, 0.001f));
    const Vec3f behind = { 0.0f, 0.0f, 200.0f };
    EXPECT_FALSE(viewport_sphere_visible(&behind, 10.0f));
    // The planes pass through the camera, so a centre 200 behind it is about 200 * sin(20 degrees)
    // = 68 from the top and bottom planes and 90 from the side planes. A radius of 150 reaches
    // past them and a radius of 10 does not, although neither sphere reaches the camera.
    EXPECT_TRUE(viewport_sphere_visible(&behind, 150.0f));
}

TEST_F(ViewportTest, GridCubes) {
    EXPECT_TRUE(viewport_cube_in_frustum(Cube(0, 0, -1)));
    EXPECT_FALSE(viewport_cube_in_frustum(Cube(0, 0, 2)));
    EXPECT_TRUE(viewport_cube_visible(Cube(0, 0, -2)));
    // Beyond 4000 units from the camera.
    EXPECT_FALSE(viewport_cube_visible(Cube(0, 0, -6)));

    // The outside cube answers true wherever the camera is.
    viewport_position_set_xyz(1.0e6f, 1.0e6f, 1.0e6f);
    viewport_update_frustum();
    // The x index of -16 alone marks the outside cube. With -15 the same y and z name an ordinary
    // cell, which is far out of range of this camera.
    EXPECT_TRUE(viewport_cube_visible(Cube(-16, 3, 3)));
    EXPECT_FALSE(viewport_cube_visible(Cube(-15, 3, 3)));
}

TEST_F(ViewportTest, ProjectsOntoTheScreen) {
    float x = -1.0f;
    float y = -1.0f;
    const Vec3f camera = { 0.0f, 0.0f, 0.0f };
    // A point at the camera itself has no direction to project, so the call reports failure.
    EXPECT_FALSE(viewport_project_to_screen(&camera, &x, &y));
    const Vec3f ahead = { 0.0f, 0.0f, -100.0f };
    ASSERT_TRUE(viewport_project_to_screen(&ahead, &x, &y));
    // The middle of a screen of 292 by 216.
    EXPECT_NEAR(x, 146.0f, 1e-3f);
    EXPECT_NEAR(y, 108.0f, 1e-3f);
    // On the top plane, 20 degrees up: the top edge of the screen.
    const Vec3f top = { 0.0f, 100.0f * tanf(20.0f * 3.14159265f / 180.0f), -100.0f };
    ASSERT_TRUE(viewport_project_to_screen(&top, &x, &y));
    // Screen y grows downward, so the top edge is 0.
    EXPECT_NEAR(y, 0.0f, 0.5f);
    const Vec3f farLeft = { -1000.0f, 0.0f, -10.0f };
    EXPECT_FALSE(viewport_project_to_screen(&farLeft, &x, &y));
}

TEST_F(ViewportTest, ScreenCentreMapsStraightAhead) {
    viewport_position_set_xyz(10.0f, 20.0f, 30.0f);
    Vec3f point;
    // Nonzero starting values show that the call writes the rotation even when the result is zero.
    Vec3f rotation = { 9.0f, 9.0f, 9.0f };
    float unitsPerPixel = viewport_screen_to_world(146.0f, 108.0f, &point, &rotation);
    // The point lies 501 units ahead of the camera, which is the near distance of 1 plus 500: 30 -
    // 501 = -471.
    ExpectNear(point, { 10.0f, 20.0f, 30.0f - 501.0f });
    ExpectNear(rotation, { 0.0f, 0.0f, 0.0f }, 0.0f);
    // (near + 500) / (108 / tan(20 degrees)).
    EXPECT_NEAR(unitsPerPixel, 501.0f * tanf(20.0f * 3.14159265f / 180.0f) / 108.0f, 1e-5f);
    viewport_screen_to_world(146.0f + 10.0f, 108.0f, &point, &rotation);
    // One pixel spans about 501 * 0.364 / 108 = 1.69 units at that depth, so 10 pixels to the
    // right move x by about 16.9.
    EXPECT_NEAR(point.x, 10.0f + 10.0f * unitsPerPixel, 1e-3f);
}

TEST_F(ViewportTest, SetupAppendsViewportAndProjection) {
    viewport_rotation_set_xyz(10.0f, 20.0f, 30.0f);
    AppendSetup();
    ASSERT_EQ(mGfxUsed, 7);
    ASSERT_EQ(mMtxUsed, 5);
    EXPECT_EQ(mGfx[0].w0, 0x03800010u);
    const Vp* vp = reinterpret_cast<const Vp*>(static_cast<uintptr_t>(mGfx[0].w1));
    // Scale and translation are half the screen size in quarter pixels: 146 * 4 = 584 and 108 * 4
    // = 432.
    const int16_t record[4] = { 584, 432, 511, 0 };
    EXPECT_EQ(memcmp(vp->scale, record, sizeof(record)), 0);
    EXPECT_EQ(memcmp(vp->translation, record, sizeof(record)), 0);
    // Near 1 and far 10000: 131072 / 10001.
    EXPECT_EQ(mGfx[1].w0, 0xBC00000Eu);
    EXPECT_EQ(mGfx[1].w1, 13u);
    // The first matrix replaces the projection, the next three are multiplied onto it, and the
    // last loads the modelview matrix. The order matters because the products do not commute.
    const uint64_t params[] = { 0x01030040, 0x01010040, 0x01010040, 0x01010040, 0x01020040 };
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(mGfx[2 + i].w0, params[i]) << i;
        EXPECT_EQ(mGfx[2 + i].w1, reinterpret_cast<uintptr_t>(&mMtx[i])) << i;
    }
    Mtx roll;
    // The view is turned by the negated camera angles. Building the expected matrix with
    // mtx_rotate makes an exact byte comparison possible.
    mtx_rotate(&roll, -30.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_EQ(memcmp(mMtx[1].m, roll.m, sizeof(roll.m)), 0);
    Mtx yaw;
    mtx_rotate(&yaw, -20.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(memcmp(mMtx[3].m, yaw.m, sizeof(yaw.m)), 0);
    const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // The last slot holds an identity matrix, so models start without a transform of their own.
    EXPECT_EQ(memcmp(mMtx[4].m, identity, sizeof(identity)), 0);
}

TEST_F(ViewportTest, PerspectiveKeepsWithinTheViewportsRange) {
    Gfx gfx[8];
    Mtx mtx[8];
    Gfx* g = gfx;
    Mtx* m = mtx;
    // The result is the next free matrix after the five that were written.
    EXPECT_EQ(viewport_setup_perspective(&g, &m, 30.0f, 4000.0f), mtx + 5);
    // Near 30, far 4000: 131072 / 4030.
    EXPECT_EQ(gfx[0].w1, 32u);
    viewport_near_far_set(50.0f, 1000.0f);
    g = gfx;
    m = mtx;
    // Now the viewport's own range is the tighter one on both sides: near takes the larger of 30
    // and 50, far the smaller of 4000 and 1000.
    viewport_setup_perspective(&g, &m, 30.0f, 4000.0f);
    // Near 50, far 1000: 131072 / 1050.
    EXPECT_EQ(gfx[0].w1, 124u);
}

TEST_F(ViewportTest, OrthographicSetup) {
    Gfx gfx[4];
    Mtx mtx[4];
    Gfx* g = gfx;
    Mtx* m = mtx;
    viewport_setup_ortho(&g, &m);
    ASSERT_EQ(g, gfx + 3);
    ASSERT_EQ(m, mtx + 2);
    EXPECT_EQ(gfx[0].w0, 0x03800010u);
    EXPECT_EQ(gfx[1].w0, 0x01030040u);
    EXPECT_EQ(gfx[2].w0, 0x01020040u);
    // The box reaches twice the screen size each way.
    EXPECT_FLOAT_EQ(mtx[0].m[0], 2.0f / (4.0f * 292.0f));
    EXPECT_FLOAT_EQ(mtx[0].m[5], 2.0f / (4.0f * 216.0f));
}

TEST_F(ViewportTest, ViewportRecordsRingThroughEight) {
    std::set<uint64_t> addresses;
    AppendSetup();
    uint64_t first = mGfx[0].w1;
    // Seven updates after the first set-up reach eight records, and the last address is inserted
    // after the loop. One more update then has to come back to the first record. The ring keeps
    // recent records intact while older lists may still point at them.
    for (int i = 0; i < 7; i++) {
        addresses.insert(mGfx[0].w1);
        viewport_vp_update();
        AppendSetup();
    }
    addresses.insert(mGfx[0].w1);
    EXPECT_EQ(addresses.size(), 8u);
    viewport_vp_update();
    AppendSetup();
    EXPECT_EQ(mGfx[0].w1, first);

    // A smaller drawing rectangle fills the next record with its own size.
    screen_set_rect(0, 160, 0, 128);
    AppendSetup();
    const Vp* vp = reinterpret_cast<const Vp*>(static_cast<uintptr_t>(mGfx[0].w1));
    // Half of 160 in quarter pixels is 320, and half of 128 is 256.
    EXPECT_EQ(vp->scale[0], 320);
    EXPECT_EQ(vp->scale[1], 256);
    // The fixture has no teardown, so the full rectangle is restored here for whatever runs next.
    screen_reset_rect();
}

TEST_F(ViewportTest, SmallOperations) {
    viewport_position_set_xyz(-1.7f, 2.9f, 0.0f);
    Vec3i whole;
    viewport_position_get_int(&whole);
    // Conversion cuts toward zero: -1.7 becomes -1, where rounding down would give -2.
    EXPECT_EQ(whole.x, -1);
    EXPECT_EQ(whole.y, 2);

    viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
    Vec3f p = { 10.0f, 0.0f, 0.0f };
    EXPECT_FLOAT_EQ(viewport_distance_to_cb(&p), 10.0f);
    // The point moves 3 units along the line to the camera, from a distance of 10 to 7.
    viewport_pull_point_toward(&p, 3.0f);
    ExpectNear(p, { 7.0f, 0.0f, 0.0f });

    viewport_move_forward(5.0f);
    Vec3f position;
    viewport_position_get(&position);
    ExpectNear(position, { 0.0f, 0.0f, 5.0f });

    viewport_rotation_set_xyz(0.0f, 300.0f, 0.0f);
    EXPECT_FLOAT_EQ(viewport_yaw_get(), 300.0f);
    EXPECT_NEAR(viewport_yaw_offset(0.0f), 30.0f, 1e-4f);
    viewport_rotation_set_xyz(0.0f, 90.0f, 0.0f);
    EXPECT_TRUE(viewport_angle_on_left(0.0f));
    EXPECT_FALSE(viewport_angle_on_left(180.0f));
    EXPECT_FALSE(viewport_angle_on_left(270.5f));
}

} // namespace

}  // namespace viewport_test
