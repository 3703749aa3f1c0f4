#pragma once
// The sprite's modding files. The descriptor: one top-level key, the symbol, holding
// "Format", "DisplaySize", "Unk4" and "Unk6" (when not 0), "Animation" (when any
// field is not 0) and "Frames", each frame with "Image" (when its chunks agree),
// "Size", "Pivot", "Bounds", "UnkA" (when not 0) and "Chunks" (rectangles, or
// positions with a picture each). The layout-only file, for a sprite without frames:
// "FrameCount", "FormatCode" and per frame "ChunkCount" and "Chunks" of {X, Y}.
#include "factories/qz64/SpriteData.h"
#include "factories/qz64/SpritePictures.h"

#include <string>
#include <utility>
#include <vector>

namespace QZ64 {

using SpritePictureFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The descriptor's text, and its pictures under their file names (N_i.png, or
// N_i_j.png per chunk; N the symbol's last path component). Empty text and no files
// for a format code that is no sprite format.
std::string WriteSpriteYaml(const SpriteData& sprite, const std::string& symbol, SpritePictureFiles& files);
std::string WriteSpriteLayoutYaml(const SpriteData& sprite, const std::string& symbol);

// A complete sprite with own frames from a descriptor whose pictures the reader
// supplies; false with error ("<context>: <message>") at the first fault.
bool ReadSpriteYaml(const std::string& text, const SpriteFileReader& reader, SpriteData& sprite, std::string& error);

// The size in a PNG file's header: true when its first 24 bytes hold the signature,
// "IHDR" and a width and height from 1 to 32767 (a sprite's sizes are 16-bit).
bool ReadPngSize(const std::string& path, int32_t& width, int32_t& height);

} // namespace QZ64
