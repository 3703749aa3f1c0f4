// Draws the gamepad mapper's controller picture, a plain pad seen from the front
// with its controls where the mapper's pin points expect them, and writes it as PNG:
//
//     gamepad-diagram OUTPUT.png
//
// Shapes are given in fractions of the picture's width and height and drawn in order
// with 4 x 4 samples per pixel; everything outside the pad stays transparent.
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 721;
constexpr int kSamples = 4;

struct Colour {
    uint8_t r, g, b;
};

enum class Kind { Circle, RoundRect };

// A circle of radius h (in heights) at (x, y), or a rectangle of half sizes w (in
// widths) and h (in heights) with corners rounded by radius (in heights).
struct Shape {
    Kind kind;
    float x, y, w, h, radius;
    Colour colour;
};

constexpr Colour kBody { 72, 77, 88 };
constexpr Colour kShoulder { 58, 62, 72 };
constexpr Colour kWell { 38, 41, 48 };
constexpr Colour kCap { 104, 110, 124 };
constexpr Colour kSmall { 128, 134, 146 };

Shape Circle(float x, float y, float r, Colour colour) {
    return { Kind::Circle, x, y, 0.0f, r, 0.0f, colour };
}

Shape Rect(float x, float y, float w, float h, float radius, Colour colour) {
    return { Kind::RoundRect, x, y, w, h, radius, colour };
}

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

// Whether the point (in pixels) lies inside the shape.
bool Inside(const Shape& shape, float px, float py) {
    const float cx = shape.x * kWidth;
    const float cy = shape.y * kHeight;
    if (shape.kind == Kind::Circle) {
        const float r = shape.h * kHeight;
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    }
    const float radius = shape.radius * kHeight;
    const float qx = std::max(std::abs(px - cx) - (shape.w * kWidth - radius), 0.0f);
    const float qy = std::max(std::abs(py - cy) - (shape.h * kHeight - radius), 0.0f);
    return qx * qx + qy * qy <= radius * radius;
}

std::vector<uint8_t> Draw() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            std::array<float, 4> sum {};
            for (int sy = 0; sy < kSamples; sy++) {
                for (int sx = 0; sx < kSamples; sx++) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
                    const Shape* top = nullptr;
                    for (const Shape& shape : Shapes()) {
                        top = Inside(shape, px, py) ? &shape : top;
                    }
                    if (top != nullptr) {
                        sum[0] += top->colour.r;
                        sum[1] += top->colour.g;
                        sum[2] += top->colour.b;
                        sum[3] += 1.0f;
                    }
                }
            }
            uint8_t* out = rgba.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
            if (sum[3] > 0.0f) {
                for (int c = 0; c < 3; c++) {
                    out[c] = static_cast<uint8_t>(sum[c] / sum[3] + 0.5f);
                }
                out[3] = static_cast<uint8_t>(255.0f * sum[3] / (kSamples * kSamples) + 0.5f);
            }
        }
    }
    return rgba;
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
    const std::vector<uint8_t> rgba = Draw();
    if (stbi_write_png(argv[1], kWidth, kHeight, 4, rgba.data(), kWidth * 4) == 0) {
        std::fprintf(stderr, "gamepad-diagram: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
