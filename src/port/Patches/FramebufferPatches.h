#pragma once
/* Framebuffer pictures the game asks for: transitions drawn over a captured frame. */
#include "yarro/Gfx.h"

#include <stdbool.h>

/* True for the one map-and-entrance combination of the pending map change whose
 * transition is drawn over a captured picture. */
bool TransitionPatches_IsSpecialTransition(void);
/* Schedules a framebuffer capture for the following frames and appends the port's
 * capture command. */
void FramebufferPatches_OnPictureRequest(Gfx** gfx);
/* Counts down to a requested capture; true on the frame whose picture is read back. */
bool FramebufferPatches_ConsumeCaptureFrame(void);
/* The picture capture: a capture requested for two frames later, the capture block,
 * and the start of a 292 by 216 capture into a game buffer. */
void FramebufferPatches_RequestCapture(void);
void FramebufferPatches_SetCaptureBlocked(bool blocked);
void FramebufferPatches_StartPictureCapture(void* buffer);
/* The capture rectangle of the next model draw. */
void FramebufferPatches_SetCaptureRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t flag);
