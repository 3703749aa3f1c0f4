// Draws the gamepad mapper's controller picture, a plain pad seen from the front
// with its controls where the mapper's pin points expect them, and writes it as PNG:
//
//     gamepad-diagram OUTPUT.png
//
// Everything outside the pad stays transparent.
#include "shape_painter.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using painter::Circle;
using painter::Colour;
using painter::Rect;
using painter::Shape;

constexpr int kWidth = 1024;
constexpr int kHeight = 721;

constexpr Colour kBody { 72, 77, 88 };
constexpr Colour kShoulder { 58, 62, 72 };
constexpr Colour kWell { 38, 41, 48 };
constexpr Colour kCap { 104, 110, 124 };
constexpr Colour kSmall { 128, 134, 146 };

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        // Triggers and bumpers behind the body.
        Rect(0.081f, 0.11f, 0.045f, 0.075f, 0.04f, kShoulder),
        Rect(0.919f, 0.11f, 0.045f, 0.075f, 0.04f, kShoulder),
        Rect(0.234f, 0.092f, 0.1f, 0.035f, 0.035f, kShoulder),
        Rect(0.766f, 0.092f, 0.1f, 0.035f, 0.035f, kShoulder),
        // Body and grips.
        Rect(0.5f, 0.4f, 0.37f, 0.26f, 0.14f, kBody),
        Circle(0.2f, 0.6f, 0.22f, kBody),
        Circle(0.8f, 0.6f, 0.22f, kBody),
        Circle(0.24f, 0.74f, 0.17f, kBody),
        Circle(0.76f, 0.74f, 0.17f, kBody),
        // Sticks.
        Circle(0.241f, 0.401f, 0.115f, kWell),
        Circle(0.241f, 0.401f, 0.075f, kCap),
        Circle(0.628f, 0.595f, 0.115f, kWell),
        Circle(0.628f, 0.595f, 0.075f, kCap),
        // Direction pad.
        Circle(0.368f, 0.614f, 0.11f, kWell),
        Rect(0.368f, 0.614f, 0.018f, 0.085f, 0.01f, kCap),
        Rect(0.368f, 0.614f, 0.06f, 0.026f, 0.01f, kCap),
        // Face buttons.
        Circle(0.752f, 0.412f, 0.16f, kWell),
        Circle(0.752f, 0.497f, 0.042f, { 84, 140, 96 }),
        Circle(0.816f, 0.412f, 0.042f, { 150, 84, 84 }),
        Circle(0.689f, 0.412f, 0.042f, { 84, 110, 156 }),
        Circle(0.752f, 0.328f, 0.042f, { 160, 146, 80 }),
        // Back, guide and start.
        Rect(0.426f, 0.408f, 0.02f, 0.02f, 0.02f, kSmall),
        Rect(0.57f, 0.408f, 0.02f, 0.02f, 0.02f, kSmall),
        Circle(0.498f, 0.3f, 0.045f, kSmall),
    };
    return shapes;
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: gamepad-diagram OUTPUT.png\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An option is never taken for the picture's name ("./-name.png" names such a file).
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 1;
    }
    if (!painter::WritePng(argv[1], painter::Paint(Shapes(), kWidth, kHeight), kWidth, kHeight)) {
        std::fprintf(stderr, "gamepad-diagram: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
