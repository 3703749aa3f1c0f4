#pragma once
// The game the glitchless fill plays forward. Learned abilities, flags and item
// counters the fill writes stay in this copy, on top of the live game it reads
// through, so generating a seed changes nothing of the running game and raises none
// of its events. Filling an item counter to its maximum is not simulated: no rule
// reads those counters. The player counts as in normal form (1), so that no seed
// depends on the form the player happens to be in. Everything else (map, actors,
// costs, save records) is answered by the live game.
//
// While one exists it stands in for the game's services (GameServices_Use) and puts
// back the services it found when it goes; one at a time, game thread.
class RandoSimulatedGame {
  public:
    RandoSimulatedGame();
    ~RandoSimulatedGame();
    RandoSimulatedGame(const RandoSimulatedGame&) = delete;
    RandoSimulatedGame& operator=(const RandoSimulatedGame&) = delete;

    // Forgets every write: the copy reads as the live game again.
    void Clear();
};
