#pragma once
// What the game's own ROM held, from "hashes.yaml" in the run's asset directory: the
// SHA-1 of each asset-table slot ("hashes": slot -> 40 lower-case hex digits) and
// each warp's destination ("warps": warp -> map id << 8 | entrance). Each map is read
// once per process, at its first question; a failed read is not retried.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace QZ64 {

// The slot's SHA-1 text, or "" when the baseline has none.
std::string GetBaselineAssetHash(uint32_t slot);

// The warp's destination, or -1 when the baseline has none.
int32_t GetVanillaWarpDest(uint32_t warp);

// The readers behind the two: the entries of "hashes" or "warps" of the file at path,
// stored into out (a later duplicate key wins). A missing file stores nothing,
// silently; an unreadable one or an entry that does not convert ends the read with a
// warning, keeping what was stored before it.
void LoadBaselineHashes(const std::filesystem::path& path, std::map<uint32_t, std::string>& out);
void LoadVanillaWarps(const std::filesystem::path& path, std::map<uint32_t, int32_t>& out);

} // namespace QZ64
