/*
 * Packs texture, tile and rectangle fields into command words and appends them to a display list;
 * values too wide for a field are cut by its mask.
 */
#include "support/TextureCommands.h"

namespace qztest {

void SetTimg(DisplayList& list, uint8_t format, uint8_t size, uint32_t width, uint64_t address) {
    // The width is stored less one: 320 becomes 319 (0x13F), and 0 wraps to 0xFFF.
    list.Op(op::kSetTimg, (format & 7u) << 21 | (size & 3u) << 19 | ((width - 1) & 0xFFF), address);
}

void SetTile(DisplayList& list, const TileSpec& t) {
    const uint32_t low = (t.format & 7u) << 21 | (t.size & 3u) << 19 | (t.line & 0x1FF) << 9 | (t.tmem & 0x1FF);
    const uint64_t w1 = (t.tile & 7u) << 24 | (t.palette & 15u) << 20 | (t.cmt & 3u) << 18 | (t.maskt & 15u) << 14 |
                        (t.shiftt & 15u) << 10 | (t.cms & 3u) << 8 | (t.masks & 15u) << 4 | (t.shifts & 15u);
    list.Op(op::kSetTile, low, w1);
}

void SetTileSize(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
    list.Op(op::kSetTileSize, (uls & 0xFFF) << 12 | (ult & 0xFFF),
            (tile & 7u) << 24 | (lrs & 0xFFF) << 12 | (lrt & 0xFFF));
}

void LoadBlock(DisplayList& list, uint8_t tile, uint32_t lrs) {
    // Only the tile and lrs are set; the first word's fields and the low 12 bits stay zero.
    list.Op(op::kLoadBlock, 0, (tile & 7u) << 24 | (lrs & 0xFFF) << 12);
}

void LoadTile(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
    list.Op(op::kLoadTile, (uls & 0xFFF) << 12 | (ult & 0xFFF),
            (tile & 7u) << 24 | (lrs & 0xFFF) << 12 | (lrt & 0xFFF));
}

void LoadTlut(DisplayList& list, uint8_t tile, uint32_t count) {
    // The count is stored less one, from bit 14 up: 256 entries give 255 << 14, or 0x3FC000.
    list.Op(op::kLoadTlut, 0, (tile & 7u) << 24 | ((count - 1) & 0x3FF) << 14);
}

void TexRect(DisplayList& list, uint8_t opcode, uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry, uint8_t tile,
             int16_t uls, int16_t ult, int16_t dsdx, int16_t dtdy) {
    // The lower right corner comes first; the upper left shares the second word with the tile. The
    // two Raw entries must follow directly, as they carry the rest of this command.
    list.Op(opcode, (lrx & 0xFFF) << 12 | (lry & 0xFFF), (tile & 7u) << 24 | (ulx & 0xFFF) << 12 | (uly & 0xFFF));
    // The uint16_t casts stop a negative value from filling the bits above its field: uls = -1 is
    // packed as 0xFFFF.
    list.Raw(0, static_cast<uint64_t>(static_cast<uint16_t>(uls)) << 16 | static_cast<uint16_t>(ult));
    list.Raw(0, static_cast<uint64_t>(static_cast<uint16_t>(dsdx)) << 16 | static_cast<uint16_t>(dtdy));
}

void FillRect(DisplayList& list, uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry) {
    list.Op(op::kFillRect, (lrx & 0xFFF) << 12 | (lry & 0xFFF), (ulx & 0xFFF) << 12 | (uly & 0xFFF));
}

} // namespace qztest
