#pragma once
// One bone animation of the game: the frame range and, per animated channel of a
// bone, its keyframes. The ROM reader, the modding reader and every exporter of
// "QZ64:ANIM" share it.
#include "factories/BaseFactory.h"

#include <cstdint>
#include <vector>

namespace QZ64 {

struct AnimKeyframe {
    uint8_t flagA = 0;  // 0 or 1: a spline through the keyframe before the earlier one
    uint8_t flagB = 0;  // 0 or 1: a spline through the keyframe after the later one
    uint16_t frame = 0; // 0 to 16383
    int16_t value = 0;  // fixed point with 6 fraction bits

    bool operator==(const AnimKeyframe&) const = default;
};

struct AnimElement {
    int16_t boneIndex = 0;     // 0 to 4095
    int16_t transformType = 0; // 0 to 15: rotation, scale, translation about x, y, z
    std::vector<AnimKeyframe> keyframes;

    bool operator==(const AnimElement&) const = default;
};

class AnimData : public IParsedData {
  public:
    int16_t startFrame = 0;
    int16_t endFrame = 0;
    std::vector<AnimElement> elements;

    bool operator==(const AnimData& other) const {
        return startFrame == other.startFrame && endFrame == other.endFrame && elements == other.elements;
    }
};

} // namespace QZ64
