#pragma once
/* Framebuffer pictures: the console's picture tricks (a scene rendered into a small
 * picture, the frame grabbed into memory, the held frame behind the pause menu, the
 * picture transitions) done with the interpreter's framebuffers. Game thread; the
 * framebuffers are made on the render thread, which the calls wait for. */
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

/* True while the picture transition (model 1127) is at the frame that copies the
 * frame into the picture: below frame 3 for its type 16, at frame 2 for the others. */
bool TransitionPatches_IsSpecialTransition(void);
/* Also known as copying the frame to the picture: makes the 292 by 216 picture
 * framebuffer on first use and appends the copy of the frame being drawn into it. */
void FramebufferPatches_OnPictureRequest(Gfx** gfx);
/* Asks for the next two frames built while not blocked to be read back into the
 * game's frame buffer. */
void FramebufferPatches_RequestCapture(void);
/* True (and one frame fewer to read back) when not blocked and a read-back is due;
 * the caller then appends the read-back of the frame. */
bool FramebufferPatches_ConsumeCaptureFrame(void);
/* While blocked no frame is read back; a request survives the block. */
void FramebufferPatches_SetCaptureBlocked(bool blocked);

/* The screen framebuffer the held frame is copied into (its id; 0 when none could be
 * made): made for the current render size when missing; the same, remade when the
 * render size is no longer the one it was made for (the old one is released); the
 * size it was made for. */
int32_t FramebufferPatches_BeginCapture(void);
int32_t FramebufferPatches_GetScreenFramebuffer(void);
void FramebufferPatches_GetCaptureSize(int32_t* width, int32_t* height);
/* True once a new render size has held for five calls and its shape differs from the
 * capture's: the pause menu grabs its background again. */
bool FramebufferPatches_IsCaptureStale(void);

/* Points the model's textures in the grabbed-frame segment at the grab picture over the
 * rectangle a0..a1 by b0..b1 (orientation 1: z across, y down; 0: x across, z down);
 * a model already pointed (first byte 0xBA) keeps its rectangle. */
void FramebufferPatches_SetCaptureRect(void* model, int32_t a0, int32_t a1, int32_t b0, int32_t b1,
                                       int32_t orientation);
/* Also known as binding the picture to a model: points the transition model's
 * textures at the picture framebuffer, each vertex mapped to where it shows on
 * screen; a model already pointed is left alone. */
void FramebufferPatches_StartPictureCapture(void* model);

/* Sets the texture coordinates of one model vertex (x, y, z, flag, s, t, colour). */
typedef void (*FramebufferUvFn)(void* vertex);
/* Rewrites the model's display lists: each texture image whose address (bit 0 cleared)
 * lies in [lo, hi) becomes a 16-bit image of width by height at address, loaded
 * through tile 7 and drawn through tile 0 (seven commands in place of the image and
 * the six after it); uv is called on the vertices of each vertex load (with
 * onlyAfterMatch, only those after a matching image). */
void FramebufferPatches_RetargetModelTextures(void* model, uint32_t lo, uint32_t hi, const void* address,
                                              int32_t width, int32_t height, FramebufferUvFn uv,
                                              bool onlyAfterMatch);
