#pragma once
// The game the glitchless fill plays forward: a new file of its own. Learned
// abilities, flags and item counters start cleared and the fill's writes stay in this
// copy, so generating a seed changes nothing of the running game, raises none of its
// events and depends on nothing the player has done in it. Filling an item counter to
// its maximum is not simulated: no rule reads those counters. The player counts as in
// normal form (1). No level is entered in the copy, so its note total is what its note
// counter (12) holds. Everything else (map, actors, costs, save records) is answered by
// the services in use before.
//
// While one exists it stands in for the game's services (GameServices_Use) and puts
// back the services it found when it goes; one at a time, game thread.
#include "port/Enhancements/GameServices.h"

#include <cstdint>
#include <map>
#include <utility>

// What the copy holds apart from a new file: its flags, item counters and abilities.
struct RandoSimulatedWrites {
    std::map<std::pair<GameFlagKind, int32_t>, int32_t> flags;
    std::map<int32_t, int32_t> items;
    std::map<int32_t, int32_t> abilities;
};

class RandoSimulatedGame {
  public:
    RandoSimulatedGame();
    ~RandoSimulatedGame();
    RandoSimulatedGame(const RandoSimulatedGame&) = delete;
    RandoSimulatedGame& operator=(const RandoSimulatedGame&) = delete;

    // Forgets every write: the copy is a new file again.
    void Clear();
    // The writes so far, and the copy put back to writes taken before.
    const RandoSimulatedWrites& Writes() const;
    void Restore(const RandoSimulatedWrites& writes);
};
