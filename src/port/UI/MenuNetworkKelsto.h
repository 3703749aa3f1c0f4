#pragma once
// The co-op entries of the "Network" header: the connection panel, the room owner's
// settings and the usage instructions. Main thread.
#include <cstdint>
#include <string>

// Host, room id and name are set and the port lies in 1025..65534: the client may be
// enabled.
bool KelstoMenu_SettingsComplete(const std::string& host, int32_t port, const std::string& roomId,
                                 const std::string& name);
// What "Enable" waits for, in the order the panel asks for it ("Enable waits for a
// Name and a Room ID."); empty when the settings are complete.
std::string KelstoMenu_EnableWaitsFor(const std::string& host, int32_t port, const std::string& roomId,
                                      const std::string& name);
// The connection settings of the default room server ("Restore Defaults"), and the same
// for the public room keeping the name ("Global Room"). Both ask for a save.
void KelstoMenu_RestoreDefaults();
void KelstoMenu_UseGlobalRoom();

void KelstoMenu_DrawConnectionPanel();
// Only for the owner of a room other than the public one, while connected.
void KelstoMenu_DrawAdminPanel();
void KelstoMenu_DrawInstructions();
