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

/* The captured-frame background: records the current render size for the capture and
 * answers the capture's width word, which the port's frame-buffer commands carry; the
 * same word read again after a depth-image copy; the capture's size in pixels. */
int32_t FramebufferPatches_BeginCapture(void);
int32_t FramebufferPatches_GetCaptureWidth(void);
void FramebufferPatches_GetCaptureSize(int32_t* width, int32_t* height);
/* True once when the window's render size changed since the capture and a new capture
 * of that size is ready to be taken. */
bool FramebufferPatches_NewCaptureReady(void);
/* The screen rectangle of the grabbed frame a model draws over (left, top, right,
 * bottom, and whether it is the board's). */
void FramebufferPatches_SetCaptureRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t board);
