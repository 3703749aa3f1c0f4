// Travelling along a spline path by distance: the parameter step is halved whenever
// the chord lengths walked so far would pass the wanted distance.
#include "core2/zv/splineops.h"

#include "core1/math_trig.h"
#include "core2/ch/splinepath.h"
#include "core2/state/frametime.h"

#include <cmath>

namespace {

// Treats a path's control points as one flat float array and evaluates the curve at parameters
// from 0 to 1. Lengths are sums of straight chords between sampled points; spline_advance goes the
// other way and tries parameter steps until the chords add up to the wanted distance. The
// path_spline_advance forms turn a speed into a distance and go through Advance, which works out
// the loop parameter again on each call. Nothing is remembered between calls: the caller keeps t
// and passes it back in.
constexpr float kSmallestStep = 0.0000001f;
// In world units. The walk may stop this much short of the wanted distance or beyond it, which
// shows most on very small moves.
constexpr float kCloseEnough = 0.1f;
constexpr float kFirstStep = 0.01f;
// A curve of no length never reaches the distance: the walk gives up after a whole
// lap without length, and after this many steps in any case.
constexpr int32_t kMaxAdvanceSteps = 100000;
constexpr float kHeadingLookAhead = 5.0f;

Vec3f PointAt(const float* points, int32_t n, float t) {
    Vec3f out;
    spline_eval(t, n, 3, points, &out.x);
    return out;
}

const float* Points(const SplinePath* path) {
    return &path->points[0].x;
}

// The length of the per-axis sums of absolute differences of two chords.
float TwoChordLength(const Vec3f& a0, const Vec3f& a1, const Vec3f& b0, const Vec3f& b1) {
    // Chords (3, 0, 0) and (0, 4, 0) give 5, not 7: the result is at most the sum of the two
    // lengths.
    const float x = std::fabs(a1.x - a0.x) + std::fabs(b1.x - b0.x);
    const float y = std::fabs(a1.y - a0.y) + std::fabs(b1.y - b0.y);
    const float z = std::fabs(a1.z - a0.z) + std::fabs(b1.z - b0.z);
    return std::sqrt(x * x + y * y + z * z);
}

float Frac(float v) {
    return v - std::trunc(v);
}

float Advance(const SplinePath* path, float t, float distance, int32_t* wrapped) {
    const float next = spline_advance(Points(path), path->pointCount, t, distance, path_spline_loop_param(path));
    // A forward move that ends at a smaller t, or a backward one at a larger t, has gone across
    // the joint. Otherwise 0 is written, so the caller need not clear wrapped first.
    if (wrapped != nullptr) {
        *wrapped = (distance > 0.0f && next < t) || (distance < 0.0f && next > t) ? 1 : 0;
    }
    return next;
}

} // namespace

float path_spline_loop_param(const SplinePath* path) {
    const int32_t n = path->pointCount;
    // An empty path leaves here too, before points[n - 1] could be read.
    if (n <= 1) {
        return 1.0f;
    }
    const Vec3f& last = path->points[n - 1];
    for (int32_t i = 0; i < n; i++) {
        const Vec3f& p = path->points[i];
        // The joint must repeat the coordinates exactly. With 5 points where point 1 equals point
        // 4 the result is 1 / 4 = 0.25: a lead-in up to 0.25, then the loop. An open path first
        // matches at i = n - 1, which gives 1.
        if (p.x == last.x && p.y == last.y && p.z == last.z) {
            return static_cast<float>(i) / static_cast<float>(n - 1);
        }
    }
    return 1.0f;
}

void path_spline_point_clamped(const SplinePath* path, float t, Vec3f* out) {
    spline_eval(t, path->pointCount, 3, Points(path), &out->x);
}

float spline_arc_length(const float* points, float a, float b, int32_t n, float step) {
    // Written as a negated test so that a NaN step is turned away along with 0 and negative ones.
    if (b - a < 0.000001f || !(step > 0.0f)) {
        return 0.0f;
    }
    float length = 0.0f;
    Vec3f previous = PointAt(points, n, a);
    for (float t = a + step;; t += step) {
        // The final sample is pulled back to b: from 0 to 0.25 in steps of 0.1 the points are 0,
        // 0.1, 0.2 and 0.25.
        const bool last = t >= b;
        const Vec3f p = PointAt(points, n, last ? b : t);
        length += vec3f_distance(&previous, &p);
        previous = p;
        if (last) {
            return length;
        }
    }
}

float path_spline_length(const SplinePath* path, float a, float b) {
    return spline_arc_length(Points(path), a, b, path->pointCount, 0.0001f);
}

float path_spline_length_steps(const SplinePath* path, float a, float b, int32_t k) {
    return spline_arc_length(Points(path), a, b, path->pointCount, (b - a) / static_cast<float>(k));
}

