// The renderer's fixed display lists: the colour set-ups, the two mip-tile lists and
// the render-mode tables that segment 3 points at.
#include "core2/model/modelrender_internal.h"

#include <array>

namespace modelrender {

namespace {

// The lists are handed out as bare pointers with no length, so each one has to close with this
// command.
constexpr Gfx kEnd = { 0xB8000000, 0 };
constexpr Gfx kPipeSync = { 0xE7000000, 0 };
constexpr Gfx kCycle = { 0xBA001701, 0x00800000 };
constexpr Gfx kTextureFilter = { 0xBA001402, 0x00100000 };
constexpr Gfx kBlendAlpha = { 0xF9000000, 0x00000080 };

// The three colour lists share their opening commands and blend command; the other two only insert
// one colour command before the blend.
constexpr Gfx kColourListPlain[] = { kPipeSync, kCycle, kTextureFilter, kBlendAlpha, kEnd };
constexpr Gfx kColourListPrimitive[] = { kPipeSync, kCycle, kTextureFilter, { 0xFA000000, 0 }, kBlendAlpha, kEnd };
constexpr Gfx kColourListWhite[] = {
    kPipeSync, kCycle, kTextureFilter, { 0xFB000000, 0xFFFFFFFF }, kBlendAlpha, kEnd,
};

// Five pairs of commands, one pair for each tile, then the end.
constexpr Gfx kMipTiles1[] = {
    { 0xF5101000, 0x02000000 },
    { 0xF2000000, 0x0207C07C },
    { 0xF5101100, 0x03000401 },
    { 0xF2000000, 0x0303C03C },
    { 0xF5101104, 0x04000802 },
    { 0xF2000000, 0x0401C01C },
    { 0xF5101106, 0x05000C03 },
    { 0xF2000000, 0x0500C00C },
    { 0xF5101107, 0x06001004 },
    { 0xF2000000, 0x06004004 },
    kEnd,
};
// The second command of each pair equals that in kMipTiles1; the first command differs in its
// second word, and two more commands come before the end.
constexpr Gfx kMipTiles2[] = {
    { 0xF5101000, 0x02014050 },
    { 0xF2000000, 0x0207C07C },
    { 0xF5101100, 0x03010441 },
    { 0xF2000000, 0x0303C03C },
    { 0xF5101104, 0x0400C832 },
    { 0xF2000000, 0x0401C01C },
    { 0xF5101106, 0x05008C23 },
    { 0xF2000000, 0x0500C00C },
    { 0xF5101107, 0x06005014 },
    { 0xF2000000, 0x06004004 },
    { 0xBA001102, 0 },
    { 0xBA001001, 0x00010000 },
    kEnd,
};

// Each entry takes two commands in a ModeTable, which makes 26 in all.
constexpr int kEntries = 13;
using ModeWords = std::array<uint32_t, kEntries>;
using ModeTable = std::array<Gfx, kEntries * 2>;

// Turns each word into a tiny list of its own, one mode command and an end, so entry i begins at
// index 2 * i: entry 3 is at index 6. Calling into the table there sets one mode and returns.
// Changing the order of words or the pair size would make callers land on other entries.
constexpr ModeTable MakeTable(const ModeWords& words) {
    // The braces are needed because a constexpr function could not declare an uninitialised
    // variable before C++20.
    ModeTable table {};
    for (int i = 0; i < kEntries; i++) {
        table[i * 2] = { 0xB900031D, words[i] };
        table[i * 2 + 1] = kEnd;
    }
    return table;
}

// [draw mode][translucent]
constexpr ModeTable kModeTables[3][2] = {
    { MakeTable({ 0x0F0A4000, 0x0C192048, 0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8, 0x0F0A4000, 0x0C192048,
                  0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8, 0x0C1843C8 }),
      MakeTable({ 0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8,
                  0x0C184240, 0x0C1841C8, 0x0C184240, 0x0C1841C8, 0x0C1843C8 }) },
    { MakeTable({ 0x0F0A4030, 0x0C192078, 0x0C184270, 0x0C1841F8, 0x0C184270, 0x0C1841F8, 0x0F0A4010, 0x0C192058,
                  0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8, 0x0C1843D8 }),
      MakeTable({ 0x0C184270, 0x0C1841F8, 0x0C184270, 0x0C1841F8, 0x0C184270, 0x0C1841F8, 0x0C184250, 0x0C1841D8,
                  0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8, 0x0C1843D8 }) },
    { MakeTable({ 0x0F0A4010, 0x0C192058, 0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8, 0x0F0A4010, 0x0C192058,
                  0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8, 0x0C1843D8 }),
      MakeTable({ 0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8,
                  0x0C184250, 0x0C1841D8, 0x0C184250, 0x0C1841D8, 0x0C1843D8 }) },
};

} // namespace

// Modes other than 1 and 2, negative ones included, get the plain list.
const Gfx* ColourList(int32_t mode) {
    switch (mode) {
        case 1:
            return kColourListPrimitive;
        case 2:
            return kColourListWhite;
        default:
            return kColourListPlain;
    }
}

// Only 1 selects the first list; anything else gets the second, so callers that want no list for
// other values must test beforehand, as RunNode does.
const Gfx* MipTileList(int32_t n) {
    return n == 1 ? kMipTiles1 : kMipTiles2;
}

// The result points to static storage at entry 0 of the chosen table and stays valid for the whole
// run. A draw mode of 5 or -1 uses row 0, with translucent still choosing the column.
const Gfx* RenderModeTable(int32_t drawMode, bool translucent) {
    // Draw modes beyond 2 are not drawn by the game; they take the opaque-first table.
    const int32_t mode = drawMode >= 0 && drawMode <= 2 ? drawMode : 0;
    return kModeTables[mode][translucent ? 1 : 0].data();
}

} // namespace modelrender
