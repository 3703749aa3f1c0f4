#pragma once
// The HUD over the real display families, with synthetic fonts and sprites read from
// an archive, and the quads of its icons read back from the display list it draws.
#include "PrintFixture.h"

#include <cstdint>
#include <map>
#include <vector>

namespace qztest {

// An icon quad: its centre and size in frame units, the first byte of its texture and
// the colour of its first corner.
struct DrawnQuad {
    float x, y;
    float width, height;
    uint8_t texel;
    uint8_t red, green, blue, alpha;
};

// The quads in the order drawn (each vertex load of four vertices is one quad).
std::vector<DrawnQuad> QuadsOf(const std::vector<Gfx>& list);

// A sprite of frames of one texel value each: 8-bit colour indexes whose palette holds
// one colour (16-bit RGBA 5-5-5-1) throughout.
FontFixture SolidSprite(std::vector<uint8_t> frameTexels, int16_t width, int16_t height, uint16_t colour = 0xFFFF);

class HudTest : public PrintTest {
  protected:
    // Counts of one game frame in seconds: 96 frames make three seconds.
    static constexpr float kStep = 1.0f / 32.0f;

    // Mounts the fonts (the counters print in the one starting with the digits) and
    // the sprites by asset id, and sets the HUD up.
    void StartHud(const std::map<uint32_t, FontFixture>& sprites = {});
    void TearDown() override;

    // Sets a count without showing its counter.
    static void SetQuietly(int32_t item, int32_t count);
    static void Frames(int n);
    // One frame's HUD draw.
    std::vector<Gfx> DrawHud();
    // The digits printed by that draw: glyph n of the counting font is digit n.
    std::string PrintedDigits();
};

} // namespace qztest
