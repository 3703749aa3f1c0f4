// Stand-in for the mirrored-world mode: the world is never mirrored.
#include "port/Enhancements/Modes/MirroredWorld.h"

void MirroredWorld_ApplyToDisplayList(Gfx**, Mtx**) {}

int32_t MirroredWorld_GetState(void) {
    return 0;
}
void MirroredWorld_BeginFrame(void) {}
void MirroredWorld_EndFrame(void) {}
void MirroredWorld_RestoreCull(Gfx** gfx) {}
bool MirroredWorld_ConsumeToggle(bool) {
    return false;
}
