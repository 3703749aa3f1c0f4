// Stand-in for the graphics patches: the game's own draw distance.
#include "port/Patches/GraphicsPatches.h"

// A factor of 1 leaves a distance multiplied by it unchanged.
float GraphicsPatches_GetDrawDistanceScale(void) {
    return 1.0f;
}

void VertexCopy_SwapBuffers(void) {}
int32_t GraphicsPatches_GetDrawDistanceSetting(void) {
    return 1;
}

// Neither float is written, so both keep what the caller put there.
void GraphicsPatches_ScaleDrawDistance(bool, float*, float*) {}

int32_t GraphicsPatches_GetDisableLod(void) {
    return 0;
}

bool GraphicsPatches_ShouldCullAtDistance(float, float, float, bool) {
    return false;
}

void GraphicsPatches_EmitLodOverride(Gfx**) {}

void VertexCopy_Record(Gfx**, const void*, int32_t) {}

// The result is 0 for every input; the argument is not echoed back.
float GraphicsPatches_WidenCullX(float) {
    return 0.0f;
}
