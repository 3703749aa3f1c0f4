#pragma once
// The online co-op client as the engine starts and stops it.

class Kelsto {
  public:
    // Disables the transport and posts the client's disconnect work to the game thread.
    void Disable();
    // True while the connection to the room server is up.
    bool IsConnected() const;
};

// Creates the process-wide client at start-up.
void Kelsto_Create();
// The client; null before Kelsto_Create.
Kelsto* Kelsto_GetInstance();
// True when the configured room ("gRemote.Kelsto.RoomId") is the public room.
bool Kelsto_IsGlobalRoom();
// True while the client is connected to a room other than the public one.
bool Kelsto_IsInPrivateRoom();
// Removes the other players' puppet actors (the map's actors are about to be freed).
void Kelsto_ClearPuppets();
// The team's puzzle steps, keyed by the puzzle and a place: whether the step is done,
// and marking it done for the team.
#include <cstdint>
bool PuzzleStep_IsStepDone(int32_t puzzle, int32_t x, int32_t y, int32_t z);
void PuzzleStep_MarkStep(int32_t puzzle, int32_t x, int32_t y, int32_t z);
// Adds the co-op entries to the "Network" header; run once when the menu initialises.
void RegisterKelstoMenuWidgets();
