#pragma once
// "BLOB": a region of ROM bytes carried over unchanged ("offset", optional "size";
// without "size" it runs to the end of the available bytes). Exported as an "OBLB"
// entry, a C byte array (of the node's "ctype", default "u8") or a C declaration.
#include "factories/BaseFactory.h"

#include <vector>

namespace QZ64 {

class RawBuffer : public IParsedData {
  public:
    explicit RawBuffer(std::vector<uint8_t> bytes) : buffer(std::move(bytes)) {}

    std::vector<uint8_t> buffer;
};

// The entry header, the u32 byte count and the bytes. A node whose "size" is 0 gets
// nothing written, not even the header.
class BlobBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Fifteen bytes to a line as "0xNN, "; in a run that writes an archive, the archive
// declaration instead (and no end offset).
class BlobCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Declares "u8" whatever the node's "ctype".
class BlobHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class BlobFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
