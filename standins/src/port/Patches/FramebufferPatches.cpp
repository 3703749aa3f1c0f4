// Stand-in for the framebuffer patches: no special transition, no capture.
#include "port/Patches/FramebufferPatches.h"

bool TransitionPatches_IsSpecialTransition(void) {
    return false;
}
void FramebufferPatches_OnPictureRequest(Gfx** gfx) {}
void FramebufferPatches_RequestCapture(void) {}
bool FramebufferPatches_ConsumeCaptureFrame(void) {
    return false;
}
