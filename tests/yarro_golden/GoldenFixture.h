#pragma once
// Pictures of display lists: the game window opens for real (SDL2 and OpenGL on Mesa's
// software rasteriser under Xvfb), a display list built in the test runs through the
// interpreter and the OpenGL back-end, and the game's picture is read back from its
// framebuffer for the test to sample. With QZ_GOLDEN_PNG_DIR set, every picture is
// also written there as "<suite>.<test>.png" for a person to look at.
#include "support/ContextFixture.h"
#include "support/DisplayListBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

struct Gfx;

namespace Yarro {
class Interpreter;
class Yarro3dWindow;
} // namespace Yarro

namespace qztest {

struct Color {
    int r;
    int g;
    int b;
    int a;
};

class GoldenTest : public testing::Test {
  protected:
    // The window, the game's render size and its native size alike: one console
    // pixel is one window pixel.
    static constexpr uint32_t kWidth = 320;
    static constexpr uint32_t kHeight = 240;

    void SetUp() override;

    // Runs the list as one frame and reads the picture back.
    void Draw(DisplayList& list);
    // Runs the game's commands, ended by an end command, as one frame after the
    // clip-space set-up of Scene, in the microcode the game writes for.
    void DrawGameCommands(const Gfx* commands);
    // Runs the game's commands from begin to end as they stand (screen-space drawing
    // needs no scene set-up), in the microcode the game writes for, as one frame.
    void DrawCommandRange(const Gfx* begin, const Gfx* end);
    // The picture's pixel at x, y counted from the top left.
    Color Pixel(int x, int y) const;

    ContextScope mContext;
    std::shared_ptr<Yarro::Yarro3dWindow> mWindow;
    std::shared_ptr<Yarro::Interpreter> mInterpreter;

  private:
    void ReadPicture();
    void WritePng() const;

    // RGBA rows, top row first.
    std::vector<uint8_t> mPicture;
};

} // namespace qztest

// Colours agree within the tolerance of software rasterisation and colour rounding.
#define EXPECT_PIXEL_NEAR(actual, er, eg, eb)                                                                          \
    do {                                                                                                               \
        const qztest::Color px_ = (actual);                                                                            \
        EXPECT_NEAR(px_.r, (er), 6) << "red";                                                                          \
        EXPECT_NEAR(px_.g, (eg), 6) << "green";                                                                        \
        EXPECT_NEAR(px_.b, (eb), 6) << "blue";                                                                         \
    } while (0)
