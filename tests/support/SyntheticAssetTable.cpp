/*
 * Serialises the slots into table entries and data gathered side by side, joins the two, and
 * copies the result into a ROM image.
 */
#include "support/SyntheticAssetTable.h"

#include "support/SyntheticMap.h"
#include "support/SyntheticRom.h"

#include <algorithm>

namespace qztest {

std::vector<uint8_t> SyntheticAssetTable::Bytes() const {
    std::vector<uint8_t> table;
    std::vector<uint8_t> data;
    AppendBE32(table, static_cast<uint32_t>(slots.size() + 1));
    AppendBE32(table, 0);
    for (const SyntheticSlot& slot : slots) {
        // The offset is the data's length before this slot is added: stored blocks of 5 and 3
        // bytes give 0 and 5, with no padding between.
        AppendBE32(table, static_cast<uint32_t>(data.size()));
        AppendBE16(table, slot.compressed ? 1 : 0);
        AppendBE16(table, slot.tFlag);
        const std::vector<uint8_t> stored = slot.compressed ? MakeZipBlock(slot.payload) : slot.payload;
        data.insert(data.end(), stored.begin(), stored.end());
    }
    // The closing entry's offset is the total data size, so that a slot's stored length is the
    // next offset less its own.
    AppendBE32(table, static_cast<uint32_t>(data.size()));
    AppendBE16(table, 0);
    AppendBE16(table, 4);
    table.insert(table.end(), data.begin(), data.end());
    return table;
}

uint32_t SyntheticAssetTable::WriteInto(std::vector<uint8_t>& image, uint32_t offset) const {
    const std::vector<uint8_t> table = Bytes();
    if (image.size() < offset + table.size()) {
        image.resize(offset + table.size());
    }
    std::copy(table.begin(), table.end(), image.begin() + offset);
    // Two slots give offset + 32: the 8-byte header and three entries.
    return offset + 8 + 8 * static_cast<uint32_t>(slots.size() + 1);
}

} // namespace qztest
