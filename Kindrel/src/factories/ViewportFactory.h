#pragma once
// Viewports ("VP"): scale[4] and translate[4] as signed 16-bit values, 16 bytes in
// the ROM, written as an "OVPT" entry, as C source and as a C declaration.
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>

namespace QZ64 {

inline constexpr uint32_t kViewportSize = 16;

class VpData : public IParsedData {
  public:
    VpData(const std::array<int16_t, 4>& scale, const std::array<int16_t, 4>& translate)
        : mScale(scale), mTranslate(translate) {}
    std::array<int16_t, 4> mScale;
    std::array<int16_t, 4> mTranslate;
};

// "OVPT": scale, then translate, little-endian.
class ViewportBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// A Vp initializer; answers the end of its 16 bytes.
class ViewportCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class ViewportHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Keys: "offset" (required), "symbol". A region shorter than 16 bytes fails the asset.
class ViewportFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
