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
void FramebufferPatches_SetCaptureRect(void*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void FramebufferPatches_SetCaptureBlocked(bool) {}
void FramebufferPatches_StartPictureCapture(void*) {}
