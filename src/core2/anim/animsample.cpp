// Sampling animation assets: one channel's value at a frame through its keys, and a
// whole pose at a phase of the animation.
#include "core2/anim/bonepose.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Reads keyframes straight from the asset's bytes and turns them into bone transforms.
// anim_sample_pose maps the phase to a frame and walks the elements, each holding one channel of
// one bone; anim_sample_bone finds the keys around that frame and interpolates. The nine results
// gather in the order bone_pose_set_bone expects. Bones the asset does not name keep what the pose
// held, so a caller that wants them neutral resets the pose first.
constexpr int32_t kChannels = 9;
constexpr float kChannelDefaults[kChannels] = { 0, 0, 0, 1, 1, 1, 0, 0, 0 };
constexpr size_t kHeaderSize = 8;
constexpr size_t kElementHeaderSize = 8;
constexpr size_t kKeySize = 4;
constexpr float kValueUnit = 64.0f;
constexpr int32_t kNoBone = -1;

uint16_t read_u16(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

uint32_t read_u32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

int16_t read_i16(const uint8_t* at) {
    int16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// A view onto one element in the asset. A first word of 0x3005 means channel 3 of bone 5; a key
// word of 42 means frame 10 with smooth start. With 3 keys the next element lies 8 + 3 x 4 = 20
// bytes on.
struct Element {
    const uint8_t* at;
    int32_t bone() const { return read_u16(at) & 0xFFF; }
    int32_t channel() const { return read_u16(at) >> 12; }
    uint32_t keyCount() const { return read_u32(at + 4); }
    const uint8_t* key(uint32_t i) const { return at + kElementHeaderSize + kKeySize * size_t { i }; }
    int32_t frame(uint32_t i) const { return read_u16(key(i)) >> 2; }
    bool smoothEnd(uint32_t i) const { return (read_u16(key(i)) & 1) != 0; }
    bool smoothStart(uint32_t i) const { return (read_u16(key(i)) & 2) != 0; }
    float value(uint32_t i) const { return read_i16(key(i) + 2) / kValueUnit; }
    const uint8_t* next() const { return key(keyCount()); }
};

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the curve between.
float catmull_rom(float t, float p0, float p1, float p2, float p3) {
    // Also maps a NaN (a segment of no length) to its start.
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    return p1 + t * (-0.5f * p0 + 0.5f * p2) + t * t * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) +
           t * t * t * (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3);
}

int32_t start_frame(const QZAnimation* asset) {
    return read_i16(reinterpret_cast<const uint8_t*>(asset));
}

} // namespace

float anim_sample_bone(const QZAnimation* asset, const void* at, float x) {
    const Element element { static_cast<const uint8_t*>(at) };
    const int32_t channel = element.channel();
    const float fallback = channel < kChannels ? kChannelDefaults[channel] : 0.0f;
    const uint32_t n = element.keyCount();
    if (n == 0) {
        return fallback;
    }
    const int32_t f = static_cast<int32_t>(x);
    const uint32_t last = n - 1;
    // Before the first key the channel eases from its default, placed at the asset's start frame.
    // A scale channel with start 0 and a lone key of 3 at frame 8 gives 2 at frame 4.
    if (f < element.frame(0)) {
        const float p2 = element.value(0);
        const float p3 = element.smoothEnd(0) && n >= 2 ? element.value(1) : p2;
        const float start = static_cast<float>(start_frame(asset));
        const float t = (x - start) / (static_cast<float>(element.frame(0)) - start);
        return catmull_rom(t, fallback, fallback, p2, p3);
    }
    // From the last key on the value holds, but a smooth start lets it swing past for one frame:
    // after keys 0 and 8, half a frame later gives 8.5 and a full frame later 8 again.
    if (f >= element.frame(last)) {
        const float v = element.value(last);
        const float p0 = element.smoothStart(last) && n >= 2 ? element.value(last - 1) : v;
        return catmull_rom(x - static_cast<float>(element.frame(last)), p0, v, v, v);
    }
    uint32_t q = 0;
    uint32_t r = last;
    // Needs keys in ascending frame order and keeps frame(q) <= f < frame(r), so the divisor below
    // is not zero. With keys at 0, 10, 20, 30 and x = 12 it ends on q = 1, r = 2, and t is 0.2.
    while (r - q > 1) {
        const uint32_t middle = q + (r - q) / 2;
        if (element.frame(middle) > f) {
            r = middle;
        } else {
            q = middle;
        }
    }
    const float qFrame = static_cast<float>(element.frame(q));
    const float t = (x - qFrame) / (static_cast<float>(element.frame(r)) - qFrame);
    const float qValue = element.value(q);
    const float rValue = element.value(r);
    if (!element.smoothStart(q) && !element.smoothEnd(r)) {
        return qValue + (rValue - qValue) * t;
    }
    const float p0 = element.smoothStart(q) && q != 0 ? element.value(q - 1) : qValue;
    const float p3 = element.smoothEnd(r) && r != last ? element.value(r + 1) : rValue;
    return catmull_rom(t, p0, qValue, rValue, p3);
}

void anim_sample_pose(const QZAnimation* asset, float phase, BonePose* pose) {
    if (asset == nullptr) {
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(asset);
    const float start = static_cast<float>(read_i16(bytes));
    const float end = static_cast<float>(read_i16(bytes + 2));
    const uint32_t elements = read_u32(bytes + 4);
    // Start 10, end 50 and phase 0.25 give frame 20.
    const float frame = start + (end - start) * phase;
    float values[kChannels];
    int32_t bone = kNoBone;
    auto write_bone = [&]() {
        // Bones beyond the pose have nowhere to go.
        if (bone != kNoBone && bone < pose->count) {
            bone_pose_set_bone(pose, bone, values);
        }
    };
    Element element { bytes + kHeaderSize };
    for (uint32_t e = 0; e < elements; e++, element.at = element.next()) {
        // A bone's elements must lie together: a change of bone writes out the finished one and
        // starts again from the defaults, so a second run of the same bone would overwrite the
        // first.
        if (element.bone() != bone) {
            write_bone();
            std::copy(std::begin(kChannelDefaults), std::end(kChannelDefaults), values);
            bone = element.bone();
        }
        const int32_t channel = element.channel();
        if (channel < kChannels) {
            values[channel] = anim_sample_bone(asset, element.at, frame);
        }
    }
    // The last bone has no successor to trigger its write.
    write_bone();
}
