// Stand-in for the co-op client: no client exists.
#include "port/Network/Kelsto.h"

void Kelsto::Disable() {}

bool Kelsto::IsConnected() {
    return false;
}

bool Kelsto_IsGlobalRoom() {
    return false;
}

void Kelsto_Create() {}

Kelsto* Kelsto_GetInstance() {
    return nullptr;
}

void Kelsto_ClearPuppets() {}
void RegisterKelstoMenuWidgets() {}
