#pragma once
// Fixtures for the extractor's driver: a factory over the byte layer that copies an
// asset's bytes, archive reading, and a driver made the running one for a test.
#include "Companion.h"
#include "archive/ResourceHeader.h"
#include "streams/BinaryWriter.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kindreltest {

// The type name the fixture factory is registered under.
inline const std::string kBytesType = "TEST:BYTES";

struct BytesData : QZ64::IParsedData {
    std::vector<uint8_t> bytes;
};

// Binary: a resource header (type "OBLB") followed by the bytes.
class BytesBinaryExporter : public QZ64::BaseExporter {
  public:
    QZ64::ExportResult Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData> data, std::string& entryName,
                              YAML::Node& node, std::string* replacement) override;
};

// Modding: the bare bytes, in a file named after the entry plus ".bin".
class BytesModdingExporter : public QZ64::BaseExporter {
  public:
    QZ64::ExportResult Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData> data, std::string& entryName,
                              YAML::Node& node, std::string* replacement) override;
};

// Reads each asset through the byte layer (Decompressor::AutoDecode), exports it in
// the modes given, and records what it was asked.
class BytesFactory : public QZ64::BaseFactory {
  public:
    explicit BytesFactory(std::set<QZ64::ExportType> modes = { QZ64::ExportType::Binary, QZ64::ExportType::Modding })
        : mModes(std::move(modes)) {}

    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::optional<std::shared_ptr<QZ64::IParsedData>> parse_modding(std::vector<uint8_t>& buffer,
                                                                    YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    void ApplyConfig(YAML::Node& config, Q64::Cartridge* cartridge) override;
    std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> GetExporter() override;

    int applyConfigCalls = 0;
    bool configWasDefined = false;
    Q64::Cartridge* cartridge = nullptr;
    std::vector<std::string> parsed;
    std::vector<std::string> moddedParses;

  private:
    std::set<QZ64::ExportType> mModes;
};

// The archive's entries by name; empty when it cannot be opened.
std::map<std::string, std::vector<uint8_t>> ReadArchive(const std::filesystem::path& path);

std::vector<uint8_t> Bytes(const std::vector<char>& chars);
// The payload of an entry written by BytesBinaryExporter (after its 64-byte header).
std::vector<uint8_t> Payload(const std::vector<uint8_t>& entry);

// A driver over the synthetic ROM in a fresh working directory: "src" holds the
// configuration and the asset descriptions, "out" receives the output. The driver is
// the running one while it lives.
class DriverScope {
  public:
    explicit DriverScope(const qztest::SyntheticRom& rom, QZ64::ArchiveType archive = QZ64::ArchiveType::V2K,
                         bool modding = false);
    ~DriverScope();

    QZ64::Companion& Driver() { return *mDriver; }
    std::shared_ptr<BytesFactory> Factory() { return mFactory; }
    // A new driver in place of the current one, over the same folders and factory.
    void Renew(bool modding = false);

    const std::filesystem::path source = "src";
    const std::filesystem::path destination = "out";

  private:
    std::vector<uint8_t> mImage;
    QZ64::ArchiveType mArchive;
    std::shared_ptr<BytesFactory> mFactory;
    std::unique_ptr<QZ64::Companion> mDriver;
};

} // namespace kindreltest
