#pragma once
// Paints pictures from a few flat shapes, for the tools that draw the port's own
// pictures at build time. Shapes are placed in fractions of the picture's width and
// height; each pixel takes 4 x 4 samples, a sample takes the colour of the last shape
// that covers it, and samples no shape covers (or whose last shape is clear) stay
// transparent.
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace painter {

struct Colour {
    uint8_t r, g, b;
    // A clear shape cuts a hole into the shapes before it.
    bool clear = false;
};

inline constexpr Colour kClear { 0, 0, 0, true };

enum class Kind { Circle, RoundRect };

// A circle of radius h (in heights) at (x, y), or a rectangle of half sizes w (in
// widths) and h (in heights) with corners rounded by radius (in heights).
struct Shape {
    Kind kind;
    float x, y, w, h, radius;
    Colour colour;
};

inline Shape Circle(float x, float y, float r, Colour colour) {
    return { Kind::Circle, x, y, 0.0f, r, 0.0f, colour };
}

inline Shape Rect(float x, float y, float w, float h, float radius, Colour colour) {
    return { Kind::RoundRect, x, y, w, h, radius, colour };
}

// Whether the point (in pixels) lies inside the shape on a picture of that size.
inline bool Inside(const Shape& shape, int width, int height, float px, float py) {
    const float cx = shape.x * static_cast<float>(width);
    const float cy = shape.y * static_cast<float>(height);
    if (shape.kind == Kind::Circle) {
        const float r = shape.h * static_cast<float>(height);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    }
    const float radius = shape.radius * static_cast<float>(height);
    const float qx = std::max(std::abs(px - cx) - (shape.w * static_cast<float>(width) - radius), 0.0f);
    const float qy = std::max(std::abs(py - cy) - (shape.h * static_cast<float>(height) - radius), 0.0f);
    return qx * qx + qy * qy <= radius * radius;
}

// RGBA rows from the top.
inline std::vector<uint8_t> Paint(const std::vector<Shape>& shapes, int width, int height) {
    constexpr int kSamples = 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            std::array<float, 4> sum {};
            for (int sy = 0; sy < kSamples; sy++) {
                for (int sx = 0; sx < kSamples; sx++) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
                    const Shape* top = nullptr;
                    for (const Shape& shape : shapes) {
                        top = Inside(shape, width, height, px, py) ? &shape : top;
                    }
                    if (top != nullptr && !top->colour.clear) {
                        sum[0] += top->colour.r;
                        sum[1] += top->colour.g;
                        sum[2] += top->colour.b;
                        sum[3] += 1.0f;
                    }
                }
            }
            uint8_t* out = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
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

// False when the file cannot be written.
inline bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace painter
