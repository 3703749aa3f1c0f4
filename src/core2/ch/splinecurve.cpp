// The uniform Catmull-Rom curve of the spline paths.
#include "core2/ch/splinepath.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// The cubic of the segment from p1 to p2 with neighbours p0 and p3 at u.
float Segment(float p0, float p1, float p2, float p3, float u) {
    const float a = 1.5f * p1 - 0.5f * p0 - 1.5f * p2 + 0.5f * p3;
    const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c = 0.5f * (p2 - p0);
    return ((a * u + b) * u + c) * u + p1;
}

void EvalUniform(float t, int32_t n, int32_t d, const float* points, float* out) {
    const float s = static_cast<float>(n - 1) * Clamp01(t);
    const int32_t k = std::min(static_cast<int32_t>(std::floor(s)), n - 1);
    const float u = s - static_cast<float>(k);
    const auto at = [&](int32_t i, int32_t axis) { return points[std::clamp(i, 0, n - 1) * d + axis]; };
    for (int32_t axis = 0; axis < d; axis++) {
        out[axis] = k == n - 1 ? at(k, axis) : Segment(at(k - 1, axis), at(k, axis), at(k + 1, axis), at(k + 2, axis), u);
    }
}

} // namespace

void spline_eval(float t, int32_t n, int32_t dimensions, const float* points, float* out) {
    if (n <= 0 || dimensions <= 0) {
        std::fill(out, out + std::max(dimensions, 0), 0.0f);
        return;
    }
    if (n == 2 || n == 3) {
        // Short paths run over P0, P0, P1 and P2 (P1 again for two points).
        float padded[4 * 3];
        const int32_t order[4] = { 0, 0, 1, n - 1 };
        for (int32_t i = 0; i < 4; i++) {
            std::copy_n(points + order[i] * 3, 3, padded + i * 3);
        }
        EvalUniform(t, 4, 3, padded, out);
        return;
    }
    EvalUniform(t, n, dimensions, points, out);
}

float spline_basis_eval(float t, int32_t n, const float* values) {
    if (n < 4) {
        return n > 0 ? values[0] : 0.0f;
    }
    const float s = static_cast<float>(n - 3) * Clamp01(t);
    const int32_t k = std::clamp(static_cast<int32_t>(std::floor(s)), 0, n - 4);
    return Segment(values[k], values[k + 1], values[k + 2], values[k + 3], s - static_cast<float>(k));
}
