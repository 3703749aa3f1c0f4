/*
 * Runs the HUD over synthetic fonts and sprites and reads the icons it draws back out of the
 * display list as plain rectangles. StartHud has to run first; Frames then advances the HUD, and
 * DrawHud returns the commands of one draw for QuadsOf to decode. Those commands point into
 * buffers that DrawHud shares between calls, so a list has to be decoded before the next draw.
 */
#include "HudFixture.h"

#include "core1/screen.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/hud/text_menus_hud.h"

#include <string>

namespace qztest {

namespace {

constexpr uint8_t kOpVertex = 0x04;
constexpr uint8_t kOpSetTextureImage = 0xFD;
// Format 0 with size 2 is 16-bit RGBA, placed in the bits that the mask 0x00F80000 keeps.
constexpr uint32_t kPaletteFormat = 0 << 21 | 2 << 19;

} // namespace

std::vector<DrawnQuad> QuadsOf(const std::vector<Gfx>& list) {
    std::vector<DrawnQuad> quads;
    const uint8_t* image = nullptr;
    const float halfWidth = static_cast<float>(screen_width()) / 2.0f;
    const float halfHeight = static_cast<float>(screen_height()) / 2.0f;
    for (const Gfx& command : list) {
        const auto opcode = static_cast<uint8_t>(command.w0 >> 24);
        // A palette load also sets a texture image. Skipping that format keeps `image` on the
        // colour indexes, so a quad's texel identifies its sprite frame.
        if (opcode == kOpSetTextureImage && (command.w0 & 0x00F80000) != kPaletteFormat) {
            image = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(command.w1));
        }
        if (opcode == kOpVertex && (command.w0 >> 10 & 0x3F) == 4) {
            const auto* v = reinterpret_cast<const Vtx*>(static_cast<uintptr_t>(command.w1));
            // Vertex positions are quarter units from the screen centre with y upwards: pos[0] =
            // 40 lies 10 units right of the centre, pos[1] = 40 lies 10 above it. Corners 0 and 3
            // are taken as top left and bottom right.
            const float left = v[0].pos[0] / 4.0f + halfWidth;
            const float right = v[3].pos[0] / 4.0f + halfWidth;
            const float top = halfHeight - v[0].pos[1] / 4.0f;
            const float bottom = halfHeight - v[3].pos[1] / 4.0f;
            quads.push_back({ (left + right) / 2.0f, (top + bottom) / 2.0f, right - left, bottom - top,
                              image != nullptr ? image[0] : uint8_t { 0 }, v[0].colour[0], v[0].colour[1],
                              v[0].colour[2], v[0].colour[3] });
        }
    }
    return quads;
}

FontFixture SolidSprite(std::vector<uint8_t> frameTexels, int16_t width, int16_t height, uint16_t colour) {
    FontFixture sprite;
    sprite.format = kFontCI8;
    // All 256 entries hold the same colour, high byte first, so a frame's texel value can serve as
    // a label without changing how it looks.
    for (int i = 0; i < 256; i++) {
        sprite.palette += static_cast<char>(colour >> 8);
        sprite.palette += static_cast<char>(colour & 0xFF);
    }
    for (const uint8_t texel : frameTexels) {
        sprite.glyphs.push_back({ width, height, std::string(1, static_cast<char>(texel)) });
    }
    return sprite;
}

void HudTest::StartHud(const std::map<uint32_t, FontFixture>& sprites) {
    std::map<uint32_t, FontFixture> assets = sprites;
    // emplace keeps an existing entry, so a test that passes its own font under this id overrides
    // the default.
    assets.emplace(kSmallFont, CountingFont(60, 4, 6));
    assets.emplace(kLargeFont, CountingFont(20, 8, 10));
    StartFonts(assets);
    flags_progress_clear_all();
    gamestate_reset_all();
    frametime_set_step(kStep);
    hud_items_init();
}

void HudTest::TearDown() {
    hud_items_free();
    frametime_reset();
    PrintTest::TearDown();
}

void HudTest::SetQuietly(int32_t item, int32_t count) {
    // The change call takes a difference: going from 5 to 3 passes -2.
    gamestate_item_change(item, count - gamestate_item_get(item), 1, 0);
}

void HudTest::Frames(int n) {
    for (int i = 0; i < n; i++) {
        hud_items_update();
    }
}

std::vector<Gfx> HudTest::DrawHud() {
    // Static because the returned list still refers to these vertices after the function ends.
    static std::vector<Mtx> matrices(256);
    static std::vector<Vtx> vertices(2048);
    std::vector<Gfx> list(16384);
    Gfx* gfx = list.data();
    Mtx* mtx = matrices.data();
    Vtx* vtx = vertices.data();
    hud_items_draw(&gfx, &mtx, &vtx);
    // The draw moves gfx past its last command; cutting there keeps the unused tail out of
    // QuadsOf.
    list.resize(static_cast<size_t>(gfx - list.data()));
    return list;
}

std::string HudTest::PrintedDigits() {
    DrawHud();
    std::string text;
    for (const DrawnGlyph& glyph : FlushGlyphs()) {
        text += static_cast<char>('0' + glyph.firstTexel - 1);
    }
    return text;
}

} // namespace qztest
