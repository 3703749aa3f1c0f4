#pragma once
// Vertex arrays ("VTX"): the console's 16-byte vertex records, read big-endian from
// the ROM and written as an "OVTX" entry, as C source and as a C declaration. Display
// lists register the arrays they load (DisplayListFactory.h).
#include "factories/BaseFactory.h"

#include <cstdint>
#include <vector>

namespace QZ64 {

struct Vtx {
    int16_t x, y, z;
    uint16_t flag;
    int16_t s, t;
    uint8_t r, g, b, a;
};

// Bytes one vertex takes in the ROM and in the payload.
inline constexpr uint32_t kVtxSize = 16;

class VtxData : public IParsedData {
  public:
    explicit VtxData(std::vector<Vtx> vertices) : mVtxs(std::move(vertices)) {}
    std::vector<Vtx> mVtxs;
};

// "OVTX": the vertex count (u32), then per vertex x, y, z, flag, s, t (16 bits each)
// and r, g, b, a, little-endian.
class VtxBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// A Vtx array, or one row of the table whose range holds the asset; answers the
// asset's end offset.
class VtxCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class VtxHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Keys: "offset" and "count" (required), "symbol". A region shorter than count
// vertices is clamped with a warning.
class VtxFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    uint32_t GetAlignment() override { return 8; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
