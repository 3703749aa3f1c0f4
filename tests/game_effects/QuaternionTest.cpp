// Quaternion products, matrices, Euler forms and interpolation.
#include "core2/fx/quaternion.h"
#include "core1/mtxstack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quaternion_test {

namespace {

constexpr float kTolerance = 1e-5f;

// Components are compared one by one, so q and -q count as different here although they are the
// same rotation; a caller that accepts either must align the signs first.
void ExpectQuat(const float actual[4], const float expected[4], float tolerance = kTolerance) {
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }
}

// The quaternion of a turn by angle degrees about a unit axis.
void AxisAngle(float out[4], float x, float y, float z, float angle) {
    // Dividing by 360 converts degrees to radians and halves the angle in one step: 180 degrees
    // gives pi / 2, so the result is the axis itself with w near 0. The axis must have unit length
    // for the quaternion to have it.
    const float half = angle * static_cast<float>(M_PI) / 360.0f;
    out[0] = x * std::sin(half);
    out[1] = y * std::sin(half);
    out[2] = z * std::sin(half);
    out[3] = std::cos(half);
}

TEST(QuaternionTest, ZeroAndIdentityGiveTheIdentityRotation) {
    // The zero quaternion has no length to divide by, so it is pinned to the identity rather than
    // to NaN cells.
    const float zero[4] = { 0, 0, 0, 0 };
    const float identity[4] = { 0, 0, 0, 1 };
    for (const float* q : { zero, identity }) {
        MtxF m;
        // The identity holds only 0 and 1, so a 7 that survives proves the cell was left alone.
        for (float& cell : m.m) {
            cell = 7.0f;
        }
        quat_to_matrix(q, &m);
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) {
                EXPECT_FLOAT_EQ(m.m[i * 4 + j], i == j ? 1.0f : 0.0f) << i << "," << j;
            }
            // Outside the rotation block nothing is written.
            EXPECT_FLOAT_EQ(m.m[i * 4 + 3], 7.0f);
        }
        EXPECT_FLOAT_EQ(m.m[15], 7.0f);
    }
}

TEST(QuaternionTest, AScaledQuaternionGivesTheSameRotation) {
    float unit[4];
    AxisAngle(unit, 0.0f, 0.6f, 0.8f, 70.0f);
    // The squared length is now 9, so products such as 2xy come out nine times too large unless
    // the conversion divides by it.
    const float scaled[4] = { unit[0] * 3, unit[1] * 3, unit[2] * 3, unit[3] * 3 };
    MtxF a, b;
    quat_to_matrix(unit, &a);
    quat_to_matrix(scaled, &b);
    // Only the rotation cells can be compared: a and b start uninitialised and the conversion
    // leaves cells 3, 7, 11 and 15 as they were.
    for (int i : { 0, 1, 2, 4, 5, 6, 8, 9, 10 }) {
        EXPECT_NEAR(a.m[i], b.m[i], kTolerance) << i;
    }
}

