#pragma once
// A ROM for the extractor's graphics assets: the synthetic ROM's image with a data
// area appended, which the asset file "src/yaml/dl.yaml" maps as segment 6, filled
// by the test with big-endian words; and a whole extraction run over it.
#include "factories/BaseFactory.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace qztest {

class GraphicsRom {
  public:
    static constexpr uint32_t kDataOffset = 0x20000;
    static constexpr uint32_t kDataSize = 0x10000;
    static constexpr uint32_t kSegment = 6;

    GraphicsRom();

    // Writes words, most significant byte first, at an offset of the data area.
    GraphicsRom& Words(uint32_t at, std::initializer_list<uint32_t> words);
    GraphicsRom& Bytes(uint32_t at, const std::vector<uint8_t>& bytes);

    // Writes src/config.yml for the image (archive "test.v2k", dialect ygx, and the
    // keys of extra in the "config" block) and src/yaml/dl.yaml: a ":config" mapping
    // segment 6 to the data area, then assets (YAML text of asset nodes).
    void WriteSource(const std::string& assets, const std::string& ygx = "Y3DEX2",
                     const YAML::Node& extra = YAML::Node()) const;

    // Runs the extractor in mode over src into out, with the factories given
    // registered first; answers the archive's entries by name (empty in other modes).
    std::map<std::string, std::vector<uint8_t>>
    Run(QZ64::ExportType mode = QZ64::ExportType::Binary,
        const std::map<std::string, std::shared_ptr<QZ64::BaseFactory>>& factories = {}) const;

    std::vector<uint8_t> Image() const;

  private:
    std::vector<uint8_t> mImage;
};

// The u32 values stored little-endian in bytes from offset from on.
std::vector<uint32_t> LittleWords(const std::vector<uint8_t>& bytes, size_t from);

} // namespace qztest
