// The meters' icon cascade.
#include "core2/scorequeue/metercascade.h"

namespace {

constexpr float kEase = 0.6f;
// An icon follows once the one before it is above this offset.
constexpr float kFollowOffset = -15.0f;

} // namespace

void meter_offsets_reset(float* offsets, int32_t count) {
    for (int32_t k = 0; k < count; k++) {
        offsets[k] = METER_START_OFFSET;
    }
}

void meter_cascade_step(float* offsets, int32_t count, bool reverse) {
    // Without this an empty run would write offsets[0], or offsets[-1] in reverse.
    if (count <= 0) {
        return;
    }
    const int32_t first = reverse ? count - 1 : 0;
    const int32_t step = reverse ? -1 : 1;
    offsets[first] *= kEase;
    for (int32_t k = first + step; k >= 0 && k < count; k += step) {
        // The neighbour was already eased in this call: from -64 it goes -38.4, -23.04, -13.82, so
        // the next icon makes its first move in the third call, not the fourth.
        if (offsets[k - step] > kFollowOffset) {
            offsets[k] *= kEase;
        }
    }
}

int32_t meter_zigzag(int32_t k, int32_t count) {
    if (k == 0) {
        return 0;
    }
    if (k % 2 == 1) {
        return k + 1 < count ? k + 1 : k;
    }
    return k - 1;
}
