// The frame text overlay: its record from game start to game end and the render-state
// block it appends after the world on every drawn frame.
#include "core2/hud/textoverlay.h"

#include "core1/gfxbuf.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr uint32_t kBusyBit = 1u << 0;

// No entry is ever added: the counts stay 0 from one frame to the next.
struct TextOverlay {
    int32_t entryCount = 0;
    int32_t textLength = 0;
    uint32_t flags = 0;
    // The colour an entry's text takes unless it names its own: orange.
    uint8_t defaultColour[3] = { 255, 139, 0 };
};

std::unique_ptr<TextOverlay> sOverlay;

// One cycle, no texture, no depth, translucent surface: what the texts were drawn with.
constexpr Gfx kRenderState[] = {
    { 0xE7000000, 0 },          // pipe sync
    { 0xB6000000, 0x001F3205 }, // clear geometry mode
    { 0xBB000000, 0 },          // texture off
    { 0xB7000000, 0x00080000 }, // set geometry mode
    { 0xBA001402, 0 },          // cycle type: one cycle
    { 0xBA001701, 0x00800000 }, // pipeline mode: one primitive at a time
    { 0xBA001001, 0 },          // texture level of detail: tile
    { 0xBA000E02, 0 },          // texture lookup table: none
    { 0xBA001102, 0 },          // texture detail: clamp
    { 0xBA001301, 0 },          // texture perspective correction off
    { 0xBA000C02, 0x00002000 }, // texture filter: bilinear
    { 0xBA000903, 0x00000C00 }, // texture conversion: filter
    { 0xB9000002, 0 },          // alpha compare: none
    { 0xB900031D, 0x00504240 }, // render mode: translucent surface in both cycles
};
constexpr Gfx kClosing = { 0xBA001301, 0x00080000 }; // texture perspective correction on
constexpr int32_t kBlockCommands = static_cast<int32_t>(std::size(kRenderState)) + 1;

} // namespace

void text_overlay_alloc(void) {
    if (sOverlay == nullptr) {
        sOverlay = std::make_unique<TextOverlay>();
    }
}

void text_overlay_free(void) {
    sOverlay.reset();
}

bool text_overlay_exists(void) {
    return sOverlay != nullptr;
}

void text_overlay_busy_set(void) {
    if (sOverlay != nullptr) {
        sOverlay->flags |= kBusyBit;
    }
}

void text_overlay_busy_clear(void) {
    if (sOverlay != nullptr) {
        sOverlay->flags &= ~kBusyBit;
    }
}

bool text_overlay_is_busy(void) {
    return sOverlay != nullptr && (sOverlay->flags & kBusyBit) != 0;
}

bool text_overlay_default_colour(uint8_t colour[3]) {
    if (sOverlay == nullptr) {
        return false;
    }
    std::copy(std::begin(sOverlay->defaultColour), std::end(sOverlay->defaultColour), colour);
    return true;
}

void text_overlay_draw(Gfx** gfx) {
    if (sOverlay == nullptr || !gfxbuf_gfx_reserve(*gfx, kBlockCommands)) {
        return;
    }
    for (const Gfx& command : kRenderState) {
        *(*gfx)++ = command;
    }
    *(*gfx)++ = kClosing;
    sOverlay->entryCount = 0;
    sOverlay->textLength = 0;
}

void text_overlay_relocate(int32_t) {
    // The record holds no font rows, the only parts a compaction would move.
}
