/*
 * Checks the matrix stack, a global whose current matrix the transform, rotate and scale calls
 * multiply and the point calls read. A step applied later acts on the point first, so the expected
 * values are traced from the last call back to the first. The tests compare bit for bit where a
 * step must be skipped or a matrix copied unchanged, and within a tolerance where arithmetic is
 * involved. Pushes and pops have to balance; the last test covers what happens beyond either end.
 */
#include "core1/mtx.h"
#include "core1/mtxstack.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string.h>

namespace matrix_stack_test {

namespace {

using testing::ElementsAre;

void ExpectNear(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectIdentity(const MtxF* m) {
    // The diagonal of a 4x4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; i++) {
        EXPECT_NEAR(m->m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-4f) << i;
    }
}

Vec3f TransformOf(float x, float y, float z) {
    Vec3f out;
    mtxstack_transform_xyz(&out, x, y, z);
    return out;
}

class MatrixStackTest : public testing::Test {
  protected:
    // The stack outlives each test, so it is reset on both sides; levels left by a test that
    // stopped early reach no other.
    void SetUp() override { mtxstack_reset(); }
    void TearDown() override { mtxstack_reset(); }
};

TEST_F(MatrixStackTest, LaterTransformsActFirst) {
    mtxstack_translate(1.0f, 2.0f, 3.0f);
    mtxstack_rotate_y(90.0f);
    // The rotation turns +x to -z before the translation.
    ExpectNear(TransformOf(1.0f, 0.0f, 0.0f), { 1.0f, 2.0f, 2.0f });
}

TEST_F(MatrixStackTest, AxisRotations) {
    struct Case {
        void (*rotate)(float);
        Vec3f in;
        Vec3f out;
    };
    // A quarter turn takes +y to +z about x, +z to +x about y and +x to +y about z. The second x
    // rotation has to agree with the first.
    const Case cases[] = {
        { mtxstack_rotate_x, { 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f } },
        { mtxstack_rotate_x_alt, { 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f } },
        { mtxstack_rotate_y, { 0.0f, 0.0f, 1.0f }, { 1.0f, 0.0f, 0.0f } },
        { mtxstack_rotate_z, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } },
    };
    for (const auto& c : cases) {
        mtxstack_reset();
        c.rotate(90.0f);
        Vec3f out;
        mtxstack_transform_point(&out, &c.in);
        ExpectNear(out, c.out);
    }
}

TEST_F(MatrixStackTest, ZeroAnglesLeaveTheMatrixBitForBit) {
    mtxstack_translate(1.5f, -2.25f, 3.0f);
    mtxstack_rotate_x(33.0f);
    mtxstack_scale(1.1f, 0.9f, 1.3f);
    // A copy, not the pointer: the calls below work on the current matrix in place. The steps
    // before it fill the matrix with uneven values, so even a change in a last digit would show.
    MtxF before = *mtxstack_current();
    mtxstack_rotate_x(0.0f);
    mtxstack_rotate_x_alt(0.0f);
    mtxstack_rotate_y(0.0f);
    mtxstack_rotate_z(0.0f);
    mtxstack_rotate_yxz(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(memcmp(before.m, mtxstack_current()->m, sizeof(before.m)), 0);
}

TEST_F(MatrixStackTest, ScaleStepOnlyWhenNotExactlyOne) {
    const Vec3f rotation = { 10.0f, 20.0f, 30.0f };
    const Vec3f position = { 1.0f, 2.0f, 3.0f };
    mtxstack_apply_trs(&position, &rotation, 1.0f, nullptr);
    MtxF withOne = *mtxstack_current();
    mtxstack_reset();
    // The test for 1 is exact, with no tolerance: 1.0001 still scales.
    mtxstack_apply_trs(&position, &rotation, 1.0001f, nullptr);
    EXPECT_NE(memcmp(withOne.m, mtxstack_current()->m, sizeof(withOne.m)), 0);
    mtxstack_reset();
    mtxstack_translate(1.0f, 2.0f, 3.0f);
    // With scale 1 the combined call has to equal this translation and rotation to the bit. The
    // angles are passed as x, y, z, although the name gives the order yxz.
    mtxstack_rotate_yxz(10.0f, 20.0f, 30.0f);
    EXPECT_EQ(memcmp(withOne.m, mtxstack_current()->m, sizeof(withOne.m)), 0);
}

TEST_F(MatrixStackTest, PushTranslationIgnoresTheCurrentMatrix) {
    mtxstack_reset_translation(100.0f, 0.0f, 0.0f);
    // The pushed matrix replaces the one below instead of building on it: the origin lands at (0,
    // 5, 0), not (100, 5, 0).
    mtxstack_push_translation(0.0f, 5.0f, 0.0f);
    ExpectNear(TransformOf(0.0f, 0.0f, 0.0f), { 0.0f, 5.0f, 0.0f });
    mtxstack_pop();
    ExpectNear(TransformOf(0.0f, 0.0f, 0.0f), { 100.0f, 0.0f, 0.0f });

    MtxF scale;
    mtx_scale_f(&scale, 2.0f, 2.0f, 2.0f);
    // This push does build on the current matrix: 1 * 2 + 100 = 102 for x. The pop then brings
    // back the plain translation.
    mtxstack_push_multiply(&scale);
    ExpectNear(TransformOf(1.0f, 1.0f, 1.0f), { 102.0f, 2.0f, 2.0f });
    mtxstack_pop();
    ExpectNear(TransformOf(1.0f, 1.0f, 1.0f), { 101.0f, 1.0f, 1.0f });
}

TEST_F(MatrixStackTest, InverseStepsUndoTheirForwardSteps) {
    const Vec3f position = { 10.0f, -20.0f, 30.0f };
    const Vec3f pivot = { 1.0f, 2.0f, 3.0f };
    const Vec3f rotations[] = { { 10.0f, 20.0f, 30.0f }, { -45.0f, 170.0f, 5.0f }, { 0.0f, 90.0f, 0.0f } };
    for (const Vec3f& rotation : rotations) {
        mtxstack_reset();
        // The inverse takes the same arguments as the forward step, not negated ones, and follows
        // it directly so that the two cancel. The scale has to be nonzero for an inverse to exist.
        mtxstack_apply_trs(&position, &rotation, 2.5f, &pivot);
        mtxstack_apply_inverse_trs(&position, &rotation, 2.5f, &pivot);
        ExpectIdentity(mtxstack_current());

        mtxstack_reset();
        mtxstack_translate_rotate(&position, &rotation);
        mtxstack_inverse_translate_rotate(&position, &rotation);
        ExpectIdentity(mtxstack_current());

        mtxstack_reset();
        mtxstack_rotate_about_point(&pivot, &rotation);
        mtxstack_inverse_rotate_about_point(&pivot, &rotation);
        ExpectIdentity(mtxstack_current());
    }
}

TEST_F(MatrixStackTest, RotationAboutAPointKeepsThePoint) {
    const Vec3f pivot = { 4.0f, 5.0f, 6.0f };
    const Vec3f rotation = { 30.0f, 60.0f, 90.0f };
    mtxstack_rotate_about_point(&pivot, &rotation);
    Vec3f out;
    mtxstack_transform_point(&out, &pivot);
    ExpectNear(out, pivot, 1e-4f);
}

TEST_F(MatrixStackTest, RelativePlacement) {
    const Vec3f origin = { 10.0f, 10.0f, 10.0f };
    const Vec3f target = { 15.0f, 10.0f, 10.0f };
    // The origin is subtracted from the target: 15 - 10 = 5. A null rotation or pivot leaves that
    // step out.
    mtxstack_apply_relative_trs(&origin, &target, nullptr, 1.0f, nullptr);
    ExpectNear(TransformOf(0.0f, 0.0f, 0.0f), { 5.0f, 0.0f, 0.0f });
    mtxstack_reset();
    // A null target leaves only the origin's offset, and the scale acts on the point before it: 1
    // * 2 - 10 = -8.
    mtxstack_apply_relative_trs(&origin, nullptr, nullptr, 2.0f, nullptr);
    ExpectNear(TransformOf(1.0f, 0.0f, 0.0f), { -8.0f, -10.0f, -10.0f });
}

TEST_F(MatrixStackTest, RoundsShortPointsHalfAwayFromZero) {
    mtxstack_reset_translation(0.5f, -0.5f, 0.0f);
    // The translation puts x at 2.5 and y at -2.5. Rounding goes to 3 and -3, where truncation
    // would give 2 and -2.
    Vec3s p = { 2, -2, 7 };
    Vec3s out;
    mtxstack_transform_vec3s(&out, &p);
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(out.y, -3);
    EXPECT_EQ(out.z, 7);
    // The fourth float is a guard: only three may be written, so a point can be stored in the
    // front of a larger record.
    float record[4] = { 0.0f, 0.0f, 0.0f, 42.0f };
    Vec3f q = { 1.0f, 1.0f, 1.0f };
    mtxstack_transform_point_to(record, &q);
    EXPECT_THAT(record, ElementsAre(1.5f, 0.5f, 1.0f, 42.0f));
}

TEST_F(MatrixStackTest, ExportAndDirectAccess) {
    MtxF loaded;
    mtx_rotate_f(&loaded, 30.0f, 0.0f, 1.0f, 0.0f);
    mtxstack_load(&loaded);
    mtxstack_set_translation(7.0f, 8.0f, 9.0f);
    // Elements 12 to 14 hold the translation, and setting it must leave the rotation alone.
    loaded.m[12] = 7.0f;
    loaded.m[13] = 8.0f;
    loaded.m[14] = 9.0f;
    Mtx exported;
    mtxstack_export(&exported);
    // The exported matrix has the same sixteen floats in the same order, so the bytes can be
    // compared directly.
    EXPECT_EQ(memcmp(exported.m, loaded.m, sizeof(loaded.m)), 0);
    float copy[16];
    mtxstack_get(copy);
    EXPECT_EQ(memcmp(copy, loaded.m, sizeof(copy)), 0);

    // The swap acts before the scale: (1, 0, 0) becomes (0, 1, 0), then y * 3 = 3. The uniform 0.5
    // added later acts before both: (0, 1, 0) goes to 0.5, swaps to x, and 0.5 * 2 = 1.
    const float swapXY[9] = { 0, 1, 0, 1, 0, 0, 0, 0, 1 };
    mtxstack_reset();
    mtxstack_scale(2.0f, 3.0f, 4.0f);
    mtxstack_rotate_by_3x3(swapXY);
    ExpectNear(TransformOf(1.0f, 0.0f, 0.0f), { 0.0f, 3.0f, 0.0f });
    mtxstack_scale_uniform(0.5f);
    ExpectNear(TransformOf(0.0f, 1.0f, 0.0f), { 1.0f, 0.0f, 0.0f });
}

TEST_F(MatrixStackTest, OverflowingPushesNeverTouchTheSlots) {
    qztest::LogCapture log;
    mtxstack_reset_translation(1.0f, 2.0f, 3.0f);
    // The base takes one slot, so this many pushes fill the stack exactly and must log nothing.
    // Each level gets its own x, so a pop to the wrong one would show.
    for (int i = 0; i < MTXSTACK_SLOTS - 1; i++) {
        mtxstack_push_translation(static_cast<float>(i), 0.0f, 0.0f);
    }
    EXPECT_TRUE(log.Texts().empty());
    MtxF top = *mtxstack_current();

    MtxF scale;
    mtx_scale_f(&scale, 3.0f, 3.0f, 3.0f);
    mtxstack_push_multiply(&scale);
    mtxstack_push_translation(9.0f, 9.0f, 9.0f);
    // The overflowing levels still work on a matrix of their own.
    ExpectNear(TransformOf(0.0f, 0.0f, 0.0f), { 9.0f, 9.0f, 9.0f });
    // Two pushes overflowed but one message is logged, from the first.
    EXPECT_THAT(log.Texts(), ElementsAre("Matrix stack overflow: 32 used vs 31 capacity"));

    // The overflowing levels are counted, so they need their own two pops before the last real
    // level is current again, unchanged.
    mtxstack_pop();
    mtxstack_pop();
    EXPECT_EQ(memcmp(top.m, mtxstack_current()->m, sizeof(top.m)), 0);
    for (int i = 0; i < MTXSTACK_SLOTS - 1; i++) {
        mtxstack_pop();
    }
    ExpectNear(TransformOf(0.0f, 0.0f, 0.0f), { 1.0f, 2.0f, 3.0f });

    log.Clear();
    // A pop too many is logged and leaves the base matrix in place.
    mtxstack_pop();
    EXPECT_THAT(log.Texts(), ElementsAre("Matrix stack underflow: pop at the base slot"));
    ExpectNear(TransformOf(0.0f, 0.0f, 0.0f), { 1.0f, 2.0f, 3.0f });
}

} // namespace

}  // namespace matrix_stack_test
