/*
 * Measures vector components and prints them in braces. The GetWidth and GetPrecision methods pass
 * their components to a few shared helpers, which reduce them to one maximum. Widths are
 * calculated from logarithms and rounding tests, without formatting any text, so they have to
 * agree with what the stream operators later print. The operators share one template that applies
 * the caller's field width to every component.
 */
#include "factories/VectorTypes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace QZ64 {

namespace {

// The characters a stream writes for an infinity or a NaN ("inf", "nan").
constexpr int kNonFiniteWidth = 3;

// Digits of the integer part of a component, in single precision: 1 below 1.
int IntegerPartDigits(float value) {
    // This test comes first because the logarithm of an infinity or a NaN has no value that can be
    // converted to int.
    if (!std::isfinite(value)) {
        return kNonFiniteWidth;
    }
    const float magnitude = std::fabs(value);
    // 250 gives log10 2.398, plus 1 is 3.398, cut to 3 digits. Values below 1 skip the logarithm,
    // which is negative there and infinite at 0.
    return magnitude < 1.0f ? 1 : static_cast<int>(std::log10(magnitude) + 1.0f);
}

int Sign(float value) {
    return value < 0.0f ? 1 : 0;
}

// Widest digits plus sign of integer components.
int SignedWidth(std::initializer_list<float> components) {
    int width = 0;
    for (float c : components) {
        width = std::max(width, IntegerPartDigits(c) + Sign(c));
    }
    return width;
}

// Widest digits plus sign plus decimals of one float component, plus the point.
int FloatWidth(std::initializer_list<float> components) {
    int width = 0;
    for (float c : components) {
        width = std::max(width, IntegerPartDigits(c) + Sign(c) + GetPrecision(c));
    }
    return width + 1;
}

int MaxPrecision(std::initializer_list<float> components) {
    int precision = 0;
    for (float c : components) {
        precision = std::max(precision, GetPrecision(c));
    }
    return precision;
}

// Each component in the field width the stream had on entry.
template <typename... Components> std::ostream& WriteVector(std::ostream& out, Components... components) {
    // Reading the width also sets it to 0, so the opening brace is not padded. A stream drops its
    // width after each formatted output, so the loop sets it again before every component, and the
    // separators stay unpadded. With width 4, {1, -2, 30} prints as "{   1,   -2,   30}".
    const std::streamsize width = out.width(0);
    out << "{";
    bool first = true;
    for (auto component : { components... }) {
        if (!first) {
            out << ", ";
        }
        first = false;
        out.width(width);
        out << component;
    }
    return out << "}";
}

} // namespace

int GetPrecision(float value) {
    // Very large floats are whole and leave here, before the scaling below could overflow.
    // Infinities leave here too, while a NaN fails every comparison and ends at 12.
    if (value == std::round(value)) {
        return 0;
    }
    for (int i = 1; i <= 12; i++) {
        const float scale = static_cast<float>(std::pow(10.0, i));
        // For 0.25, one decimal gives 3 / 10 = 0.3, which differs; two give 25 / 100 = 0.25, so
        // the answer is 2.
        if (std::round(value * scale) / scale == value) {
            return i;
        }
    }
    return 12;
}

int Vec2f::GetWidth() const {
    return FloatWidth({ x, y });
}

int Vec2f::GetPrecision() const {
    return MaxPrecision({ x, y });
}

int Vec3f::GetWidth() const {
    // Decimals and signed digits are maximised separately, since they may come from different
    // components. {-12.5, 0.125, 0} needs 3 decimals, 3 for "-12" and 1 for the point: 7, the
    // length of "-12.500".
    return MaxPrecision({ x, y, z }) + SignedWidth({ x, y, z }) + 1;
}

int Vec3f::GetPrecision() const {
    return MaxPrecision({ x, y, z });
}

int Vec3s::GetWidth() const {
    return SignedWidth({ static_cast<float>(x), static_cast<float>(y), static_cast<float>(z) });
}

int Vec3i::GetWidth() const {
    return SignedWidth({ static_cast<float>(x), static_cast<float>(y), static_cast<float>(z) });
}

int Vec3iu::GetWidth() const {
    int width = 0;
    for (uint32_t c : { x, y, z }) {
        width = std::max(width, IntegerPartDigits(static_cast<float>(c)));
    }
    return width;
}

int Vec4f::GetWidth() const {
    return FloatWidth({ x, y, z, w });
}

int Vec4f::GetPrecision() const {
    return MaxPrecision({ x, y, z, w });
}

int Vec4s::GetWidth() const {
    return SignedWidth({ static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w) });
}

std::ostream& operator<<(std::ostream& out, const Vec2f& v) {
    return WriteVector(out, v.x, v.y);
}

std::ostream& operator<<(std::ostream& out, const Vec3f& v) {
    return WriteVector(out, v.x, v.y, v.z);
}

std::ostream& operator<<(std::ostream& out, const Vec3s& v) {
    return WriteVector(out, v.x, v.y, v.z);
}

std::ostream& operator<<(std::ostream& out, const Vec3i& v) {
    return WriteVector(out, v.x, v.y, v.z);
}

std::ostream& operator<<(std::ostream& out, const Vec3iu& v) {
    return WriteVector(out, v.x, v.y, v.z);
}

std::ostream& operator<<(std::ostream& out, const Vec4f& v) {
    return WriteVector(out, v.x, v.y, v.z, v.w);
}

std::ostream& operator<<(std::ostream& out, const Vec4s& v) {
    return WriteVector(out, v.x, v.y, v.z, v.w);
}

} // namespace QZ64
