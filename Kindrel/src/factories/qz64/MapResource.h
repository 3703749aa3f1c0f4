#pragma once
// The "QZMP" resource: the 64-byte resource header and the whole map record. The
// extractor writes it; the game reads every map it loads back through
// ReadMapResource, from archives that may come from mods, so the reader trusts
// nothing in the entry.
//
// Payload (little-endian as written; the header's byte 0 says): cube count, the six
// bounds; per cell a packed header word (unused on reading), the node props (count,
// then 28 bytes each with every field in a slot of its own) and the props (count,
// then their 12 bytes as held); the camera nodes (count, then index, type and the
// body slots the type uses); the lights (count, then 32 bytes each).
#include "factories/qz64/MapData.h"
#include "streams/BinaryWriter.h"

#include <memory>
#include <vector>

namespace QZ64 {

// The packed header word of a cell: 5-bit coordinates, 6-bit counts of node props
// and props, and the node count's low 5 bits.
uint32_t PackMapCellHeader(const MapCubeData& cube);

// Writes the header and the payload of map.
void WriteMapResource(QLN::BinaryWriter& writer, const MapData& map);

// The record of a whole entry, header included, or null (with an error log) when
// the entry is cut short or does not describe a grid. Cells take their coordinates
// from their place in the grid; their empty flags are 0.
std::shared_ptr<MapData> ReadMapResource(const std::vector<uint8_t>& entry);

} // namespace QZ64
