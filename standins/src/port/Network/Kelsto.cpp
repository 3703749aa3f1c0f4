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

bool PuzzleStep_IsStepDone(int32_t, int32_t, int32_t, int32_t) {
    return false;
}

void PuzzleStep_MarkStep(int32_t, int32_t, int32_t, int32_t) {}
void RegisterKelstoMenuWidgets() {}
