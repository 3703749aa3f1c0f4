/*
 * Builds 4x4 matrices with the mtx_ functions and checks them mostly by sending known points
 * through Transform, which multiplies a row vector by the matrix. Angles are in degrees, and the
 * views look down -z. Several builders have an Mtx and an MtxF form; where the two are compared
 * with memcmp, they must agree bit for bit, down to the sign of a zero. The tests share no state,
 * so they can run in any order.
 */
#include "core1/mtx.h"

#include <gtest/gtest.h>

#include <string.h>

namespace matrix_test {

namespace {

// (x, y, z, 1) x m, all four components.
void Transform(const float* m, float x, float y, float z, float out[4]) {
    // Element 4 * i + j carries input component i to output j, so m[12] to m[14] hold the
    // translation and j = 3 yields w. Nothing divides by w here; a perspective test has to do that
    // itself.
    for (int j = 0; j < 4; j++) {
        out[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + m[12 + j];
    }
}

TEST(MatrixTest, RotationAboutANormalisedAxis) {
    struct Case {
        float angle, ax, ay, az;
        float in[3];
        float out[3];
    };
    // Axes of length 5 and 2 must turn a point just as unit axes do. Negating both the angle and
    // the axis is the same turn, so -90 about -z still takes +x to +y. A turn of 120 about (1, 1,
    // 1) cycles the axes, x to y to z.
    const Case cases[] = {
        { 90.0f, 0.0f, 0.0f, 5.0f, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } },
        { 90.0f, 1.0f, 0.0f, 0.0f, { 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f } },
        { 90.0f, 0.0f, 2.0f, 0.0f, { 0.0f, 0.0f, 1.0f }, { 1.0f, 0.0f, 0.0f } },
        { -90.0f, 0.0f, 0.0f, -1.0f, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } },
        { 120.0f, 1.0f, 1.0f, 1.0f, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } },
    };
    for (const auto& c : cases) {
        Mtx m;
        mtx_rotate(&m, c.angle, c.ax, c.ay, c.az);
        float p[4];
        Transform(m.m, c.in[0], c.in[1], c.in[2], p);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(p[i], c.out[i], 1e-6f) << c.angle << " component " << i;
        }
        // Compared exactly: a rotation leaves w at 1, and rounding must not reach it.
        EXPECT_EQ(p[3], 1.0f);
        MtxF f;
        mtx_rotate_f(&f, c.angle, c.ax, c.ay, c.az);
        EXPECT_EQ(memcmp(f.m, m.m, sizeof(f.m)), 0);
    }
}

TEST(MatrixTest, PerspectiveRaisesNearAndFar) {
    Mtx m;
    uint16_t normalisation = 0;
    // The expected factor agrees with 131072 / (1 + 101) = 1285.02, cut to an integer.
    mtx_perspective(&m, &normalisation, 90.0f, 2.0f, 0.5f, 50.0f, 1.0f);
    // Near 1 and far 101 are used.
    EXPECT_EQ(normalisation, 1285);
    // At 90 degrees the cotangent of the half angle is 1, and the aspect ratio of 2 halves it for
    // x alone.
    EXPECT_NEAR(m.m[0], 0.5f, 1e-6f);
    EXPECT_NEAR(m.m[5], 1.0f, 1e-6f);
    // (near + far) / (near - far) = 102 / -100, and element 14 is 2 * 1 * 101 / -100.
    EXPECT_FLOAT_EQ(m.m[10], -102.0f / 100.0f);
    EXPECT_FLOAT_EQ(m.m[14], -202.0f / 100.0f);
    // Together with the 0 in element 15 this makes w equal to -z.
    EXPECT_EQ(m.m[11], -1.0f);
    EXPECT_EQ(m.m[15], 0.0f);
    // The near plane maps to depth -1.
    float p[4];
    // z comes out as 1.02 - 2.02 = -1 and w as 1.
    Transform(m.m, 0.0f, 0.0f, -1.0f, p);
    EXPECT_NEAR(p[2] / p[3], -1.0f, 1e-6f);
}

TEST(MatrixTest, PerspectiveScalesEveryElement) {
    Mtx whole;
    Mtx half;
    // A null normalisation pointer is accepted when the factor is not wanted.
    mtx_perspective(&whole, nullptr, 40.0f, 292.0f / 216.0f, 30.0f, 4000.0f, 1.0f);
    mtx_perspective(&half, nullptr, 40.0f, 292.0f / 216.0f, 30.0f, 4000.0f, 0.5f);
    for (int i = 0; i < 16; i++) {
        EXPECT_FLOAT_EQ(half.m[i], whole.m[i] * 0.5f) << i;
    }
}

TEST(MatrixTest, PerspectiveKeepsTheDepthTermWithinSixteenBits) {
    Mtx m;
    uint16_t normalisation = 0;
    // 2 near far / (near - far) would be about -2e6: the near plane is moved out so
    // that the term is exactly -32767.
    mtx_perspective(&m, &normalisation, 40.0f, 1.0f, 10000.0f, 10100.0f, 1.0f);
    // Solving 2nf / (n - f) = -32767 for f = 10100 puts the near plane at about 6248.
    EXPECT_NEAR(m.m[14], -32767.0f, 0.5f);
    // 131072 / (6248 + 10100) is 8.02, cut to 8. The near plane of 10000 that was passed in would
    // give 6, so the factor must follow the moved plane.
    EXPECT_EQ(normalisation, 8);
}

