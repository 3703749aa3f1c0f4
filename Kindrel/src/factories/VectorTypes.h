#pragma once
// The small vectors of the array assets, with the text output and the width and
// precision rules by which their Code exporters line up columns: every component is
// printed in the stream's field width, and an array's record keeps the widest width
// and the largest precision of its elements.
#include <cstdint>
#include <ostream>

namespace QZ64 {

// The number of decimals that reproduce value exactly: 0 for a whole number, else the
// first i in 1..12 with round(value x 10^i) / 10^i == value in single precision, else 12.
int GetPrecision(float value);

struct Vec2f {
    float x, y;
    Vec2f(float x, float y) : x(x), y(y) {}
    int GetWidth() const;
    int GetPrecision() const;
};

struct Vec3f {
    float x, y, z;
    Vec3f(float x, float y, float z) : x(x), y(y), z(z) {}
    int GetWidth() const;
    int GetPrecision() const;
};

struct Vec3s {
    int16_t x, y, z;
    Vec3s(int16_t x, int16_t y, int16_t z) : x(x), y(y), z(z) {}
    int GetWidth() const;
};

struct Vec3i {
    int32_t x, y, z;
    Vec3i(int32_t x, int32_t y, int32_t z) : x(x), y(y), z(z) {}
    int GetWidth() const;
};

struct Vec3iu {
    uint32_t x, y, z;
    Vec3iu(uint32_t x, uint32_t y, uint32_t z) : x(x), y(y), z(z) {}
    int GetWidth() const;
};

struct Vec4f {
    float x, y, z, w;
    Vec4f(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    int GetWidth() const;
    int GetPrecision() const;
};

struct Vec4s {
    int16_t x, y, z, w;
    Vec4s(int16_t x, int16_t y, int16_t z, int16_t w) : x(x), y(y), z(z), w(w) {}
    int GetWidth() const;
};

// "{x, y, ...}": every component in the stream's field width (the braces unpadded),
// in the stream's fill, base, notation and precision.
std::ostream& operator<<(std::ostream& out, const Vec2f& v);
std::ostream& operator<<(std::ostream& out, const Vec3f& v);
std::ostream& operator<<(std::ostream& out, const Vec3s& v);
std::ostream& operator<<(std::ostream& out, const Vec3i& v);
std::ostream& operator<<(std::ostream& out, const Vec3iu& v);
std::ostream& operator<<(std::ostream& out, const Vec4f& v);
std::ostream& operator<<(std::ostream& out, const Vec4s& v);

} // namespace QZ64
