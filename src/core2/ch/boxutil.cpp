/*
 * Measures how far a box reaches along a direction by projecting its corners, and shrinks integer
 * bounds in place.
 */
#include "core2/ch/boxutil.h"

#include <initializer_list>

namespace {

int32_t ScaleDown(int32_t v, int32_t n) {
    return v < 0 ? v / n - 1 : v / n;
}

} // namespace

int32_t bounds_max_extent(const Vec3i* a, const Vec3i* b, const Vec3f* point, const Vec3f* direction) {
    float best = 0.0f;
    for (int corner = 0; corner < 8; corner++) {
        // Bits 0, 1 and 2 of corner choose b over a for x, y and z, so corner 5 is (b.x, a.y,
        // b.z).
        const Vec3f c = { static_cast<float>((corner & 1) ? b->x : a->x), static_cast<float>((corner & 2) ? b->y : a->y),
                          static_cast<float>((corner & 4) ? b->z : a->z) };
        const float along = (c.x - point->x) * direction->x + (c.y - point->y) * direction->y +
                            (c.z - point->z) * direction->z;
        if (along > best) {
            best = along;
        }
    }
    return static_cast<int32_t>(best);
}

void bounds_scale_down(Vec3i* a, Vec3i* b, int32_t n) {
    for (Vec3i* v : { a, b }) {
        v->x = ScaleDown(v->x, n);
        v->y = ScaleDown(v->y, n);
        v->z = ScaleDown(v->z, n);
    }
}
