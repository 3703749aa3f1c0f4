/*
 * Converts colours to and from four bytes per part, in the order on, r, g, b. On is written as 1
 * or 0, but any nonzero byte reads as on, so a 7 comes back as 1.
 */
#include "port/Network/Kelsto/KelstoColors.h"

PlayerColorBlock Kelsto_ColorBlock(const PlayerColorSet& colors) {
    PlayerColorBlock block {};
    for (size_t part = 0; part < colors.size(); part++) {
        block.parts[part][0] = colors[part].on ? 1 : 0;
        block.parts[part][1] = colors[part].r;
        block.parts[part][2] = colors[part].g;
        block.parts[part][3] = colors[part].b;
    }
    return block;
}

PlayerColorSet Kelsto_ColorSet(const PlayerColorBlock& block) {
    PlayerColorSet colors {};
    for (size_t part = 0; part < colors.size(); part++) {
        colors[part] = { block.parts[part][0] != 0, block.parts[part][1], block.parts[part][2], block.parts[part][3] };
    }
    return colors;
}
