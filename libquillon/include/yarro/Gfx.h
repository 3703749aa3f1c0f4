#pragma once
/* The console's display-list command format as the interpreter runs it: the 16-byte
 * command, the records commands point at (matrices, vertices, look-at lights,
 * viewports) and writers for the commands the game builds itself.
 *
 * Every writer fills exactly one command slot that the caller owns and checks
 * nothing beyond the field masks of the encoding. Addresses travel as host
 * pointers in the second word. Operand layouts are those of the Y3DEX dialect. */
#include <stdint.h>

/* One command: the opcode is bits 24-31 of w0; w1 holds the operand or address. */
typedef struct Gfx {
    uint64_t w0;
    uint64_t w1;
} Gfx;

/* A 4 by 4 float matrix in rows of four; points are row vectors multiplied on the
 * left, so the translation sits in elements 12 to 14. */
typedef struct MtxF {
    float m[16];
} MtxF;

/* The matrix a display list points at: on this platform the same 64-byte layout. */
typedef struct Mtx {
    float m[16];
} Mtx;

/* One 24-byte vertex: position, a flag word, texture coordinates (10.5 fixed point)
 * and either a colour or a normal with alpha. */
typedef struct Vtx {
    float pos[3];
    uint16_t flag;
    int16_t texCoord[2];
    uint8_t colour[4];
    uint8_t pad[2];
} Vtx;

/* A directional light record: colour, its copy and a signed direction. */
typedef struct Light {
    uint8_t colour[3];
    uint8_t pad0;
    uint8_t colourCopy[3];
    uint8_t pad1;
    int8_t dir[3];
    int8_t pad2;
} Light;

/* The pair of look-at lights that texture-coordinate generation reads. */
typedef struct LookAt {
    Light l[2];
} LookAt;

/* A viewport record: scale and translation, four 16-bit values each. */
typedef struct Vp {
    int16_t scale[4];
    int16_t translation[4];
} Vp;

#define G_MTX 0x01
#define G_MOVEMEM 0x03
#define G_CLEARGEOMETRYMODE 0xB6
#define G_ENDDL 0xB8
#define G_SETOTHERMODE_L 0xB9
#define G_SETOTHERMODE_H 0xBA
#define G_MOVEWORD 0xBC
#define G_PIPESYNC 0xE7
#define G_FULLSYNC 0xE9
#define G_SETSCISSOR 0xED
#define G_FILLRECT 0xF6
#define G_SETFILLCOLOR 0xF7
#define G_SETZIMG 0xFE
#define G_SETCIMG 0xFF

/* Matrix command parameters. */
#define G_MTX_PROJECTION 0x01
#define G_MTX_LOAD 0x02
#define G_MTX_PUSH 0x04

/* Move-word indexes and memory-move indexes. */
#define G_MW_SEGMENT 0x06
#define G_MW_PERSPNORM 0x0E
#define G_MV_VIEWPORT 0x80

static inline uint64_t GfxPointerWord(const void* pointer) {
    return (uint64_t)(uintptr_t)pointer;
}

static inline void GfxWrite(Gfx* g, uint32_t w0, uint64_t w1) {
    g->w0 = w0;
    g->w1 = w1;
}

static inline void GfxPipeSync(Gfx* g) {
    GfxWrite(g, (uint32_t)G_PIPESYNC << 24, 0);
}

static inline void GfxFullSync(Gfx* g) {
    GfxWrite(g, (uint32_t)G_FULLSYNC << 24, 0);
}

static inline void GfxEndList(Gfx* g) {
    GfxWrite(g, (uint32_t)G_ENDDL << 24, 0);
}

/* Sets length bits of the high other-mode word from bit shift on to bits. */
static inline void GfxSetOtherModeH(Gfx* g, uint32_t shift, uint32_t length, uint32_t bits) {
    GfxWrite(g, (uint32_t)G_SETOTHERMODE_H << 24 | (shift & 0xFF) << 8 | (length & 0xFF), bits);
}

/* The same for the low other-mode word. */
static inline void GfxSetOtherModeL(Gfx* g, uint32_t shift, uint32_t length, uint32_t bits) {
    GfxWrite(g, (uint32_t)G_SETOTHERMODE_L << 24 | (shift & 0xFF) << 8 | (length & 0xFF), bits);
}

static inline void GfxClearGeometryMode(Gfx* g, uint32_t mask) {
    GfxWrite(g, (uint32_t)G_CLEARGEOMETRYMODE << 24, mask);
}

/* Scissor from (x0, y0) to (x1, y1) in whole pixels (stored as 10.2 fixed point). */
static inline void GfxSetScissor(Gfx* g, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    GfxWrite(g, (uint32_t)G_SETSCISSOR << 24 | ((uint32_t)(x0 * 4) & 0xFFF) << 12 | ((uint32_t)(y0 * 4) & 0xFFF),
             ((uint32_t)(x1 * 4) & 0xFFF) << 12 | ((uint32_t)(y1 * 4) & 0xFFF));
}

/* Colour image: a 16-bit RGBA image of the given width. */
static inline void GfxSetColorImage(Gfx* g, int32_t width, const void* image) {
    GfxWrite(g, (uint32_t)G_SETCIMG << 24 | 0x100000 | ((uint32_t)(width - 1) & 0xFFF), GfxPointerWord(image));
}

static inline void GfxSetDepthImage(Gfx* g, const void* image) {
    GfxWrite(g, (uint32_t)G_SETZIMG << 24, GfxPointerWord(image));
}

static inline void GfxSetFillColor(Gfx* g, uint32_t colour) {
    GfxWrite(g, (uint32_t)G_SETFILLCOLOR << 24, colour);
}

/* Fills the pixels from (left, top) to (right, bottom) inclusive; an edge below 1
 * is written as 0. */
static inline void GfxFillRect(Gfx* g, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    uint32_t l = left < 1 ? 0 : (uint32_t)left & 0x3FF;
    uint32_t t = top < 1 ? 0 : (uint32_t)top & 0x3FF;
    uint32_t r = right < 1 ? 0 : (uint32_t)right & 0x3FF;
    uint32_t b = bottom < 1 ? 0 : (uint32_t)bottom & 0x3FF;
    GfxWrite(g, (uint32_t)G_FILLRECT << 24 | r << 14 | b << 2, l << 14 | t << 2);
}

static inline void GfxMoveWord(Gfx* g, uint32_t index, uint32_t offset, uint64_t value) {
    GfxWrite(g, (uint32_t)G_MOVEWORD << 24 | (offset & 0xFFFF) << 8 | (index & 0xFF), value);
}

/* Loads or multiplies a 64-byte matrix; params are G_MTX_* bits. */
static inline void GfxMatrix(Gfx* g, uint32_t params, const Mtx* matrix) {
    GfxWrite(g, (uint32_t)G_MTX << 24 | (params & 0xFF) << 16 | (uint32_t)sizeof(Mtx), GfxPointerWord(matrix));
}

static inline void GfxMoveMem(Gfx* g, uint32_t index, uint32_t length, const void* data) {
    GfxWrite(g, (uint32_t)G_MOVEMEM << 24 | (index & 0xFF) << 16 | (length & 0xFFFF), GfxPointerWord(data));
}

/* Loads the viewport record. */
static inline void GfxViewport(Gfx* g, const Vp* viewport) {
    GfxMoveMem(g, G_MV_VIEWPORT, (uint32_t)sizeof(Vp), viewport);
}
