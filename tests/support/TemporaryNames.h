#pragma once
// The names a replacement of a file may write through, as the program names them:
// "<name>.tmp", then "<name>.2.tmp" to "<name>.16.tmp".
#include <filesystem>

namespace qztest {

inline constexpr int kTemporaryNameCount = 16;

// The index-th, from 1.
std::filesystem::path TemporaryName(const std::filesystem::path& target, int index);
// Puts a folder at every one of them, so that no replacement of target can be made.
void HoldTemporaryNames(const std::filesystem::path& target);

} // namespace qztest
