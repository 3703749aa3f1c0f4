// Moving the selection between the three slots and gliding the camera after it.
#include "core2/gc/gameselect.h"
#include "core2/gc/gameselect_internal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns the stick into slot moves and raw camera points into smoothed ones, both through
// gGameSelect. A slot move records the slot it left and zeroes glideTimer. After a camera reset,
// glide calls alternate between the two stored points, so the look-at has to be asked for first
// and the position second.
constexpr float kStickPush = 0.7f;
constexpr float kStickRest = 0.3f;
constexpr float kGlideSeconds = 0.75f;
constexpr float kShortGlide = 10.0f;
constexpr float kShortGlideDistance = 500.0f;
constexpr float kSmoothing = 0.2f;
constexpr float kSmallestDivisor = 0.1f;

// The slots stand in the row 0 - 2 - 1; -1 where the row ends.
constexpr int32_t kLeftOf[GAMESELECT_SLOTS] = { -1, 2, 0 };
constexpr int32_t kRightOf[GAMESELECT_SLOTS] = { 2, -1, 1 };

} // namespace

int32_t gameselect_stick(float x) {
    GameSelectState& state = gGameSelect;
    const float push = std::fabs(x);
    // Between 0.3 and 0.7 nothing changes, so a stick trembling around one limit cannot move
    // twice.
    if (push < kStickRest) {
        state.stickLatch = 0;
    } else if (push > kStickPush && state.stickLatch == 0 && state.currentSlot >= 0 &&
               state.currentSlot < GAMESELECT_SLOTS) {
        // From slot 0 a push right leads to 2, the next to 1; a further one gives -1 and leaves
        // the latch open.
        const int32_t next = x < 0.0f ? kLeftOf[state.currentSlot] : kRightOf[state.currentSlot];
        if (next >= 0) {
            state.stickLatch = 1;
            state.previousSlot = state.currentSlot;
            state.currentSlot = next;
            state.glideTimer = 0.0f;
        }
    }
    return state.currentSlot;
}

void gameselect_camera_reset(Vec3f lookAt, Vec3f position) {
    gGameSelect.smoothed[0] = lookAt;
    gGameSelect.smoothed[1] = position;
    gGameSelect.smoothedNext = 0;
}

Vec3f gameselect_camera_glide(Vec3f from, Vec3f to, float t) {
    const float g = std::min(t, kGlideSeconds);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A tiny distance would make m huge, and 0 would divide by zero; 500 gives m of about 1.4.
    if (distance < kShortGlide) {
        distance = kShortGlideDistance;
    }
    const float m = 9.0f / std::sqrt(distance) + 1.0f;
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    // Near m = 2 (points about 81 apart) the curve's divisor nears 0 and would throw
    // the camera far away: such glides go straight.
    const float divisor = std::sin(m * halfPi);
    // With m above 1 the sine peaks before the end: for m = 1.4 the factor reaches about 1.24 at
    // 71% of the time, then comes back to 1.
    const float f = std::fabs(divisor) < kSmallestDivisor ? g / kGlideSeconds
                                                          : std::sin(g / kGlideSeconds * halfPi * m) / divisor;
    const Vec3f target = { from.x + dx * f, from.y + dy * f, from.z + dz * f };

    Vec3f& point = gGameSelect.smoothed[gGameSelect.smoothedNext];
    gGameSelect.smoothedNext ^= 1;
    // Covers a fifth of the remaining gap: 0 towards 100 gives 20, then 36.
    point.x += (target.x - point.x) * kSmoothing;
    point.y += (target.y - point.y) * kSmoothing;
    point.z += (target.z - point.z) * kSmoothing;
    return point;
}
