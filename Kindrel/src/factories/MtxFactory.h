#pragma once
// Matrices ("MTX"): the console's 4 x 4 fixed-point matrix, 64 bytes in the ROM (16
// signed integer halves, then 16 fraction halves, row by row), written as an "OMTX"
// entry, as C source and as a C declaration.
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QZ64 {

// Bytes a matrix takes in the ROM.
inline constexpr uint32_t kMtxSize = 64;

struct MtxRecord {
    // Element k is its fixed-point value times 2^-16, row by row.
    std::array<float, 16> values;
    // The 16 integer halves, then the 16 fraction halves, as read.
    std::array<uint16_t, 32> halves;
};

class MtxData : public IParsedData {
  public:
    explicit MtxData(std::vector<MtxRecord> matrices) : mMtxs(std::move(matrices)) {}
    std::vector<MtxRecord> mMtxs;
};

// "OMTX": the 16 elements as f32 when the run's float-matrix setting is on, otherwise
// the 16 fixed-point words as they stand in the ROM; little-endian, 64 bytes.
class MtxBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// An Mtx built with toFixedPointMatrix; answers the end of the matrix's 64 bytes.
class MtxCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class MtxHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Keys: "offset" (required), "symbol". A region shorter than 64 bytes fails the asset.
class MtxFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
