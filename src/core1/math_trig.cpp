/*
 * Turns directions into angles in degrees by searching tables, and wraps or compares such angles.
 * The arcsine sees only a magnitude and answers within the first quarter turn, so the yaw and
 * pitch code restores the quadrant from the signs of the components. These functions share
 * sAsinTable, which math_asin_table_init has to fill before the first yaw or pitch is asked for.
 */
#include "core1/math_trig.h"

#include "core1/heap.h"
#include "core1/math_internal.h"

#include <math.h>

#include <numbers>

namespace {

constexpr int kAsinSteps = 10000;

/* sin(i * 90 / 10000 degrees) * 65535, built at boot. */
uint16_t* sAsinTable = nullptr;

/* cos(0..90 degrees) in whole degrees, rounded to 6 decimals. */
constexpr float kCosTable[91] = {
    1.0f,      0.999848f, 0.999391f, 0.99863f,  0.997564f, 0.996195f, 0.994522f, 0.992546f, 0.990268f, 0.987688f,
    0.984808f, 0.981627f, 0.978148f, 0.97437f,  0.970296f, 0.965926f, 0.961262f, 0.956305f, 0.951057f, 0.945519f,
    0.939693f, 0.93358f,  0.927184f, 0.920505f, 0.913545f, 0.906308f, 0.898794f, 0.891007f, 0.882948f, 0.87462f,
    0.866025f, 0.857167f, 0.848048f, 0.838671f, 0.829038f, 0.819152f, 0.809017f, 0.798636f, 0.788011f, 0.777146f,
    0.766044f, 0.75471f,  0.743145f, 0.731354f, 0.71934f,  0.707107f, 0.694658f, 0.681998f, 0.669131f, 0.656059f,
    0.642788f, 0.62932f,  0.615661f, 0.601815f, 0.587785f, 0.573576f, 0.559193f, 0.544639f, 0.529919f, 0.515038f,
    0.5f,      0.48481f,  0.469472f, 0.45399f,  0.438371f, 0.422618f, 0.406737f, 0.390731f, 0.374607f, 0.358368f,
    0.34202f,  0.325568f, 0.309017f, 0.292372f, 0.275637f, 0.258819f, 0.241922f, 0.224951f, 0.207912f, 0.190809f,
    0.173648f, 0.156434f, 0.139173f, 0.121869f, 0.104528f, 0.087156f, 0.069756f, 0.052336f, 0.034899f, 0.017452f,
    0.0f,
};

/* Beyond this size a float difference no longer changes by a step of 360, so the
 * stepping loops below reduce it first. */
constexpr float kStepLimit = 1.0e6f;

/* Yaw of the horizontal delta (dx, dz) of length d > 0. */
float yaw_of_delta(float dx, float dz, float d) {
    // The arcsine drops the sign of dx, so the two tests below unfold the quadrant, and their
    // order matters: (-1, -1) gives about 45, then 135, then 225.
    float yaw = math_asin_deg(dx / d);
    if (dz < 0.0f) {
        yaw = 180.0f - yaw;
    }
    if (dx < 0.0f) {
        yaw = 360.0f - yaw;
    }
    return yaw;
}

} // namespace

void math_asin_table_init(void) {
    // The table is allocated once; a second call refills the same memory.
    if (sAsinTable == nullptr) {
        sAsinTable = static_cast<uint16_t*>(heap_calloc((kAsinSteps + 1) * sizeof(uint16_t)));
    }
    for (int i = 0; i <= kAsinSteps; i++) {
        double radians = i * 90.0 / kAsinSteps * std::numbers::pi / 180.0;
        sAsinTable[i] = static_cast<uint16_t>(sinf(static_cast<float>(radians)) * 65535.0f);
    }
}

float math_asin_deg(float x) {
    uint16_t a = static_cast<uint16_t>(math_trunc_i32(fabsf(x) * 65535.0f));
    int lo = 0;
    int hi = kAsinSteps;
    // The search starts on the last entry because halving can never reach it: mid stays at 9999 or
    // below. An argument of 1 matches here at once and gives exactly 90.
    int mid = kAsinSteps;
    do {
        if (a == sAsinTable[mid]) {
            break;
        }
        mid = (lo + hi) / 2;
        if (a >= sAsinTable[mid]) {
            lo = mid;
        } else {
            hi = mid;
        }
    } while (hi - lo >= 2);
    // mid is the entry probed last, not the nearest one. For 0 the search narrows down to entry 1
    // and stops, which gives 0.009.
    return static_cast<float>(mid) * 90.0f / kAsinSteps;
}

