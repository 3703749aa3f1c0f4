#pragma once
// The display-list entry ("ODLT") and the list's C declaration. In the entry every
// reference to another asset (vertex array, sub-list, light block, texture, matrix)
// becomes a command of the framework's interpreter followed by the asset's path hash,
// the CRC-64 of its archive path, which the interpreter resolves when it draws.
#include "factories/BaseFactory.h"

namespace QZ64 {

// The entry header, the dialect version as one byte padded with 0xFF to 8 bytes, the
// marker pair (0x33000000, 0xBEEFBEEF) with the list's own path hash, then the
// commands as u32 pairs, references rewritten; little-endian.
class DListBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class DListHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
