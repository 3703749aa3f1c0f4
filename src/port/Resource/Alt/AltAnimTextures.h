#pragma once
// HD frames of animated model textures. The model reader records, per model image,
// the model's path and its four animated-texture slots; while the game draws such a
// model it asks, per slot, for the segment base of the current frame, and an HD pack
// frame ("alt/" + path + "_tex_" + index [+ "_frame_" + n]) answers with a base that
// lands on that frame's pooled path.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// Slot i: the animated texture the model's display list loads through segment 15 - i.
struct ModelAnimTextureSlot {
    // The model texture the slot shows; -1 none (no load, two different offsets, or a
    // frame size of 0).
    int32_t textureIndex = -1;
    // The offset within the slot's segment at which the display list loads it.
    uint32_t segmentOffset = 0;
    // Bytes per frame.
    int32_t frameSize = 0;
};

using ModelAnimTextureSlots = std::array<ModelAnimTextureSlot, 4>;

struct ModelInfo {
    std::string path;
    ModelAnimTextureSlots animTextures;
};

// Address of a model image's first texture byte → the model's facts; only grows.
extern std::unordered_map<uint64_t, ModelInfo> gModelInfoMap;
// Guards gModelInfoMap, every record in it and the cache of alternate paths.
extern std::mutex gModelInfoMutex;

// Stores path and all four slots under key, replacing an earlier record.
void ModelInfo_Record(uint64_t key, const std::string& path, const ModelAnimTextureSlots& slots);

// Init hook: listens to "ResolveAnimTextureHd".
void AltAnimTextures_Register();
void AltAnimTextures_OnResolve(void* event);
// Writes the HD frame's base into *outAddress when alternate assets are on and an
// "alt/" copy of the frame exists; otherwise leaves it alone.
void AltAnimTextures_ResolveHd(uint64_t textureData, int32_t slot, uint32_t frameOffset, uint64_t* outAddress);
// Whether "alt/" + path exists, asked once per path; the caller holds gModelInfoMutex.
bool AltAnimTextures_HasEntry(const std::string& path);
