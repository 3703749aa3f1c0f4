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

/* The screen framebuffer the held frame is copied into (its id; 0 when none could be
 * made): made for the current render size when missing; the same, remade when the
 * render size is no longer the one it was made for; the size it was made for. */
int32_t FramebufferPatches_BeginCapture(void);
int32_t FramebufferPatches_GetScreenFramebuffer(void);
void FramebufferPatches_GetCaptureSize(int32_t* width, int32_t* height);
/* True once a new render size has held for five calls and its shape differs from the
 * capture's: the pause menu grabs its background again. */
bool FramebufferPatches_IsCaptureStale(void);
/* Points the model's textures in the grabbed-frame segment at the grab picture over the
 * rectangle a0..a1 by b0..b1 (orientation 1: z across, y down; 0: x across, z down);
 * a model already pointed keeps its rectangle. */
void FramebufferPatches_SetCaptureRect(void* model, int32_t a0, int32_t a1, int32_t b0, int32_t b1,
                                       int32_t orientation);
/* The picture capture: the capture block, and the start of a 292 by 216 capture into a
 * game buffer. */
void FramebufferPatches_SetCaptureBlocked(bool blocked);
void FramebufferPatches_StartPictureCapture(void* buffer);
