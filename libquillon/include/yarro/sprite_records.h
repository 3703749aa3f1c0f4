#pragma once
// The records the sprite microcode's rectangle and background commands read from the
// game's memory, decoded into host values.
#include <cstdint>

namespace Yarro {

// A sprite object: position in quarter pixels, scales (x 1024) and image size (1/32 texel).
struct SpriteObjectRecord {
    int16_t ObjX;
    uint16_t ScaleW;
    uint16_t ImageW;
    int16_t ObjY;
    uint16_t ScaleH;
    uint16_t ImageH;
};

// A background: the part of the image shown (quarter texels) and the frame it is
// drawn in (quarter pixels).
struct BackgroundRecord {
    uint16_t ImageX;
    uint16_t ImageW;
    int16_t FrameX;
    uint16_t FrameW;
    uint16_t ImageY;
    uint16_t ImageH;
    int16_t FrameY;
    uint16_t FrameH;
    // A texel address, or a pointer to a resource path.
    uint64_t Image;
    uint8_t ImageFmt;
    uint8_t ImageSiz;
    uint16_t ImagePal;
    // 1 mirrors the image horizontally.
    uint16_t ImageFlip;
};

// Decoders of the records as they lie in memory (byte offsets of the console layout).
SpriteObjectRecord gfx_read_sprite_object(const uint8_t* memory);
BackgroundRecord gfx_read_background(const uint8_t* memory);

} // namespace Yarro
