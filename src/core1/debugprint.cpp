/*
 * Lays out and paints decimal numbers, with the layout held in file-wide state that carries over
 * from call to call. debugprint_number_first resets the colour, line start and row, so it has to
 * come before the debugprint_number_next calls that build on them. Each number goes digit by digit
 * through debugprint_digit, which paints squares and moves the cursor right. debugprint_newline
 * then moves down by the last size used, or opens a column to the right of the widest number so
 * far.
 */
#include "core1/debugprint.h"

#include "core1/framebuffer.h"
#include "core1/rgba5551.h"
#include "core1/screen.h"

namespace {

constexpr int32_t kRows = 5;
constexpr int32_t kGlyphCount = 40;
constexpr int32_t kGlyphMinus = 38;
constexpr int32_t kGlyphEmpty = 39;
constexpr int32_t kFirstSize = 7;
constexpr int32_t kNextSize = 2;
constexpr int16_t kStartX = 14;
constexpr int16_t kStartY = 10;
// Size 2 lines are 12 pixels apart, so below a first number they start at 47, 59 and so on; the
// one at 203 is the column's last, since the next would be at 215.
constexpr int16_t kColumnEndY = 205;

struct Glyph {
    int32_t width;
    uint32_t bits;
};

/* Cells of 5 rows of width columns ('#' set), read from bit 27 toward bit 0. */
constexpr Glyph glyph(int32_t width, const char* cells) {
    // Width may be at most 5: its 25 cells use bits 27 to 3, while 6 columns would need 30 cells
    // and a negative shift. The one-column bar of five set cells gives 0x0F800000.
    uint32_t bits = 0;
    for (int32_t k = 0; k < kRows * width; k++) {
        if (cells[k] == '#') {
            bits |= 1u << (27 - k);
        }
    }
    return Glyph { width, bits };
}

// The order matters: debugprint_number passes a digit's value as the index, so entries 0 to 9 must
// be the digits, and entries 38 and 39 must match kGlyphMinus and kGlyphEmpty.
constexpr Glyph kGlyphs[kGlyphCount] = {
    glyph(3, "###"
             "#.#"
             "#.#"
             "#.#"
             "###"),
    glyph(1, "#"
             "#"
             "#"
             "#"
             "#"),
    glyph(3, "##."
             "..#"
             "..#"
             ".#."
             "###"),
    glyph(3, "###"
             "..#"
             ".##"
             "..#"
             "###"),
    glyph(4, "#..."
             "#..."
             "#.#."
             "####"
             "..#."),
    glyph(3, "###"
             "#.."
             "###"
             "..#"
             "###"),
    glyph(3, "###"
             "#.."
             "###"
             "#.#"
             "###"),
    glyph(3, "###"
             "..#"
             "..#"
             ".#."
             ".#."),
    glyph(3, "###"
             "#.#"
             "###"
             "#.#"
             "###"),
    glyph(3, "###"
             "#.#"
             "###"
             "..#"
             "###"),
    glyph(3, ".#."
             "#.#"
             "###"
             "#.#"
             "#.#"),
    glyph(3, "##."
             "#.#"
             "##."
             "#.#"
             "##."),
    glyph(3, "###"
             "#.."
             "#.."
             "#.."
             "###"),
    glyph(3, "##."
             "#.#"
             "#.#"
             "#.#"
             "##."),
    glyph(3, "###"
             "#.."
             "##."
             "#.."
             "###"),
    glyph(3, "###"
             "#.."
             "##."
             "#.."
             "#.."),
    glyph(3, "###"
             "#.."
             "#.#"
             "#.#"
             "###"),
    glyph(3, "#.#"
             "#.#"
             "###"
             "#.#"
             "#.#"),
    glyph(3, "###"
             ".#."
             ".#."
             ".#."
             "###"),
    glyph(3, "..#"
             "..#"
             "..#"
             "#.#"
             "###"),
    glyph(3, "#.#"
             "#.#"
             "##."
             "#.#"
             "#.#"),
    glyph(3, "#.."
             "#.."
             "#.."
             "#.."
             "###"),
    glyph(5, "#...#"
             "##.##"
             "#.#.#"
             "#...#"
             "#...#"),
    glyph(4, "#..#"
             "##.#"
             "#.##"
             "#..#"
             "#..#"),
    glyph(3, "###"
             "#.#"
             "#.#"
             "#.#"
             "###"),
    glyph(3, "###"
             "#.#"
             "###"
             "#.."
             "#.."),
    glyph(4, "###."
             "#.#."
             "#.#."
             "#.#."
             "####"),
    glyph(3, "##."
             "#.#"
             "##."
             "#.#"
             "#.#"),
    glyph(3, "###"
             "#.."
             "###"
             "..#"
             "###"),
    glyph(3, "###"
             ".#."
             ".#."
             ".#."
             ".#."),
    glyph(3, "#.#"
             "#.#"
             "#.#"
             "#.#"
             "###"),
    glyph(3, "#.#"
             "#.#"
             "#.#"
             "#.#"
             ".#."),
    glyph(5, "#...#"
             "#...#"
             "#.#.#"
             "##.##"
             "#...#"),
    glyph(3, "#.#"
             "#.#"
             ".#."
             "#.#"
             "#.#"),
    glyph(3, "#.#"
             "#.#"
             ".#."
             ".#."
             ".#."),
    glyph(3, "###"
             "..#"
             ".#."
             "#.."
             "###"),
    glyph(1, "."
             "."
             "."
             "."
             "#"),
    glyph(1, "."
             "#"
             "."
             "#"
             "."),
    glyph(3, "..."
             "..."
             "###"
             "..."
             "..."),
    glyph(2, ".."
             ".."
             ".."
             ".."
             ".."),
};

struct Rgb {
    int32_t r, g, b;
};

constexpr Rgb kPalette[8] = {
    { 255, 0, 0 },   { 0, 255, 0 },     { 0, 0, 255 },   { 255, 255, 0 },
    { 255, 0, 255 }, { 255, 255, 255 }, { 255, 128, 0 }, { 0, 255, 255 },
};
/* Palette entry of each colour argument 0-7. */
constexpr int32_t kColourEntries[8] = { 1, 7, 3, 4, 0, 6, 5, 0 };
constexpr Rgb kBlack = { 0, 0, 0 };

int16_t sLineStartX = kStartX;
int16_t sCursorX = kStartX;
int16_t sCursorY = kStartY;
int16_t sSize = kFirstSize;
int16_t sLineColour = 0;
int16_t sYAfterFirst = kStartY;
// Cursor x after the latest size 7 number; debugprint_newline uses it to tell whether a new column
// clears that number.
int16_t sFirstXEnd = 0;
// Largest cursor x after a smaller number in the current column; it fixes where the next column
// starts.
int16_t sLargestXEnd = 0;
Rgb sFillColour = { 255, 255, 255 };
int32_t sActive = 0;

const Rgb& palette_colour(int32_t colour) {
    // The unsigned cast keeps a negative colour inside the table: -1 becomes 4294967295, which
    // leaves 7 and picks red.
    return kPalette[kColourEntries[static_cast<uint32_t>(colour) % 8]];
}

} // namespace

