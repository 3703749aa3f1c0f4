#pragma once
// Reads back the views a draw sent in its display list: each projection load with its
// perspective normalisation and the roll, pitch and yaw matrices multiplied onto it.
#include "core1/mtx.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qztest {

struct SentView {
    // Index of the projection load among the commands.
    long at;
    uint64_t perspNorm;
    const Mtx* roll;
    const Mtx* pitch;
    const Mtx* yaw;
};

inline std::vector<SentView> SentViews(const Gfx* begin, const Gfx* end) {
    constexpr uint64_t kProjectionLoad = 0x01030040u;
    constexpr uint64_t kProjectionMultiply = 0x01010040u;
    constexpr uint64_t kPerspNorm = 0xBC00000Eu;
    std::vector<SentView> views;
    for (const Gfx* g = begin; g + 3 < end; g++) {
        if (g->w0 != kProjectionLoad) {
            continue;
        }
        const bool rotations =
            g[1].w0 == kProjectionMultiply && g[2].w0 == kProjectionMultiply && g[3].w0 == kProjectionMultiply;
        EXPECT_TRUE(rotations) << "projection load at " << (g - begin) << " without its view rotations";
        if (!rotations) {
            continue;
        }
        views.push_back({ g - begin, g > begin && g[-1].w0 == kPerspNorm ? g[-1].w1 : 0,
                          reinterpret_cast<const Mtx*>(g[1].w1), reinterpret_cast<const Mtx*>(g[2].w1),
                          reinterpret_cast<const Mtx*>(g[3].w1) });
    }
    return views;
}

// Whether the view carries the rotation (pitch, yaw, roll in degrees).
inline void ExpectViewRotation(const SentView& view, float pitch, float yaw, float roll) {
    Mtx expected;
    mtx_rotate(&expected, -roll, 0.0f, 0.0f, -1.0f);
    EXPECT_EQ(std::memcmp(view.roll->m, expected.m, sizeof(expected.m)), 0) << "roll " << roll;
    mtx_rotate(&expected, -pitch, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(std::memcmp(view.pitch->m, expected.m, sizeof(expected.m)), 0) << "pitch " << pitch;
    mtx_rotate(&expected, -yaw, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(std::memcmp(view.yaw->m, expected.m, sizeof(expected.m)), 0) << "yaw " << yaw;
}

} // namespace qztest
