/*
 * Turns what the print buffer draws back into values that a test can compare. A test starts the
 * fonts from an archive written for it, adds its texts and flushes; the flush draws into a fresh
 * command list, which is then read for textured rectangles. Each rectangle is paired with the
 * texture set before it, and the texture's first byte tells which glyph was drawn. The fonts must
 * be started before anything is flushed, and they are freed before the resource state they were
 * read from.
 */
#include "PrintFixture.h"

#include "core2/font/print.h"
#include "port/Engine.h"
#include "port/ResourceHelpers.h"
#include "port/ResourceHelpersState.h"

#include "corran/resource/ResourceManager.h"

#include <cstring>

namespace qztest {

namespace {

constexpr uint8_t kOpWideTextureRect = 0x37;
constexpr uint8_t kOpSetTextureImage = 0xFD;
// The format and texel size bits of a texture image command that loads a palette; such an image is
// not a glyph's.
constexpr uint32_t kPaletteFormat = 0 << 21 | 2 << 19;
constexpr size_t kListRoom = 8192;
// More reserved threads than any machine has: the loading pool gets one worker.
constexpr int32_t kOneWorker = 100000;

int32_t SignExtend24(uint64_t word) {
    // Corners are signed 24 bit numbers in quarter pixels: 0xFFFFFC is -4, one pixel left of or
    // above the screen.
    const auto value = static_cast<int32_t>(word & 0xFFFFFF);
    return value >= 0x800000 ? value - 0x1000000 : value;
}

} // namespace

std::vector<DrawnGlyph> GlyphsOf(const std::vector<Gfx>& list) {
    std::vector<DrawnGlyph> glyphs;
    const uint8_t* image = nullptr;
    for (size_t i = 0; i < list.size(); i++) {
        const uint8_t opcode = static_cast<uint8_t>(list[i].w0 >> 24);
        // The first image after a rectangle is kept and later ones are passed over until the next
        // rectangle. Palettes are skipped, or a colour indexed glyph would report its palette's
        // first byte.
        if (opcode == kOpSetTextureImage && image == nullptr && (list[i].w0 & 0x00F80000) != kPaletteFormat) {
            image = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(list[i].w1));
        }
        // A rectangle spans three commands: its lower right corner, its upper left corner, then
        // the start and step. A list that ends inside one yields no glyph.
        if (opcode == kOpWideTextureRect && i + 2 < list.size()) {
            const Gfx& corner = list[i + 1];
            const Gfx& steps = list[i + 2];
            glyphs.push_back({ SignExtend24(corner.w0) / 4.0f, SignExtend24(corner.w1) / 4.0f,
                               SignExtend24(list[i].w0) / 4.0f, SignExtend24(list[i].w1) / 4.0f,
                               image != nullptr ? image[0] : uint8_t { 0 }, static_cast<int16_t>(steps.w0 >> 16) >> 5,
                               static_cast<int16_t>(steps.w1 >> 16) });
            image = nullptr;
            // The two data commands are stepped over so that their top bytes are not taken for
            // opcodes.
            i += 2;
        }
    }
    return glyphs;
}

void PrintTest::SetUp() {
    ResourceHelpers_ResetState();
}

void PrintTest::TearDown() {
    font_free_all();
    ResourceHelpers_ResetState();
}

void PrintTest::StartFonts(const std::map<uint32_t, FontFixture>& fonts) {
    WriteFontArchive("fonts.v2k", fonts);
    // The factories need the manager's loader, and the fonts are read through both, so the three
    // calls keep this order.
    ASSERT_TRUE(mContext.Get()->InitResourceManager({ "fonts.v2k" }, {}, kOneWorker, true));
    GameEngine::RegisterResourceFactories(mContext.Get()->GetResourceManager()->GetResourceLoader());
    font_init();
}

std::vector<Gfx> PrintTest::Flush() {
    // One flush must fit into this room; the draw moves the cursor on, and the list is then cut to
    // what was written.
    std::vector<Gfx> list(kListRoom);
    Gfx* cursor = list.data();
    font_print_draw(&cursor, nullptr, nullptr);
    list.resize(static_cast<size_t>(cursor - list.data()));
    return list;
}

} // namespace qztest
