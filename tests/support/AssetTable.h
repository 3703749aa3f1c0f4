#pragma once
// Game asset entries written by the tests themselves: blobs behind the 64-byte header
// and the asset table that maps the game's asset ids to archive paths.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qztest {

constexpr uint32_t kBlobType = 0x4F424C42; // "OBLB"
// Where the port reads the asset table.
constexpr const char* kAssetTablePath = "assets/aQZAssetTable";

// A blob entry holding bytes; count overrides the length written first.
std::string BlobEntry(const std::string& bytes, int64_t count = -1);

struct AssetTableRow {
    uint32_t id;
    std::string path;
    // The length written in place of the path's.
    std::optional<int32_t> length = std::nullopt;
};
// The asset table's bytes: the count (rows.size() unless count says otherwise), then
// each row's id, length and path.
std::string AssetTableBytes(const std::vector<AssetTableRow>& rows, int64_t count = -1);
// The same as a blob entry.
std::string AssetTableEntry(const std::vector<AssetTableRow>& rows, int64_t count = -1);

} // namespace qztest
