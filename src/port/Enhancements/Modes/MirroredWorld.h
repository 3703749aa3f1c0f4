#pragma once
/* The mirrored world's rendering: the world drawn flipped left to right through one
 * more projection matrix, with the triangle culling inverted while it lasts; HUD and
 * menus stay unmirrored. Game thread. */
#include "yarro/Gfx.h"

/* Inside the world draw while "gEnhancements.Modes.MirroredWorld.State" is on:
 * appends the mirror matrix {G_MTX projection, multiply} and the culling inversion
 * {0x3AFFFFFF, 1}, taking one matrix; otherwise, when a mirror is still applied,
 * appends its end {0x3AFFFFFE, 0}. Advances both cursors. */
void MirroredWorld_ApplyToDisplayList(Gfx** gfx, Mtx** mtx);
/* "gEnhancements.Modes.MirroredWorld.State", read on every call: not 0 while the world
 * is drawn mirrored (the controller update inverts the stick's x then). */
int32_t MirroredWorld_GetState(void);
/* Mark the start and the end of the world's draw in a frame. */
void MirroredWorld_BeginFrame(void);
void MirroredWorld_EndFrame(void);
/* After the world draw: when a mirror was applied, sets the viewport up again, which
 * outside the world draw ends the mirror, so what follows is drawn unmirrored. */
void MirroredWorld_RestoreCull(Gfx** gfx, Mtx** mtx);
/* A model draw's un-mirroring: false unless a model was marked to be drawn unmirrored
 * and a mirror is applied; then clears the mark and, when the draw uses no bone matrix
 * list, scales the matrix stack's current matrix by (-1, 1, 1) and answers true; the
 * draw then brackets its geometry with the culling inversion's end and start. */
bool MirroredWorld_ConsumeToggle(bool matrixListInUse);
/* Replaces the draw of the cost signs (actors 872 to 876) and the hub's world light
 * (739) by one that marks their model to be drawn unmirrored while the state is on
 * and then draws as the kind does; installing again changes nothing. */
void MirroredWorld_InstallDrawWrappers(void);
/* The mode's init function, filed under "gEnhancements.Modes.MirroredWorld.Mode": while
 * the mode is set, each frame sets the state variable; mode 0 clears it. It installs
 * the draw wrappers. */
void MirroredWorld_Init(void);
