#pragma once
// The print buffer over fonts read by the port's sprite reader from an archive the
// test writes, and the glyph rectangles read back from the display list it draws.
#include "support/ContextFixture.h"
#include "support/FontArchive.h"

#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace qztest {

// The game's font and colour texture ids.
constexpr uint32_t kSmallFont = 1771;
constexpr uint32_t kLargeFont = 1773;
constexpr uint32_t kLetters = 1772;
constexpr uint32_t kDefaultColour = 1800;

// A textured rectangle of the list: corners in pixels, the texture's first texel
// byte, its start column and its step (1024 a texel a pixel; negative mirrored).
struct DrawnGlyph {
    float left, top, right, bottom;
    uint8_t firstTexel;
    int32_t s;
    int32_t step;
};

// The rectangles in the order drawn.
std::vector<DrawnGlyph> GlyphsOf(const std::vector<Gfx>& list);

class PrintTest : public ContextTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Mounts an archive of the fonts by asset id and starts the fonts.
    void StartFonts(const std::map<uint32_t, FontFixture>& fonts);
    // Flushes the print buffer into a fresh list and answers the commands written.
    std::vector<Gfx> Flush();
    std::vector<DrawnGlyph> FlushGlyphs() { return GlyphsOf(Flush()); }
};

} // namespace qztest
