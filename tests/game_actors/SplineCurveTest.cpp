// The spline paths' curve and the operations that travel along it by distance.
#include "core1/math_trig.h"
#include "core2/ch/splinepath.h"
#include "core2/state/frametime.h"
#include "core2/zv/splineops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace spline_curve_test {

namespace {

struct TestPath {
    explicit TestPath(std::vector<Vec3f> at) : points(std::move(at)) {
        path.pointCount = static_cast<int32_t>(points.size());
        path.points = points.data();
    }
    // The path points into the vector.
    TestPath(const TestPath&) = delete;
    Vec3f At(float t) const {
        Vec3f out;
        path_spline_point_clamped(&path, t, &out);
        return out;
    }
    std::vector<Vec3f> points;
    SplinePath path{};
};

void ExpectPoint(const Vec3f& got, const Vec3f& want, float tolerance = 0.0f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A straight line of four points 100 apart along x: the curve runs at even speed.
TestPath Line() {
    return TestPath({ { 0, 0, 0 }, { 100, 0, 0 }, { 200, 0, 0 }, { 300, 0, 0 } });
}

// A square of side 1000 whose first point repeats as its last.
TestPath Loop() {
    return TestPath({ { 0, 0, 0 }, { 1000, 0, 0 }, { 1000, 0, 1000 }, { 0, 0, 1000 }, { 0, 0, 0 } });
}

TEST(SplineCurveTest, TheCurvePassesThroughEachControlPointAndEndsExactlyOnTheLast) {
    const TestPath path({ { 0, 0, 0 }, { 100, 50, 0 }, { 250, 0, 30 }, { 300, -20, 90 }, { 410, 7, 13 } });
    for (int32_t i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        ExpectPoint(path.At(static_cast<float>(i) / 4.0f), path.points[i], 0.001f);
    }
    // The end is the last point itself, and parameters outside 0..1 are clamped.
    const Vec3f end = path.At(1.0f);
    EXPECT_EQ(end.x, 410.0f);
    EXPECT_EQ(end.y, 7.0f);
    EXPECT_EQ(end.z, 13.0f);
    ExpectPoint(path.At(7.5f), path.points[4]);
    ExpectPoint(path.At(-3.0f), path.points[0]);
}

TEST(SplineCurveTest, ShortPathsStartAndEndOnTheirEndPoints) {
    const TestPath two({ { 0, 0, 0 }, { 90, 30, -60 } });
    const TestPath three({ { 0, 0, 0 }, { 90, 30, -60 }, { 200, 0, 0 } });
    for (const TestPath* path : { &two, &three }) {
        ExpectPoint(path->At(0.0f), path->points.front());
        ExpectPoint(path->At(1.0f), path->points.back());
    }
}

TEST(SplineCurveTest, TheScalarCubicInterpolatesItsMiddleValues) {
    const float values[] = { 0.0f, 10.0f, 20.0f, 30.0f, 40.0f };
    EXPECT_FLOAT_EQ(spline_basis_eval(0.0f, 5, values), 10.0f);
    EXPECT_FLOAT_EQ(spline_basis_eval(0.5f, 5, values), 20.0f);
    EXPECT_FLOAT_EQ(spline_basis_eval(2.0f, 5, values), 30.0f);
    // Too few values to make a segment: the first, or 0 for none.
    EXPECT_FLOAT_EQ(spline_basis_eval(0.5f, 2, values + 1), 10.0f);
    EXPECT_FLOAT_EQ(spline_basis_eval(0.5f, 0, values), 0.0f);
}

TEST(SplineCurveTest, TheLoopParameterFindsTheJoint) {
    const TestPath line = Line();
    const TestPath loop = Loop();
    EXPECT_FLOAT_EQ(path_spline_loop_param(&line.path), 1.0f);
    EXPECT_FLOAT_EQ(path_spline_loop_param(&loop.path), 0.0f);
    const TestPath lasso({ { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 }, { 0, 0, 100 }, { 100, 0, 0 } });
    EXPECT_FLOAT_EQ(path_spline_loop_param(&lasso.path), 0.25f);
    const TestPath single({ { 5, 5, 5 } });
    EXPECT_FLOAT_EQ(path_spline_loop_param(&single.path), 1.0f);
}

TEST(SplineCurveTest, AdvancingMovesByTheDistanceAlongTheCurve) {
    const TestPath line = Line();
    const float t = spline_advance(&line.points[0].x, 4, 0.0f, 150.0f, 1.0f);
    EXPECT_NEAR(line.At(t).x, 150.0f, 0.1f);
    const float back = spline_advance(&line.points[0].x, 4, t, -100.0f, 1.0f);
    EXPECT_NEAR(line.At(back).x, 50.0f, 0.1f);
    EXPECT_EQ(spline_advance(&line.points[0].x, 4, 0.3f, 0.0f, 1.0f), 0.3f);
}

TEST(SplineCurveTest, AnOpenPathStopsAtItsEndsWithoutWrapping) {
    const TestPath line = Line();
    int32_t wrapped = 7;
    EXPECT_EQ(path_spline_advance_fixed(&line.path, 0.9f, 30.0f * 500.0f, &wrapped), 1.0f);
    EXPECT_EQ(wrapped, 0);
    EXPECT_EQ(path_spline_advance_fixed(&line.path, 0.1f, -30.0f * 500.0f, &wrapped), 0.0f);
    EXPECT_EQ(wrapped, 0);
}

TEST(SplineCurveTest, AClosedLoopWrapsAcrossItsJoint) {
    const TestPath loop = Loop();
    int32_t wrapped = 0;
    // 0.995 lies a few tens of units before the end: 200 units on is well into the
    // first side.
    const float t = path_spline_advance_fixed(&loop.path, 0.995f, 30.0f * 200.0f, &wrapped);
    EXPECT_EQ(wrapped, 1);
    EXPECT_LT(t, 0.1f);
    EXPECT_GT(loop.At(t).x, 50.0f);
    EXPECT_LT(loop.At(t).x, 250.0f);

    const float back = path_spline_advance_fixed(&loop.path, t, -30.0f * 200.0f, &wrapped);
    EXPECT_EQ(wrapped, 1);
    EXPECT_GT(back, 0.9f);
}

TEST(SplineCurveTest, AdvancingUsesTheFrameTime) {
    const TestPath line = Line();
    frametime_set_step(0.05f);
    const float t = path_spline_advance(&line.path, 0.0f, 1000.0f);
    frametime_reset();
    EXPECT_NEAR(line.At(t).x, 50.0f, 0.1f);
}

TEST(SplineCurveTest, ALoopWithoutLengthDoesNotHang) {
    const TestPath still({ { 10, 10, 10 }, { 10, 10, 10 }, { 10, 10, 10 } });
    int32_t wrapped = 0;
    const float t = path_spline_advance_fixed(&still.path, 0.2f, 3000.0f, &wrapped);
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
}

TEST(SplineCurveTest, LengthsAndHeadingFollowTheCurve) {
    math_asin_table_init();
    const TestPath line = Line();
    EXPECT_NEAR(path_spline_length(&line.path, 0.0f, 1.0f), 300.0f, 0.05f);
    EXPECT_NEAR(path_spline_length_steps(&line.path, 0.0f, 0.5f, 10), 150.0f, 0.05f);
    EXPECT_EQ(path_spline_length(&line.path, 0.5f, 0.5f), 0.0f);

    const TestPath rising({ { 0, 0, 0 }, { 0, 100, 100 }, { 0, 200, 200 }, { 0, 300, 300 } });
    Vec3f direction;
    Vec3f angles;
    path_spline_heading(&rising.path, 0.5f, &direction, &angles);
    EXPECT_NEAR(direction.y, std::sqrt(0.5f), 0.01f);
    EXPECT_NEAR(direction.z, std::sqrt(0.5f), 0.01f);
    // Climbing at 45 degrees toward +z: yaw 0, pitch -45 wrapped.
    EXPECT_NEAR(angles.y, 0.0f, 0.5f);
    EXPECT_NEAR(angles.x, 315.0f, 0.5f);
    EXPECT_EQ(angles.z, 0.0f);
}

TEST(SplineCurveTest, TheNearestParameterIsExactOnControlPointsAndCloseElsewhere) {
    const TestPath line = Line();
    const Vec3f onPoint = { 200, 0, 0 };
    EXPECT_EQ(path_spline_nearest(&line.path, &onPoint), 2.0f / 3.0f);
    const Vec3f beside = { 123.4f, 40.0f, 0.0f };
    EXPECT_NEAR(line.At(path_spline_nearest(&line.path, &beside)).x, 123.4f, 0.05f);
    const Vec3f beyond = { 900, 0, 0 };
    EXPECT_EQ(path_spline_nearest(&line.path, &beyond), 1.0f);
}

} // namespace

}  // namespace spline_curve_test
