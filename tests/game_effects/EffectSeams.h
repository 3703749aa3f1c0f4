#pragma once
// What the effects call outside themselves, recorded by this test executable: its link
// wraps the sound, collision and drawing calls (EffectSeams.cpp), so the game's calls
// reach these instead of the stand-ins or the real renderer.
#include "core1/vec3.h"

#include <cstdint>
#include <map>
#include <vector>

namespace effects_test {

struct SoundCall {
    int32_t id;
    float pitch;
    int32_t volume;
};

struct SpriteCall {
    bool flat;
    int32_t frame;
    Vec3f position;
    Vec3f scale;
    float roll;
    int32_t cullOverride;
};

struct ModelCall {
    Vec3f position;
    Vec3f rotation;
    float scale;
    int32_t alpha;
    int32_t mode;
};

struct PuffCall {
    Vec3f position;
    Vec3f velocity;
    float startSize;
    float endSize;
};

struct SourceCall {
    // "new", "stop", "fade" (an envelope restart), "pitch", "envelope", "water", "volumes".
    const char* what;
    int32_t index;
    float a, b, c;
};

struct Seams {
    std::vector<SoundCall> sounds;
    std::vector<SpriteCall> sprites;
    std::vector<ModelCall> models;
    // Asset ids asked of the asset layer, which answers no sprite and a model only the
    // recorded model draw sees.
    std::vector<int32_t> modelsFetched;
    // Model bytes the asset layer caches and answers for these ids instead of its
    // blank one.
    std::map<int32_t, std::vector<uint8_t>> givenModels;
    std::vector<int32_t> spritesFetched;
    // Segment tests asked of the map's collision; a floor at this height answers those
    // that cross it when set.
    int32_t collisionTests = 0;
    bool mapFloor = false;
    float mapFloorHeight = 0.0f;
    // The player as the effects see it, the puffs spawned and the actors removed.
    Vec3f playerPosition = { 0.0f, 0.0f, 0.0f };
    float playerFacing = 0.0f;
    float playerFloorHeight = 0.0f;
    std::vector<PuffCall> puffs;
    std::vector<void*> removedMarkers;
    // The map being played, the game's frame count, a surface above the camera, the sound-source calls (new
    // sources are numbered from 1) and the primary colour of each two-colour set-up.
    int32_t currentMap = 0;
    // The ground probe under the player: its floor flags and water height, and the
    // phase the player's animation passes this frame (none when negative).
    uint32_t floorFlags = 0;
    float waterHeight = 0.0f;
    float crossedPhase = -1.0f;
    int32_t frameCount = 0;
    bool cameraCovered = false;
    std::vector<SourceCall> sources;
    int32_t nextSource = 1;
    std::vector<std::vector<int32_t>> primaryColours;
};

// Cleared by Reset.
Seams& Recorded();
void Reset();

// The longest frame step, which the tests play at.
constexpr float kDt = 0.05f;
// Clears the records, resets the random streams, sets the frame step to kDt, lets
// particles move (world state play) and makes an empty emitter list.
void StartPlay();
// Frees the emitter list and puts the frame step and world state back.
void EndPlay();

} // namespace effects_test
