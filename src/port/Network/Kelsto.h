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
// Adds the co-op entries to the "Network" header; run once when the menu initialises.
void RegisterKelstoMenuWidgets();