float math_acos_deg(float x) {
    float m = fabsf(x);
    int lo = 0;
    // One past the last entry, so that lo can reach 90. The cosines fall as the index rises, hence
    // the reversed comparison in the loop.
    int hi = 91;
    while (hi != lo + 1) {
        int mid = (lo + hi) / 2;
        if (m <= kCosTable[mid]) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // With lo at 90, hi is 91 and lies outside the table, so this return has to come before the
    // interpolation.
    if (lo == 90) {
        return 0.0f;
    }
    // Linear interpolation between whole degrees: 0.6 lies between entries 53 and 54 and gives
    // about 53.13; -0.6 is mirrored to about 126.87.
    float r = lo + (m - kCosTable[lo]) / (kCosTable[hi] - kCosTable[lo]);
    return x < 0.0f ? 180.0f - r : r;
}

float math_angle_wrap_360(float a) {
    if (a < 0.0f) {
        // A result of exactly 360, as from -360 or a tiny negative angle, is brought to 0 by the
        // next test, which therefore has to follow this one.
        a = 360.0f - math_angle_wrap_360(-a);
    }
    if (a >= 360.0f) {
        double d = a;
        a = static_cast<float>(d - trunc(d / 360.0) * 360.0);
    }
    return a;
}

float math_angle_diff(float a, float b) {
    float d = a - b;
    if (fabsf(d) > kStepLimit) {
        // The remainder lies within one turn either way, so each loop below then runs at most
        // once. Without this, subtracting 360 from a huge float could leave it unchanged and never
        // end.
        d = fmodf(d, 360.0f);
    }
    while (d > 180.0f) {
        d -= 360.0f;
    }
    while (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

void vec3f_wrap_angles_360(Vec3f* v) {
    float* c[3] = { &v->x, &v->y, &v->z };
    for (float* component : c) {
        int32_t whole = math_trunc_i32(*component);
        if (*component >= 0.0f) {
            *component = static_cast<float>(whole % 360);
        } else {
            // Enough whole turns to lift the value, whose fraction is kept: -400.25 gets two turns
            // and becomes 319.75. The 64-bit type keeps 360 - whole from overflowing for a
            // saturated whole.
            int64_t turns = (360 - static_cast<int64_t>(whole)) / 360;
            *component = static_cast<float>(turns * 360) + *component;
        }
    }
}

float math_sin_deg(float a) {
    return sinf(math_deg_to_rad(a));
}

float vec2f_sin_between(float x1, float z1, float x2, float z2) {
    float lengths = sqrtf(x1 * x1 + z1 * z1) * sqrtf(x2 * x2 + z2 * z2);
    if (lengths == 0.0f) {
        return 0.0f;
    }
    return (z1 * x2 - x1 * z2) / lengths;
}

float vec2f_yaw(float x, float z) {
    // Measured against (0, 100), the +z direction, the sine comes down to x / length. The smallest
    // arcsine is 0.009, so straight along +z, or a zero vector, gives 0.009, and straight along -z
    // gives 179.991.
    float c = math_asin_deg(vec2f_sin_between(0.0f, 100.0f, x, z));
    if (x >= 0.0f) {
        return z < 0.0f ? 180.0f - c : c;
    }
    return z < 0.0f ? 180.0f + c : 360.0f - c;
}

float vec2f_yaw_between(float x1, float z1, float x2, float z2) {
    return vec2f_yaw(x2 - x1, z2 - z1);
}

float vec3f_yaw_to(const Vec3f* a, const Vec3f* b) {
    return vec2f_yaw(b->x - a->x, b->z - a->z);
}

bool vec3f_yaw_between(const Vec3f* a, const Vec3f* b, float* yaw) {
    Vec3f direction = { b->x - a->x, 0.0f, b->z - a->z };
    return vec3f_yaw_of(&direction, yaw);
}

bool vec3f_yaw_of(const Vec3f* v, float* yaw) {
    *yaw = 0.0f;
    float d = sqrtf(v->x * v->x + v->z * v->z);
    if (d < 0.01f) {
        return false;
    }
    *yaw = yaw_of_delta(v->x, v->z, d);
    return true;
}

bool vec3f_yaw_and_tilt(const Vec3f* v, float* yaw, Vec3f* tilt) {
    float horizontal = sqrtf(v->x * v->x + v->z * v->z);
    if (!vec3f_yaw_of(v, yaw)) {
        tilt->x = 0.0f;
        return false;
    }
    // The length itself is taken as the sine, so this is the angle from the y axis only when v has
    // unit length: (0.6, 0.8, 0) gives about 36.87.
    tilt->x = math_asin_deg(horizontal);
    return true;
}

void vec3f_angles_between(float x1, float y1, float z1, float x2, float y2, float z2, float* pitch, float* yaw) {
    float dx = x2 - x1;
    float dy = y2 - y1;
    float dz = z2 - z1;
    float horizontal = sqrtf(dx * dx + dz * dz);
    float distance = sqrtf(dx * dx + dy * dy + dz * dz);
    *yaw = horizontal > 0.01f ? yaw_of_delta(dx, dz, horizontal) : 0.0f;
    *pitch = 0.0f;
    if (distance > 0.01f) {
        *pitch = math_asin_deg(dy / distance);
        // Downward pitches count back from 360: a point straight below gives 270, with yaw 0.
        if (dy < 0.0f) {
            *pitch = 360.0f - *pitch;
        }
    }
}
