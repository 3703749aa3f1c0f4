// Which kind of room the co-op client is in.
#include "Kelsto.h"

bool Kelsto_IsInPrivateRoom() {
    const Kelsto* client = Kelsto_GetInstance();
    return client != nullptr && client->IsConnected() && !Kelsto_IsGlobalRoom();
}
