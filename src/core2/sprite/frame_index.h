#pragma once
/* Frame records of the game's image sets and texture blocks, the length of the last
 * frame, and a sprite-renderer flag byte. */
#include <stdint.h>

/* The record of frame n of an image set {2 bytes, i16 count, i32 offsets[count]}, the
 * records following the offsets (width at byte 4, height at byte 6, pixels from byte
 * 8). Offset -1, and a frame outside the set, give an empty default record. */
const void* frame_index_table_get(const void* imageSet, int32_t n);
/* Palette size in bytes from a texture entry's format word: bit 0 16 colours (32),
 * else bit 1 256 colours (512), else 0. */
int32_t sprite_format_bits(const void* textureEntry);
/* Texture entry n of a texture block {8 bytes, then 16-byte entries}, and the start of
 * the texture data after the block's texture-count entries. */
const void* sprite_frame_data_get(const void* textureBlock, int32_t n);
const void* sprite_frame_data_end(const void* textureBlock, int32_t textureCount);
/* The number of retraces the last frame took, in seconds. */
float frame_time_seconds(void);
/* Stores a flag byte of the sprite renderer. */
void sprite_depth_flag_set(uint8_t flag);
