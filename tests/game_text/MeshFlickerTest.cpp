// The flickering-light mesh: dark for 4 to 6 seconds, then a burst of one to three
// flashes that rise to their peak and fall within about a tenth of a second.
#include "core2/state/frametime.h"
#include "core2/fx/meshflicker.h"
#include "core2/util/rand.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qztest {
namespace mesh_flicker_test {

namespace {

TEST(MeshFlicker, BurstsOfOneToThreeFlashesFollowFourToSixDarkSeconds) {
    // Restarting the random sequence makes the drawn times, burst sizes and peaks the same on each
    // run.
    rand_seed_reset();
    frametime_set_step(0.01f);
    MeshFlicker flicker;
    mesh_flicker_init(&flicker, nullptr, 0);
    EXPECT_EQ(flicker.value, 0);
    EXPECT_GE(flicker.burst, 1);
    EXPECT_LE(flicker.burst, 3);
    EXPECT_GE(flicker.timer, 4.0f);
    EXPECT_LT(flicker.timer, 6.0f);

    int firstFlashFrame = -1;
    int flashes = 0;
    // Copied now, because the updates may change the field before the flashes have been counted.
    int burstOfFirst = flicker.burst;
    int16_t highest = 0;
    int32_t lastPhase = 0;
    // 700 frames of 0.01 s are 7 seconds: the longest dark time of 6 and a second for the burst.
    for (int frame = 0; frame < 700; frame++) {
        mesh_flicker_update(&flicker, nullptr, 0);
        // A flash is counted only when the phase turns from 0 to 1, not on each frame it lasts.
        if (flicker.phase == 1 && lastPhase == 0) {
            if (firstFlashFrame < 0) {
                firstFlashFrame = frame;
            }
            if (frame - firstFlashFrame < 100) {
                flashes++;
            }
        }
        // The second condition matters: with firstFlashFrame still -1, the first 99 frames would
        // pass the first one.
        if (frame - firstFlashFrame < 100 && firstFlashFrame >= 0) {
            highest = std::max(highest, flicker.value);
        }
        lastPhase = flicker.phase;
    }
    // Frames count from 0, so 4 seconds of dark end on frame 399.
    EXPECT_GE(firstFlashFrame, 399);
    EXPECT_LT(firstFlashFrame, 600);
    EXPECT_EQ(flashes, burstOfFirst) << "one burst's flashes come within a second";
    EXPECT_GE(highest, 150);
    EXPECT_LT(highest, 256);
    frametime_reset();
}

TEST(MeshFlicker, AFlashRisesAndFallsOverItsOwnFourHundredthsOfASecond) {
    rand_seed_reset();
    frametime_set_step(0.01f);
    MeshFlicker flicker;
    mesh_flicker_init(&flicker, nullptr, 0);
    // Skips the dark wait, so the next update starts a flash.
    flicker.timer = 0.0f;
    mesh_flicker_update(&flicker, nullptr, 0);
    ASSERT_EQ(flicker.phase, 1);
    EXPECT_EQ(flicker.value, 0) << "each flash starts dark";
    const int16_t peak = flicker.peak;
    mesh_flicker_update(&flicker, nullptr, 0);
    // 0.01 of 0.04 seconds is a quarter: a peak of 200 gives about 50, with 2 allowed for
    // rounding.
    EXPECT_NEAR(flicker.value, peak / 4, 2) << "a quarter of the rise after 0.01 s";
    for (int i = 0; i < 20 && flicker.phase == 1; i++) {
        mesh_flicker_update(&flicker, nullptr, 0);
    }
    EXPECT_EQ(flicker.phase, 0);
    EXPECT_EQ(flicker.value, 0);
    // The step is shared state and there is no fixture here to restore it.
    frametime_reset();
}

} // namespace

}  // namespace mesh_flicker_test
} // namespace qztest
