// Stand-in for the co-op client: no client exists.
#include "port/Network/Kelsto.h"

void Kelsto::Disable() {}

void Kelsto_Create() {}

Kelsto* Kelsto_GetInstance() {
    return nullptr;
}

void Kelsto_ClearPuppets() {}
void RegisterKelstoMenuWidgets() {}
