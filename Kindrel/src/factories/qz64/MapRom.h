#pragma once
// The map file of the ROM: a run of chunks, each opened by one chunk byte (0x00 end,
// 0x01 cubes, 0x02 nothing, 0x03 cameras, 0x04 lights), big-endian throughout.
// Wrong markers are logged as warnings and end the cell or section they occur in, so
// a damaged file still yields what could be read. A NaN float or a record cut short
// by the end of the file throws std::runtime_error.
#include "factories/qz64/MapData.h"
#include "streams/BinaryReader.h"

#include <memory>
#include <string>
#include <vector>

namespace QZ64 {

// A new record read from a map file's bytes; assetName names it in messages.
std::shared_ptr<MapData> ReadMapRom(const std::vector<uint8_t>& bytes, const std::string& assetName);

// The section readers, each starting after its chunk byte.
void ParseCubeSection(QLN::BinaryReader& reader, MapData& map, const std::string& assetName);
void ParseCameraSection(QLN::BinaryReader& reader, MapData& map, const std::string& assetName);
void ParseLightingSection(QLN::BinaryReader& reader, MapData& map, const std::string& assetName);

// One cell of a cube section, and one content block (after its 0x03 marker).
MapCubeData ReadCubeData(QLN::BinaryReader& reader, int32_t x, int32_t y, int32_t z, const std::string& assetName);
void ReadCubeContent(QLN::BinaryReader& reader, MapCubeData& cube, const std::string& assetName);

} // namespace QZ64
