#pragma once
// What custom objects ask of the game beyond GameServices.h: actor creation, the
// random stream and bundle launch state, the per-level note counts, music, the collect
// sparkle, the credits parade and the spawn queue. By default the game's own functions
// answer; tests put a fake in place (CustomObjectGame_Use). Game thread.
#include "core1/vec3.h"

#include <cstdint>

struct ActorDescriptor;
struct ActorMarker;
struct ActorRecord;

struct CustomObjectGame {
    ActorRecord* (*createActor)(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor,
                                uint32_t spawnFlags);
    // Removes the actor of marker.
    void (*removeActor)(ActorMarker* marker);
    // A value from a to b of the game's first random stream.
    float (*randomRange)(float a, float b);
    // The angle (degrees) the bundle spawner turns its members by, and its spread
    // factor (1 when none is set); takeBundleSpread resets the factor to 1.
    float (*bundleAngle)(void);
    float (*takeBundleSpread)(void);
    // The per-level note counts, one byte per level id (0 to 13).
    uint8_t* (*levelNotes)(void);
    void (*playTrack)(int32_t track, int32_t volume);
    // The piece-appear jingle: the main music fades down while it plays.
    void (*playPieceJingle)(void);
    void (*collectSparkle)(const Vec3f* position);
    void (*startCreditsParade)(void);
    // Queues callback(a0, a1, a2, a3) for the next run of the spawn queue.
    void (*queueSpawn)(void (*callback)(uintptr_t, uintptr_t, uintptr_t, uintptr_t), uintptr_t a0, uintptr_t a1,
                       uintptr_t a2, uintptr_t a3);
};

// The table in use; never null.
const CustomObjectGame* CustomObjectGame_Get(void);
// Puts game in place of the game's own functions; null puts the game's back. The table
// is not copied.
void CustomObjectGame_Use(const CustomObjectGame* game);
