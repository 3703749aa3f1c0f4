#pragma once
// Animation assets written by the tests: the byte image the game samples (start and
// end frame, elements of a channel word and keys), and their entry in the port's
// asset cache under an id.
#include "support/CachedAssets.h"

#include <cstdint>
#include <vector>

namespace qztest {

struct AnimKey {
    int32_t frame;
    // In whole units; written in 1/64 steps.
    float value;
    bool smoothEnd = false;
    bool smoothStart = false;
};

struct AnimElement {
    int32_t bone;
    // 0-2 rotation x, y, z; 3-5 scale; 6-8 translation.
    int32_t channel;
    std::vector<AnimKey> keys;
};

struct AnimImage {
    int16_t startFrame = 0;
    int16_t endFrame = 30;
    std::vector<AnimElement> elements;

    std::vector<uint8_t> Bytes() const;
};

// Puts the image into the port's asset cache as the data of asset id (CacheAsset).
const void* CacheAnimation(uint32_t id, const AnimImage& image);

} // namespace qztest
