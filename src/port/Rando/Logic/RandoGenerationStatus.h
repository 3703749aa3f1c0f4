#pragma once
// What the last seed reported, made by the fill or read from a spoiler: its status line,
// its seed id, how many checks and items took part, and what the fill's simulation had
// learned, reached and set when the status was last set. Set on the game thread; the
// seed data panel reads a copy on the main thread.
#include <cstdint>
#include <string>
#include <vector>

struct RandoGenerationStatus {
    // Empty before any seed.
    std::string status;
    // Whether a seed stands behind the status (none before the first one is made or
    // read, nor when the settings were refused before any was made); only then do the
    // seed id and the totals mean anything.
    bool seedKnown = false;
    int32_t seedId = 0;
    // Checks (items) in the pools when the status was set, RC_UNKNOWN not counted; the
    // checks a spoiler shuffled (each holds one item).
    int32_t totalChecks = 0;
    int32_t totalItems = 0;
    // At least one check and the status "Generation Complete".
    bool complete = false;
    // Display names of the learned abilities 0 to 18, in ability order.
    std::vector<std::string> abilities;
    // Names of the reached regions, in id order.
    std::vector<std::string> regions;
    // The set events' ids in decimal, in id order.
    std::vector<std::string> events;
};

// Sets the status text and recomputes every other field from the pools, the game's
// abilities and the logic state.
void Rando_SetGenerationStatus(const std::string& status);
// A new file started from the spoiler name: its seed id and the checks it shuffled.
void Rando_SetSpoilerStatus(const std::string& name, int32_t seedId, int32_t shuffledChecks);
// A copy of the fields as last set. Any thread.
RandoGenerationStatus Rando_GetGenerationStatus(void);
