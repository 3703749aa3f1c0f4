#pragma once
// What the last seed generation reported: its status line, how many checks and items
// took part, and what its simulation had learned, reached and set when the status was
// last set. The fill sets it on the game thread; the seed data panel reads a copy on
// the main thread.
#include <cstdint>
#include <string>
#include <vector>

struct RandoGenerationStatus {
    std::string status;
    // Checks (items) in the pools when the status was set, RC_UNKNOWN not counted;
    // -1 before any generation.
    int32_t totalChecks = -1;
    int32_t totalItems = -1;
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
// A copy of the fields as last set. Any thread.
RandoGenerationStatus Rando_GetGenerationStatus(void);
// The status a panel shows before its first frame: "Generation Not Started".
void Rando_MarkGenerationNotStarted(void);
