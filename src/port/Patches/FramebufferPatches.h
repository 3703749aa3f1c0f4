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
/* Requests a capture of the frame buffer two frames from now, so that the game can
 * read its pixels. */
void FramebufferPatches_RequestCapture(void);
/* Counts down to a requested capture; true on the frame whose picture is read back. */
bool FramebufferPatches_ConsumeCaptureFrame(void);
