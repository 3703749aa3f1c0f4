// The full-screen fade: a rectangle of the fade's colour and opacity over the whole
// picture, drawn with a fixed set-up list that blends the primitive colour.
#include "core1/screen.h"
#include "core2/state/gamestate.h"
#include "port/EngineHelpers.h"
#include "yarro/Gfx.h"

#include <algorithm>

namespace {

struct ScreenFade {
    uint8_t r, g, b;
    uint8_t alpha;
};
ScreenFade sFade;

constexpr uint32_t kOpCall = 0x06;
constexpr uint32_t kOpSetPrimColour = 0xFA;
constexpr uint32_t kOpWideTextureRect = 0x37;
constexpr uint32_t kWideCoordinateMask = 0xFFFFFF;
// A texture step of one texel per pixel (5.10 fixed point).
constexpr uint32_t kUnitStep = 1 << 10;

// One cycle, the primitive colour and alpha as they are, blended over the picture
// without depth.
const Gfx kFadeSetup[] = {
    { 0xE7000000, 0 },                  // pipe sync
    { 0xBA001402, 0 },                  // cycle type: one cycle
    { 0xFCFFFFFF, 0xFFFDF6FB },         // combine: primitive colour, primitive alpha
    { 0xB900031D, 0x00504240 },         // render mode: translucent surface, both cycles
    { uint64_t { G_ENDDL } << 24, 0 },
};

} // namespace

void screenfade_color_set(int32_t r, int32_t g, int32_t b) {
    sFade.r = static_cast<uint8_t>(r);
    sFade.g = static_cast<uint8_t>(g);
    sFade.b = static_cast<uint8_t>(b);
}

void screenfade_alpha_set(int32_t value) {
    sFade.alpha = static_cast<uint8_t>(std::clamp(value, 0, 255));
}

void screenfade_reset(void) {
    sFade = {};
}

void screenfade_draw(Gfx** gfx) {
    Gfx* g = *gfx;
    GfxWrite(g++, kOpCall << 24, GfxPointerWord(kFadeSetup));
    GfxWrite(g++, kOpSetPrimColour << 24,
             uint32_t { sFade.r } << 24 | uint32_t { sFade.g } << 16 | uint32_t { sFade.b } << 8 | sFade.alpha);
    // Corners in quarter pixels, as 24-bit two's complement: the left edge lies left of
    // the console's picture when the window is wider.
    const auto quarter = [](int32_t pixels) { return static_cast<uint32_t>(pixels * 4) & kWideCoordinateMask; };
    const int32_t left = GameEngine_AdjustLeftX(0.0f);
    const int32_t right = GameEngine_AdjustRightX(static_cast<float>(screen_width()));
    GfxWrite(g++, kOpWideTextureRect << 24 | quarter(right), quarter(screen_height()));
    GfxWrite(g++, quarter(left), quarter(0));
    GfxWrite(g++, 0, kUnitStep << 16 | kUnitStep);
    *gfx = g;
}