void debugprint_number_first(int32_t colour, int32_t value) {
    sLineColour = static_cast<int16_t>(colour);
    sLineStartX = kStartX;
    sCursorY = kStartY;
    debugprint_number(colour, value, kFirstSize);
    debugprint_newline();
    // The first line is 5 * 7 + 2 = 37 pixels high, so this is 47, the row where later columns
    // start if they would run into the first number.
    sYAfterFirst = sCursorY;
    // Overwrites the zero left by the size 7 print, so the column's width is measured from the
    // line start by the smaller numbers alone.
    sLargestXEnd = sLineStartX;
}

void debugprint_number_next(int32_t value) {
    debugprint_number(sLineColour, value, kNextSize);
    debugprint_newline();
}

void debugprint_number(int32_t colour, int32_t value, int32_t size) {
    sCursorX = sLineStartX;
    sSize = static_cast<int16_t>(size);
    // 64 bits wide, so that negating -2147483648 cannot overflow.
    int64_t rest = value;
    if (rest < 0) {
        debugprint_digit(colour, kGlyphMinus, size);
        rest = -rest;
    }
    bool started = false;
    for (int64_t power = 1000000000; power >= 1; power /= 10) {
        int32_t digit = 0;
        while (rest >= power) {
            rest -= power;
            digit++;
        }
        // Zeros before the first nonzero digit are skipped, but the units digit is drawn even for
        // value 0. For 105, the 1 sets started, which lets the middle 0 through.
        if (digit > 0 || started || power == 1) {
            debugprint_digit(colour, digit, size);
            started = true;
        }
    }
    // The empty glyph paints black over whatever lay to the right of the number, such as the tail
    // of a longer one. The cursor is put back afterwards so that this blank does not count towards
    // the column width.
    int16_t end = sCursorX;
    sCursorX = static_cast<int16_t>(end - 1);
    debugprint_digit(sLineColour, kGlyphEmpty, sSize);
    sCursorX = end;
    if (size == kFirstSize) {
        sFirstXEnd = sCursorX;
        sLargestXEnd = 0;
    } else if (sCursorX > sLargestXEnd) {
        sLargestXEnd = sCursorX;
    }
}

