#pragma once
/* The frame's buffers: two sets, each a display list, a matrix buffer and a vertex
 * buffer, allocated once at boot. The frame being built uses one set while the host
 * presents the other.
 *
 * Writers into a set's buffers reserve room first: a reservation that does not fit
 * is refused and logged (once per frame and buffer) in the words of the after-frame
 * check, so a frame that runs out of room loses its later commands instead of
 * writing past its buffer. A display list always keeps room for its closing full
 * sync and end. Game thread. */
#include "yarro/Gfx.h"

#include <stdint.h>

#define GFXBUF_GFX_CAPACITY 11100
#define GFXBUF_MTX_CAPACITY 2100
#define GFXBUF_VTX_CAPACITY 1290
/* Full sync and end of list. */
#define GFXBUF_CLOSING_COMMANDS 2

/* Allocates the six buffers on the first call; selects set 0. */
void gfxbuf_init(void);
/* Switches to the other set and returns the starts of its buffers. */
void gfxbuf_swap(Gfx** gfx, Mtx** mtx, Vtx** vtx);
/* Logs each buffer whose filled range holds more than its capacity. */
void gfxbuf_check_overflow(const Gfx* gfxStart, const Gfx* gfxEnd, const Mtx* mtxStart, const Mtx* mtxEnd,
                           const Vtx* vtxStart, const Vtx* vtxEnd);

/* True when count commands fit at cursor with the closing commands still after them.
 * A cursor outside both display lists is not limited; a null one never fits. */
bool gfxbuf_gfx_reserve(const Gfx* cursor, int32_t count);
/* End of the display list that holds cursor; null when it lies in neither. */
Gfx* gfxbuf_gfx_limit(const Gfx* cursor);
/* True when count matrices fit at cursor; limited like gfxbuf_gfx_reserve. */
bool gfxbuf_mtx_reserve(const Mtx* cursor, int32_t count);