TEST(MatrixTest, OrthographicMapsTheBoxOntoTheUnitCube) {
    Mtx m;
    mtx_ortho(&m, -2.0f, 6.0f, -1.0f, 3.0f, 1.0f, 20.0f, 1.0f);
    float p[4];
    // Near and far are distances in front of the eye, so near 1 lies at z = -1 and far 20 at z =
    // -20.
    Transform(m.m, 6.0f, 3.0f, -1.0f, p);
    EXPECT_NEAR(p[0], 1.0f, 1e-6f);
    EXPECT_NEAR(p[1], 1.0f, 1e-6f);
    EXPECT_NEAR(p[2], -1.0f, 1e-6f);
    Transform(m.m, -2.0f, -1.0f, -20.0f, p);
    EXPECT_NEAR(p[0], -1.0f, 1e-6f);
    EXPECT_NEAR(p[1], -1.0f, 1e-6f);
    EXPECT_NEAR(p[2], 1.0f, 1e-6f);
    Mtx scaled;
    mtx_ortho(&scaled, -2.0f, 6.0f, -1.0f, 3.0f, 1.0f, 20.0f, 2.0f);
    // The scale reaches element 15 as well, so a point is unchanged once it is divided by w.
    EXPECT_FLOAT_EQ(scaled.m[15], 2.0f);
    EXPECT_FLOAT_EQ(scaled.m[0], 2.0f * m.m[0]);
}

TEST(MatrixTest, RollPitchYaw) {
    MtxF m;
    // The angles turn about x, y and z in argument order: the third alone takes +x to +y, the
    // second +x to -z and the first +y to +z.
    mtx_rotate_rpy_f(&m, 0.0f, 0.0f, 90.0f);
    float p[4];
    Transform(m.m, 1.0f, 0.0f, 0.0f, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-6f);
    EXPECT_NEAR(p[1], 1.0f, 1e-6f);
    mtx_rotate_rpy_f(&m, 0.0f, 90.0f, 0.0f);
    Transform(m.m, 1.0f, 0.0f, 0.0f, p);
    EXPECT_NEAR(p[2], -1.0f, 1e-6f);
    mtx_rotate_rpy_f(&m, 90.0f, 0.0f, 0.0f);
    Transform(m.m, 0.0f, 1.0f, 0.0f, p);
    EXPECT_NEAR(p[2], 1.0f, 1e-6f);
    EXPECT_EQ(m.m[15], 1.0f);
    EXPECT_EQ(m.m[12], 0.0f);
}

TEST(MatrixTest, LookAtViewAndReflectionLights) {
    MtxF m;
    LookAt lookAt;
    // No byte expected below equals 0xAA, so a field the call leaves unwritten fails its
    // comparison.
    memset(&lookAt, 0xAA, sizeof(lookAt));
    mtx_look_at_reflect_f(&m, &lookAt, 3.0f, 0.0f, 10.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    float p[4];
    // The eye goes to the origin and the target straight ahead on -z.
    Transform(m.m, 3.0f, 0.0f, 10.0f, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-6f);
    EXPECT_NEAR(p[1], 0.0f, 1e-6f);
    EXPECT_NEAR(p[2], 0.0f, 1e-6f);
    Transform(m.m, 3.0f, 0.0f, 0.0f, p);
    EXPECT_NEAR(p[2], -10.0f, 1e-5f);

    const Light& right = lookAt.l[0];
    const Light& up = lookAt.l[1];
    const int8_t rightDir[3] = { 127, 0, 0 };
    const int8_t upDir[3] = { 0, 127, 0 };
    EXPECT_EQ(memcmp(right.dir, rightDir, 3), 0);
    EXPECT_EQ(memcmp(up.dir, upDir, 3), 0);
    const uint8_t black[3] = { 0, 0, 0 };
    const uint8_t green[3] = { 0, 0x80, 0 };
    EXPECT_EQ(memcmp(right.colour, black, 3), 0);
    EXPECT_EQ(memcmp(right.colourCopy, black, 3), 0);
    EXPECT_EQ(memcmp(up.colour, green, 3), 0);
    EXPECT_EQ(memcmp(up.colourCopy, green, 3), 0);

    Mtx copy;
    LookAt copyLookAt;
    mtx_look_at_reflect(&copy, &copyLookAt, 3.0f, 0.0f, 10.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(memcmp(copy.m, m.m, sizeof(m.m)), 0);
}

TEST(MatrixTest, LookAtDirectionsSaturateAtOneTwentySeven) {
    MtxF m;
    LookAt lookAt;
    // Looking toward -x from the origin: right is -z, a full negative component.
    mtx_look_at_reflect_f(&m, &lookAt, 0.0f, 0.0f, 0.0f, -5.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // -1 scales to -128, which int8_t can hold, while +1 would scale to 128 and is held at 127.
    EXPECT_EQ(lookAt.l[0].dir[2], -128);
    EXPECT_EQ(lookAt.l[1].dir[1], 127);
}

TEST(MatrixTest, BuildersWriteWholeMatrices) {
    Mtx m;
    // Fills the matrix with huge floats, so an element that the builder skips shows up in the
    // comparison.
    memset(&m, 0x7F, sizeof(m));
    mtx_translate(&m, 1.0f, 2.0f, 3.0f);
    const float translation[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1 };
    EXPECT_EQ(memcmp(m.m, translation, sizeof(translation)), 0);
    // m still holds the translation, so this also shows that the last row is reset.
    mtx_scale(&m, 2.0f, 3.0f, 4.0f);
    const float scale[16] = { 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1 };
    EXPECT_EQ(memcmp(m.m, scale, sizeof(scale)), 0);
    MtxF f;
    mtx_scale_f(&f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(memcmp(f.m, scale, sizeof(scale)), 0);
    Mtx copy;
    // The source comes first and the destination second, unlike the builders above.
    mtx_from_f(&f, &copy);
    EXPECT_EQ(memcmp(copy.m, scale, sizeof(scale)), 0);
}

} // namespace

}  // namespace matrix_test
