// The header of a sprite asset: i16 frame count, u16 format flags, 4 bytes, i16
// display width and height, 4 bytes, then one pointer per frame.
#include "core2/sprite/spritedraw.h"

#include <cstring>

namespace {

int16_t Read16(const void* sprite, size_t offset) {
    int16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(sprite) + offset, sizeof(value));
    return value;
}

} // namespace

int32_t sprite_frame_count(const void* sprite) {
    return sprite != nullptr ? Read16(sprite, 0) : 0;
}

int32_t sprite_width(const void* sprite) {
    return sprite != nullptr ? Read16(sprite, 8) : 0;
}

int32_t sprite_height(const void* sprite) {
    return sprite != nullptr ? Read16(sprite, 10) : 0;
}

void* sprite_get_frame(const void* sprite, int32_t n) {
    if (n < 0 || n >= sprite_frame_count(sprite)) {
        return nullptr;
    }
    void* frame;
    std::memcpy(&frame, static_cast<const uint8_t*>(sprite) + 16 + sizeof(void*) * static_cast<size_t>(n),
                sizeof(frame));
    return frame;
}
