/*
 * Rounds the clock-to-rate quotient to a whole divider, then divides the clock by it.
 */
#include "core1/dacrate.h"

namespace {

constexpr int32_t kMinDivider = 132;

} // namespace

int32_t gVideoClock = VIDEO_CLOCK_AT_LOAD;
int32_t gTvType = 0;

int32_t audio_dac_rate(int32_t rate) {
    if (rate <= 0) {
        return -1;
    }
    // With the load-time clock, 22050 gives 2207.8, so divider 2208 and result 22047.
    const auto divider = static_cast<int32_t>(static_cast<float>(gVideoClock) / static_cast<float>(rate) + 0.5f);
    if (divider < kMinDivider) {
        return -1;
    }
    return gVideoClock / divider;
}
