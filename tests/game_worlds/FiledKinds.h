#pragma once
// The kinds filed with the spawnable list since the process started, in filing order:
// {marker kind, actor id, initial state, spawn flags}, the conditional filings among
// them (the area's wraps of spawnable_register and spawnable_register_if, in
// StartAreaTest.cpp).
#include <array>
#include <cstdint>
#include <vector>

namespace worldtest {

// A map of another level (the final battle's), whose code files kinds of its own: a
// world's kinds are gone there.
constexpr int32_t kOtherLevelMap = 144;

std::vector<std::array<uint32_t, 4>> FiledKinds();

} // namespace worldtest
