// Stand-in for the co-op client: no client exists.
#include "port/Network/Kelsto.h"

void Kelsto::Disable() {}

bool Kelsto::IsConnected() const {
    return false;
}

void Kelsto_Create() {}

Kelsto* Kelsto_GetInstance() {
    return nullptr;
}

bool Kelsto_IsGlobalRoom() {
    return false;
}

void Kelsto_ClearPuppets() {}

void RegisterKelstoMenuWidgets() {}
