// Stand-in for the framebuffer patches: no special transition, no capture.
#include "port/Patches/FramebufferPatches.h"

bool TransitionPatches_IsSpecialTransition(void) {
    return false;
}
void FramebufferPatches_OnPictureRequest(Gfx** gfx) {}
bool FramebufferPatches_ConsumeCaptureFrame(void) {
    return false;
}
int32_t FramebufferPatches_BeginCapture(void) {
    return 0;
}
int32_t FramebufferPatches_GetCaptureWidth(void) {
    return 0;
}
void FramebufferPatches_GetCaptureSize(int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
}
void FramebufferPatches_SetCaptureRect(int32_t, int32_t, int32_t, int32_t, int32_t) {}
bool FramebufferPatches_NewCaptureReady(void) {
    return false;
}
