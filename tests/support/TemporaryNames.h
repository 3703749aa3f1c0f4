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

// What a home unpacked from someone's archive may hold at a temporary name.
enum class HostileName { OutsideLink, SaveLink, Pipe };
// What LayHostileNames puts at the index-th name.
HostileName HostileNameAt(HostileName first, int index);
// Lays links to outside and to save, and named pipes, at target's names 1 to last, in
// turns from first at "<name>.tmp".
void LayHostileNames(const std::filesystem::path& target, int last, HostileName first,
                     const std::filesystem::path& outside, const std::filesystem::path& save);

} // namespace qztest
