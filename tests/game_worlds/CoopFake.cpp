/*
 * Keeps one file-level pointer to the live fake, set on construction and cleared on destruction,
 * and turns a step's spot into an int32 key.
 */
#include "CoopFake.h"

#include <gtest/gtest.h>

namespace worldtest {

namespace {

CoopFake* sCurrent = nullptr;

} // namespace

CoopFake::CoopFake() {
    EXPECT_EQ(sCurrent, nullptr) << "one co-op fake at a time";
    sCurrent = this;
}

CoopFake::~CoopFake() {
    sCurrent = nullptr;
}

CoopFake* CoopFake::Current() {
    return sCurrent;
}

int32_t CoopFake::StepHash(int32_t x, int32_t y, int32_t z) {
    const uint32_t hash = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 83492791u) ^
                          (static_cast<uint32_t>(y) * 19349663u);
    // Dropping bit 31 keeps the value positive; spot 0, 0, 0 gives 1.
    return static_cast<int32_t>((hash & 0x7FFFFFFEu) | 1u);
}

} // namespace worldtest
