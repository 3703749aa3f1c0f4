#pragma once
/* Text printing: the game's fonts and the print buffer of screen texts.
 *
 * Callers add print requests (position, text, style, scale, colour) during the frame;
 * font_print_draw, once per frame in the draw pass, draws each glyph by glyph into the
 * frame's display list and frees its slot. Texts are zero-terminated byte strings of
 * the game's character set: byte 253 and a letter is a style command, bytes 254 and
 * 255 pick the second or third glyph page of the extended font for the next byte.
 *
 * Fonts are sprite assets whose frames are the glyphs; each font slot holds its sprite
 * and the glyph table built from it, 32-bit colour fonts recoloured by a map's colour
 * texture. Game thread. */
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FONT_PRINT_SLOTS 32
#define FONT_STYLE_LENGTH 8

/* Font slots: the small font, the large font, the extended font (while a language
 * pack is active), the large letters (on demand) and the colour texture while glyphs
 * are built. */
enum FontSlot { FONT_SMALL = 0, FONT_LARGE = 1, FONT_EXTENDED = 2, FONT_LETTERS = 3, FONT_COLOUR = 4, FONT_SLOTS = 5 };
/* Drawing modes: the small, the large and the extended font. */
enum FontMode { FONT_MODE_SMALL = 0, FONT_MODE_LARGE = 1, FONT_MODE_EXTENDED = 2 };
/* Font image kinds (the sprite's format). */
enum FontImageKind {
    FONT_IMAGE_CI8 = 0x0004,
    FONT_IMAGE_I4 = 0x0020,
    FONT_IMAGE_I8 = 0x0040,
    FONT_IMAGE_IA8 = 0x0100,
    FONT_IMAGE_RGBA32 = 0x0800,
};

/* One slot of the print buffer; free while text is null. y is the text's vertical
 * centre line. */
typedef struct PrintRequest {
    int16_t x;
    int16_t y;
    /* Where the clipped style fades the text out, and the gradient's bottom alpha. */
    int16_t clipTop;
    int16_t gradientBottom;
    char style[FONT_STYLE_LENGTH];
    float scale;
    const char* text;
    uint8_t colour[4];
} PrintRequest;

/* A glyph: the sprite chunk it is drawn from, a 16-bit x, y, width and height, its
 * texels at the next 8-byte boundary; for 8-bit colour-indexed fonts also the 256
 * big-endian 16-bit colours of its palette. */
typedef struct FontGlyph {
    const void* image;
    const void* palette;
} FontGlyph;

/* Game start: loads and builds the fonts, clears the print buffer, builds the
 * character map and takes the current map's colour texture. */
void font_init(void);
/* Game end: frees every font and glyph table and empties the print buffer. */
void font_free_all(void);
/* Map load: rebuilds the large font (and the large letters when loaded) with the new
 * map's colour texture and empties the print buffer. */
void font_load_for_map(void);
/* The same with the given colour texture, keeping the print buffer. */
void font_load_pause_texture(int32_t texture);
/* Per frame: frees the large letters 5 frames after their last use. */
void font_map_texture_tick(void);
/* Map unload: frees the large letters at once. */
void font_free_map_texture(void);
/* Heap compaction: the tables never move. */
void font_relocate(void);
/* The colour texture of the current map; of any map. */
int32_t font_map_texture_id(void);
int32_t font_map_texture_for(int32_t map);

/* Font slots as the port's language code uses them: whether the slot holds a sprite,
 * giving it one from asset_fetch, freeing its glyph table, and building the table
 * against a colour texture asset. */
bool font_slot_has_sprite(int32_t slot);
void font_slot_set_sprite(int32_t slot, void* sprite);
void font_slot_free_glyphs(int32_t slot);
void font_build_glyphs(int32_t slot, int32_t texture);

/* The glyph of the current mode at index, its font's image kind through *kind; null
 * when the font has no glyph there. */
const FontGlyph* font_glyph_get(int32_t index, int32_t* kind);
/* The large font's index of a character (its first place in
 * "0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ@%?()<>\".;-!/'"); 255 when it has none. */
uint8_t font_char_index(uint8_t character);
/* Large-font measuring: the x of character, given the x of the text so far in
 * *accumulator, which grows by the character's advance. Other modes and characters
 * without a glyph answer the accumulator unchanged. */
float font_text_width(uint8_t character, float* accumulator, float scale);
/* The large-font width of a whole text at scale, measured without drawing; the
 * drawing state is left as it was. */
float font_text_measure(const char* text, float scale);

/* The colour of later requests (alpha stays). */
void font_set_colour(int32_t red, int32_t green, int32_t blue);
/* Claims the first free slot with no style, scale 1 and the current colour; with all
 * 32 slots in use the request is dropped. The text must live until the flush. */
void font_print_add(int32_t x, int32_t y, const char* text);
/* The adders that give the claimed slot a style (and scale or clip fields). */
void font_print_add_small(int32_t x, int32_t y, const char* text);
void font_print_add_scaled(int32_t x, int32_t y, float scale, const char* text);
void font_print_add_plain(int32_t x, int32_t y, const char* text);
void font_print_add_clipped(int32_t x, int32_t y, const char* text, int32_t clipTop, int32_t gradientBottom);
/* Sets the scale of the most recently claimed request; nothing without one. */
void font_print_set_last_scale(float scale);
/* Draws every request into the display list and frees its slot. */
void font_print_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx);

#ifdef __cplusplus
}
#endif
