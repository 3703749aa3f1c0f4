#pragma once
// The kinds filed with the spawnable list since the process started, in filing order:
// {marker kind, actor id, initial state, spawn flags} (the area's wrap of
// spawnable_register, in StartAreaTest.cpp).
#include <array>
#include <cstdint>
#include <vector>

namespace worldtest {

// A map outside every level (the game's map table gives it level 0), so no world's code
// files kinds of its own there.
constexpr int32_t kKindlessMap = 80;

std::vector<std::array<uint32_t, 4>> FiledKinds();

} // namespace worldtest
