/*
 * Finds frame records and texture entries by computing byte offsets into raw asset data, and turns
 * the last frame's retrace count into seconds. Apart from the shared empty record, the pointers
 * returned lead into the caller's own data, so they are good only while that asset stays loaded.
 */
#include "core2/sprite/frame_index.h"

#include "core2/state/frametime.h"

#include <cstring>

namespace {

constexpr int32_t kTextureEntrySize = 16;
constexpr int32_t kTextureBlockHeader = 8;
constexpr float kRetraceSeconds = 1.0f / 60.0f;

// Width 0 and height 0: draws nothing.
const uint8_t kDefaultFrame[8] = {};
uint8_t sSpriteDepthFlag;

int32_t ReadI32(const uint8_t* at) {
    int32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

} // namespace

const void* frame_index_table_get(const void* imageSet, int32_t n) {
    const auto* set = static_cast<const uint8_t*>(imageSet);
    int16_t count;
    std::memcpy(&count, set + 2, sizeof(count));
    if (n < 0 || n >= count) {
        return kDefaultFrame;
    }
    const int32_t offset = ReadI32(set + 4 + 4 * n);
    if (offset == -1) {
        return kDefaultFrame;
    }
    // Offsets count from the end of the offset table, 4 * (count + 1) bytes into the set: with
    // count 3, offset 0 is byte 16.
    return set + offset + 4 * (count + 1);
}

int32_t sprite_format_bits(const void* textureEntry) {
    const int32_t format = ReadI32(static_cast<const uint8_t*>(textureEntry));
    if (format & 1) {
        return 32;
    }
    return (format & 2) ? 512 : 0;
}

const void* sprite_frame_data_get(const void* textureBlock, int32_t n) {
    return static_cast<const uint8_t*>(textureBlock) + kTextureBlockHeader + kTextureEntrySize * n;
}

const void* sprite_frame_data_end(const void* textureBlock, int32_t textureCount) {
    return sprite_frame_data_get(textureBlock, textureCount);
}

float frame_time_seconds(void) {
    return static_cast<float>(frametime_retraces()) * kRetraceSeconds;
}

void sprite_depth_flag_set(uint8_t flag) {
    sSpriteDepthFlag = flag;
}
