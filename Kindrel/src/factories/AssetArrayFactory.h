#pragma once
// "ASSET_ARRAY": a table of "count" 32-bit addresses of other assets. Every non-null
// entry is registered with the driver as an asset of the node's "factoryType" (with
// the keys of "additional_info", whose "symbol" may hold "{idx}" and "{addr}"), so
// the assets it points to are extracted too. Exported as an "AARR" entry of path
// hashes, a C array of pointers to the assets' symbols, or a C declaration.
#include "factories/BaseFactory.h"

#include <string>
#include <vector>

namespace QZ64 {

class AssetArrayData : public IParsedData {
  public:
    AssetArrayData(std::vector<uint32_t> entries, std::string type)
        : addresses(std::move(entries)), assetType(std::move(type)) {}

    // As read, null entries included.
    std::vector<uint32_t> addresses;
    // The C type the entries point to.
    std::string assetType;
};

// The u32 entry count, then one u64 per entry: the path hash of the asset at its
// address, or 0 for a null entry and for an address no asset answers (logged).
class AssetArrayBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class AssetArrayCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class AssetArrayHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class AssetArrayFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// The symbol template of an entry: every "{idx}" becomes index in decimal and every
// "{addr}" the address as "0X" and upper-case hexadecimal digits.
std::string ExpandEntrySymbol(std::string symbol, uint32_t index, uint32_t address);

} // namespace QZ64