float spline_advance(const float* points, int32_t n, float t, float distance, float loop) {
    if (distance == 0.0f) {
        return t;
    }
    const bool looping = loop != 1.0f;
    const bool forward = distance > 0.0f;
    const float want = std::fabs(distance);
    Vec3f q = PointAt(points, n, t);
    float e = forward ? kFirstStep : -kFirstStep;
    float done = 0.0f;
    float travelled = 0.0f;
    // On a straight path of 300 units per whole t, a distance of 7 accepts 0.01 twice (6 units),
    // then 0.0025 (6.75) and 0.000625 (6.94), which is close enough.
    for (int32_t steps = 0; std::fabs(e) > kSmallestStep && steps < kMaxAdvanceSteps; steps++) {
        float v = t + e;
        float chord;
        if (forward && v >= 1.0f && looping) {
            // The overshoot carries on from the loop point: loop 0.25 and v 1.005 give 0.255.
            v = Frac(loop + v);
            chord = TwoChordLength(q, PointAt(points, n, 1.0f), PointAt(points, n, loop), PointAt(points, n, v));
        } else if (!forward && v < loop && looping) {
            // Going back, the part below loop is taken off 1: loop 0.25 and v 0.245 give 0.995.
            v = (v - loop) - std::trunc(v - loop) + 1.0f;
            chord = TwoChordLength(q, PointAt(points, n, loop), PointAt(points, n, 1.0f), PointAt(points, n, v));
        } else {
            // Only an open path gets as far as these clamps; it stops at its end even if distance
            // is left over.
            if (forward && v >= 1.0f) {
                v = 1.0f;
            } else if (!forward && v < 0.0f) {
                v = 0.0f;
            }
            const Vec3f p = PointAt(points, n, v);
            chord = vec3f_distance(&q, &p);
        }
        const float total = done + chord;
        if (total < want || std::fabs(want - total) < kCloseEnough) {
            q = PointAt(points, n, v);
            t = v;
            travelled += std::fabs(e);
            if (travelled >= 1.0f && done + chord == 0.0f) {
                break;
            }
            if (!looping && v == (forward ? 1.0f : 0.0f)) {
                break;
            }
            if (std::fabs(want - total) < kCloseEnough) {
                break;
            }
            done = total;
        } else {
            // Too far: t and q stay where they are and the stretch is tried again at half the
            // step. The step never grows back, and the 17th halving takes it below kSmallestStep,
            // which ends the walk.
            e /= 2.0f;
        }
    }
    return t;
}

float path_spline_advance(const SplinePath* path, float t, float speed) {
    return Advance(path, t, speed * frametime_delta(), nullptr);
}

float path_spline_advance_ended(const SplinePath* path, float t, float speed, int32_t* wrapped) {
    return Advance(path, t, speed * frametime_delta(), wrapped);
}

float path_spline_advance_fixed(const SplinePath* path, float t, float speed, int32_t* wrapped) {
    // Speed 60 moves 2 units per call, however long the frame took.
    return Advance(path, t, speed / 30.0f, wrapped);
}

void path_spline_heading(const SplinePath* path, float t, Vec3f* direction, Vec3f* angles) {
    // Starts slightly before the end, so that an open path still has a point ahead; from t = 1
    // both points would coincide and leave no direction.
    if (t + 0.0001f >= 1.0f) {
        t -= 0.0001f;
    }
    Vec3f p0;
    Vec3f p1;
    path_spline_point_clamped(path, t, &p0);
    path_spline_point_clamped(path, Advance(path, t, kHeadingLookAhead, nullptr), &p1);
    vec3f_sub(direction, &p1, &p0);
    vec3f_normalize(direction);
    float pitch;
    float yaw;
    vec3f_angles_between(p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, &pitch, &yaw);
    angles->x = math_angle_wrap_360(-pitch);
    angles->y = yaw;
    angles->z = 0.0f;
}

// Both ends of the clamped range are sampled, the upper one even when it is no whole number of
// steps away. The step must be above 0, since only t reaching high ends the loop.
float spline_nearest_scan(const SplinePath* path, const Vec3f* point, float a, float b, float step) {
    const float low = std::fmax(0.0f, a);
    const float high = std::fmin(1.0f, b);
    float best = low;
    float bestDistance = INFINITY;
    for (float t = low;; t += step) {
        const bool last = t >= high;
        const float sample = last ? high : t;
        Vec3f p;
        path_spline_point_clamped(path, sample, &p);
        const float distance = vec3f_distance_sq(&p, point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = sample;
        }
        if (last) {
            return best;
        }
    }
}

float path_spline_nearest(const SplinePath* path, const Vec3f* point) {
    const int32_t n = path->pointCount;
    for (int32_t i = 0; i < n; i++) {
        const Vec3f& p = path->points[i];
        // Takes control point i to lie at i / (n - 1), as path_spline_loop_param does. The first
        // match wins, so the joint of a closed loop gives the loop parameter, not 1.
        if (p.x == point->x && p.y == point->y && p.z == point->z) {
            return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        }
    }
    float t = spline_nearest_scan(path, point, 0.0f, 1.0f, 0.01f);
    // Five passes, with windows from 0.01 down to 0.000016, each five times finer than the last.
    // They search only around the coarse result, so the first scan has to find the right bend.
    for (float window = 0.01f; window > 0.00001f; window /= 5.0f) {
        t = spline_nearest_scan(path, point, t - window, t + window, window / 5.0f);
    }
    Vec3f atT;
    Vec3f atEnd;
    path_spline_point_clamped(path, t, &atT);
    path_spline_point_clamped(path, 1.0f, &atEnd);
    // On a tie the end wins and the result is 1.
    return vec3f_distance_sq(&atT, point) < vec3f_distance_sq(&atEnd, point) ? t : 1.0f;
}