void debugprint_digit(int32_t colour, int32_t glyphIndex, int32_t size) {
    if (glyphIndex < 0 || glyphIndex >= kGlyphCount) {
        return;
    }
    const Glyph& g = kGlyphs[glyphIndex];
    // The outline needs its own pass: each black square reaches one pixel into the neighbouring
    // cells, so in a single pass it would eat into cells already coloured.
    sFillColour = kBlack;
    for (int32_t row = 0; row < kRows; row++) {
        for (int32_t col = 0; col < g.width; col++) {
            debugprint_fill_square(sCursorX - 1 + col * size, sCursorY - 1 + row * size, size + 2, size + 2);
        }
    }
    for (int32_t row = 0; row < kRows; row++) {
        for (int32_t col = 0; col < g.width; col++) {
            // Same bit order as glyph(): row 1, column 0 of a 3-wide glyph is bit 24. Unset cells
            // are painted black too, so old pixels do not show through.
            bool set = (g.bits >> (27 - (row * g.width + col))) & 1;
            sFillColour = set ? palette_colour(colour) : kBlack;
            debugprint_fill_square(sCursorX + col * size, sCursorY + row * size, size, size);
        }
    }
    // The 2 extra pixels hold this glyph's right outline and the next one's left outline. A 3-wide
    // digit at x 14 and size 7 moves the cursor to 14 + 21 + 2 = 37.
    sCursorX = static_cast<int16_t>(sCursorX + g.width * size + 2);
}

void debugprint_newline(void) {
    sCursorY = static_cast<int16_t>(sCursorY + kRows * sSize + 2);
    if (sCursorY >= kColumnEndY) {
        sLineStartX = static_cast<int16_t>(sLargestXEnd + 4);
        sCursorX = sLineStartX;
        // A column that starts right of the first number may use the full height from y 10;
        // otherwise it starts below that number so as not to overwrite it. If the first number
        // ends at 37, a column at 44 starts at the top and one at 30 does not.
        sCursorY = sFirstXEnd < sLineStartX ? kStartY : sYAfterFirst;
        sLargestXEnd = 0;
    }
}

void debugprint_fill_square(int32_t x, int32_t y, int32_t width, int32_t height) {
    uint16_t colour = rgba5551_opaque(sFillColour.r, sFillColour.g, sFillColour.b);
    uint16_t* buffers[2] = { framebuffer_pixels(0), framebuffer_pixels(1) };
    for (int32_t px = x; px < x + width; px++) {
        // Clipping is done per pixel because the index is flat: an x past the right edge would
        // land at the start of the next row.
        if (px < 0 || px >= SCREEN_WIDTH) {
            continue;
        }
        for (int32_t py = y; py < y + height; py++) {
            if (py < 0 || py >= SCREEN_HEIGHT) {
                continue;
            }
            buffers[0][py * SCREEN_WIDTH + px] = colour;
            buffers[1][py * SCREEN_WIDTH + px] = colour;
        }
    }
}

void debugprint_deactivate(void) {
    sActive = 0;
}

bool debugprint_is_active(void) {
    return sActive != 0;
}
