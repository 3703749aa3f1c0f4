/*
 * Builds the asset table as a byte string and wraps it as the payload of a blob entry, so the
 * finished entry carries two counts: the blob's byte length, then the table's row count.
 */
#include "support/AssetTable.h"

#include "support/GraphicsResources.h"

namespace qztest {

std::string BlobEntry(const std::string& bytes, int64_t count) {
    ByteWriter payload;
    // Only a negative count means the real size. Any other value, zero included, is written as
    // given while the bytes stay complete, so an entry can state a length it doesn't have.
    payload.U32(static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(bytes.size()) : count)).Bytes(bytes);
    return GraphicsHeader(kBlobType, 0) + payload.Data();
}

std::string AssetTableBytes(const std::vector<AssetTableRow>& rows, int64_t count) {
    ByteWriter table;
    table.U32(static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(rows.size()) : count));
    for (const AssetTableRow& row : rows) {
        // The override changes the stated length alone; the path is still written whole.
        const int64_t length = row.length.value_or(static_cast<int32_t>(row.path.size()));
        table.U32(row.id).U32(static_cast<uint32_t>(length)).Bytes(row.path);
    }
    return table.Data();
}

std::string AssetTableEntry(const std::vector<AssetTableRow>& rows, int64_t count) {
    // The count reaches the table only; the blob around it keeps its true length.
    return BlobEntry(AssetTableBytes(rows, count));
}

} // namespace qztest
