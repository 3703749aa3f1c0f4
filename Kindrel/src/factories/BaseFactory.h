#pragma once
// The contract of the extractor's asset kinds. A factory, chosen by a node's "type",
// parses an asset's bytes into a parsed-data object; an exporter, chosen by the
// run's output mode, writes that object as an archive entry, C code, a C
// declaration or an editable modding file. Factories and exporters hold no state.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace Q64 {
class Cartridge;
}

namespace QZ64 {

// The output mode of a run.
enum class ExportType : uint32_t {
    Header = 0,
    Code = 1,
    Binary = 2,
    Modding = 3,
    XML = 4,
};

// "Header", "Code", "Binary", "Modding" or "XML"; any other value throws
// std::runtime_error "Invalid ExportType".
std::string ExportTypeToString(ExportType type);

// The base of every parsed-data object. A factory's exporters take back only what
// that factory made, so they convert without a run-time check.
class IParsedData {};

struct OffsetEntry {
    uint32_t start;
    uint32_t end;
};

// What an export returns: nothing, the end offset of the asset's source bytes, or
// the range it covers.
using ExportResult = std::optional<std::variant<size_t, OffsetEntry>>;

class BaseExporter {
  public:
    virtual ~BaseExporter() = default;

    // Writes data to write. entryName is the asset's path in the archive (the
    // exporter may change it); replacement points at the archive path that header
    // declarations refer to.
    virtual ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                YAML::Node& node, std::string* replacement) = 0;
};

class BaseFactory {
  public:
    virtual ~BaseFactory() = default;

    // Reads the asset at the node's "offset" of buffer: the ROM image, or in directory
    // mode the bytes of the file named by the node's "path".
    virtual std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) = 0;
    // Builds the same object from an edited modding file held in buffer.
    virtual std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) {
        return std::nullopt;
    }
    // Whether the factory reads its asset back from an edited modding file.
    virtual bool SupportsModding() { return false; }
    // Whether nodes of this type are parsed even when the run's mode has no exporter.
    virtual bool ParseWithoutExporter() { return false; }
    // The asset's byte alignment in code output, unless its node says "alignment".
    virtual uint32_t GetAlignment() { return 4; }
    // Asked only in a language-pack run: true when this factory's nodes are the ones
    // parsed there, and no archive entry is written for them.
    virtual bool BelongsToDialogPack() { return false; }
    // Receives the "config" node of the ROM's entry and the cartridge (null in
    // directory mode) once per run, before any asset file.
    virtual void ApplyConfig(YAML::Node& config, Q64::Cartridge* cartridge) {}
    // New exporters on every call, keyed by the mode they serve; a mode missing from
    // the map has no exporter for this factory.
    virtual std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() = 0;
};

} // namespace QZ64
