#pragma once
// Light blocks ("LIGHTS"): 24 bytes holding an ambient colour (bytes 0-2) and one
// directional light (colour at 8-10, direction as signed bytes at 16-18), carried in
// the ROM's byte order. Display lists register the blocks they load.
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>

namespace QZ64 {

inline constexpr uint32_t kLightsSize = 24;

class LightsData : public IParsedData {
  public:
    explicit LightsData(const std::array<uint8_t, kLightsSize>& bytes) : mBytes(bytes) {}
    std::array<uint8_t, kLightsSize> mBytes;
};

// The 24 bytes as read, after a header of the lights type.
class LightsBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// A gdSPDefLights1 initializer, alone or as a row of the table whose range holds it.
class LightsCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class LightsHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Keys: "offset" (required), "symbol". A region shorter than 24 bytes fails the asset.
class LightsFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