TEST(QuaternionTest, MatrixRoundTripsThroughEveryBranch) {
    // A small turn takes the trace branch; half turns about x, y and z each take the
    // branch of their own largest diagonal element.
    const struct {
        float axis[3];
        float angle;
    } cases[] = {
        { { 0.0f, 1.0f, 0.0f }, 20.0f },  { { 1.0f, 0.0f, 0.0f }, 180.0f }, { { 0.0f, 1.0f, 0.0f }, 180.0f },
        { { 0.0f, 0.0f, 1.0f }, 180.0f }, { { 0.6f, 0.0f, 0.8f }, 170.0f }, { { 0.0f, 0.8f, -0.6f }, 250.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        float q[4];
        AxisAngle(q, c.axis[0], c.axis[1], c.axis[2], c.angle);
        MtxF m;
        quat_to_matrix(q, &m);
        float back[4];
        quat_from_matrix(back, &m);
        // q and -q are the same rotation.
        const float sign = back[0] * q[0] + back[1] * q[1] + back[2] * q[2] + back[3] * q[3] < 0.0f ? -1.0f : 1.0f;
        // The sign comes from the dot product because w cannot supply it at a half turn, where it
        // is a rounding remainder near 0. At 250 degrees w is cos 125 = -0.57, so a result with
        // positive w flips the expectation.
        const float expected[4] = { sign * q[0], sign * q[1], sign * q[2], sign * q[3] };
        ExpectQuat(back, expected);
    }
}

TEST(QuaternionTest, ProductComposesTurnsAboutOneAxis) {
    float a[4], b[4], expected[4], out[4];
    AxisAngle(a, 0, 0, 1, 30.0f);
    AxisAngle(b, 0, 0, 1, 50.0f);
    AxisAngle(expected, 0, 0, 1, 80.0f);
    // Turns about one axis commute, so 30 + 50 = 80 holds in either order and cannot reveal
    // swapped operands; the products of i and j below do.
    quat_multiply(out, a, b);
    ExpectQuat(out, expected);
    // i x j = k: the order matters and the output may be an input.
    float i[4] = { 1, 0, 0, 0 };
    const float j[4] = { 0, 1, 0, 0 };
    const float k[4] = { 0, 0, 1, 0 };
    // Writing over the first operand works only if the product reads all of its inputs before it
    // stores a component.
    quat_multiply(i, i, j);
    ExpectQuat(i, k);
    const float minusK[4] = { 0, 0, -1, 0 };
    // A fresh copy is needed because i now holds k.
    const float i2[4] = { 1, 0, 0, 0 };
    quat_multiply(out, j, i2);
    ExpectQuat(out, minusK);
}

TEST(QuaternionTest, EulerFormsMatchTheMatrixStackInTheirOrder) {
    const Vec3f angles = { 30.0f, -50.0f, 120.0f };
    const struct {
        void (*build)(float*, const Vec3f*);
        // Axis indices, 0 for x, 1 for y and 2 for z, in the order of the stack calls. For
        // quat_from_euler_xzy the calls run y, x, z, so take the order from here and not from the
        // name.
        int order[3];
    } cases[] = {
        { quat_from_euler_zyx, { 2, 1, 0 } },
        { quat_from_euler_xzy, { 1, 0, 2 } },
    };
    for (const auto& c : cases) {
        float q[4];
        c.build(q, &angles);
        MtxF fromQuat;
        quat_to_matrix(q, &fromQuat);
        // Without the reset the second case would multiply onto the rotations left by the first.
        mtxstack_reset();
        for (int axis : c.order) {
            if (axis == 0) {
                mtxstack_rotate_x(angles.x);
            } else if (axis == 1) {
                mtxstack_rotate_y(angles.y);
            } else {
                mtxstack_rotate_z(angles.z);
            }
        }
        float expected[16];
        mtxstack_get(expected);
        for (int i : { 0, 1, 2, 4, 5, 6, 8, 9, 10 }) {
            EXPECT_NEAR(fromQuat.m[i], expected[i], kTolerance) << c.order[0] << " cell " << i;
        }
    }
}

TEST(QuaternionTest, SlerpEndsAtItsInputsAndHalvesTheTurn) {
    float p[4], q[4], half[4], out[4];
    AxisAngle(p, 0, 1, 0, 10.0f);
    AxisAngle(q, 0, 1, 0, 90.0f);
    // Halfway between turns of 10 and 90 degrees is 50, since both share an axis.
    AxisAngle(half, 0, 1, 0, 50.0f);
    quat_slerp(out, p, q, 0.0f);
    ExpectQuat(out, p);
    quat_slerp(out, p, q, 1.0f);
    ExpectQuat(out, q);
    // The table arccosine is linear between whole degrees.
    quat_slerp(out, p, q, 0.5f);
    ExpectQuat(out, half, 1e-3f);
}

TEST(QuaternionTest, SlerpOfOneRotationOrOfOppositesStaysFinite) {
    const float identity[4] = { 0, 0, 0, 1 };
    const float opposite[4] = { 0, 0, 0, -1 };
    for (float t : { 0.0f, 0.25f, 0.5f, 1.0f }) {
        SCOPED_TRACE(t);
        float out[4];
        // Equal inputs have a dot product of 1 and an angle of 0, so weights divided by its sine
        // would be NaN, which fails EXPECT_NEAR.
        quat_slerp(out, identity, identity, t);
        ExpectQuat(out, identity);
        // Opposites turn towards the perpendicular (-y, x, -w, z) = (0, 0, -1, 0), whose
        // w (p's z) the result takes as it is.
        quat_slerp(out, identity, opposite, t);
        // At t = 0.5 this is z = -0.7071, with w still 0.
        const float expected[4] = { 0.0f, 0.0f, -std::sin(t * 1.570796327f), 0.0f };
        ExpectQuat(out, expected);
    }
}

TEST(QuaternionTest, ShortestSlerpOfAQuaternionAndItsNegationIsTheQuaternion) {
    float q[4];
    AxisAngle(q, 0.6f, 0.0f, 0.8f, 130.0f);
    const float negated[4] = { -q[0], -q[1], -q[2], -q[3] };
    for (float t : { 0.0f, 0.1f, 0.5f, 0.9f, 1.0f }) {
        SCOPED_TRACE(t);
        float out[4];
        // The dot product is -1, so one input is negated first and both ends become q; plain
        // quat_slerp would turn towards the perpendicular instead.
        quat_slerp_shortest(out, q, negated, t);
        ExpectQuat(out, q);
    }
}

TEST(QuaternionTest, ShortestSlerpTakesTheShorterArc) {
    const float a[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float b[4];
    AxisAngle(b, 0, 0, 1, 90.0f);
    // Its dot product with a is -cos 45, which is negative, so this input has to be flipped to
    // give the same path as b.
    const float negatedB[4] = { -b[0], -b[1], -b[2], -b[3] };
    float viaB[4], viaNegated[4];
    quat_slerp_shortest(viaB, a, b, 0.5f);
    quat_slerp_shortest(viaNegated, a, negatedB, 0.5f);
    ExpectQuat(viaB, viaNegated, 1e-6f);
    // Half of the 90 degree turn is 45, whose half angle is pi / 8, so z is about 0.3827.
    EXPECT_NEAR(viaB[2], std::sin(static_cast<float>(M_PI) / 8.0f), 1e-6f);
}

TEST(QuaternionTest, IdentityTestsAreExactOrNear) {
    const struct {
        float q[4];
        bool exact;
        // Near accepts w of either sign and leaves its limits out: 0.009 passes, while 0.01 in x,
        // or a w of 0.99 or 1.01, does not.
        bool near;
    } cases[] = {
        { { 0, 0, 0, 1 }, true, true },
        { { 0, 0, 0, -1 }, false, true },
        { { 0.009f, -0.009f, 0.0f, 1.005f }, false, true },
        { { 0.01f, 0.0f, 0.0f, 1.0f }, false, false },
        { { 0.0f, 0.0f, 0.0f, 0.99f }, false, false },
        { { 0.0f, 0.0f, 0.0f, 1.01f }, false, false },
        { { 0, 0, 0, 0 }, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q[0] << " " << c.q[3]);
        EXPECT_EQ(quat_is_identity(c.q), c.exact);
        EXPECT_EQ(quat_is_near_identity(c.q), c.near);
    }
}

} // namespace

}  // namespace quaternion_test
