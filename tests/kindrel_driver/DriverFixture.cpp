/*
 * Gives driver tests an asset type whose parsed form is simply its bytes, ways to read the output
 * back, and a scope that owns the running driver. The factory fills a BytesData from the ROM in
 * parse or from an edited file in parse_modding, and the exporter for the run's mode casts it back
 * and writes it out. The scope hands the same factory to each driver it creates, so the factory's
 * records add up over renewals.
 */
#include "DriverFixture.h"

#include "support/ZipFixture.h"

#include <stdexcept>

namespace kindreltest {

QZ64::ExportResult BytesBinaryExporter::Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData> data,
                                               std::string&, YAML::Node&, std::string*) {
    // The cast is unchecked, so the data must be a BytesData, as both parse methods of
    // BytesFactory produce.
    const auto& bytes = std::static_pointer_cast<BytesData>(data)->bytes;
    QLN::BinaryWriter writer;
    QZ64::WriteResourceHeader(writer, QZ64::ResourceType::Blob, 0);
    writer.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    writer.Finish(write);
    return std::nullopt;
}

QZ64::ExportResult BytesModdingExporter::Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData> data,
                                                std::string& entryName, YAML::Node&, std::string*) {
    const auto& bytes = std::static_pointer_cast<BytesData>(data)->bytes;
    write.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    entryName += ".bin";
    return std::nullopt;
}

std::optional<std::shared_ptr<QZ64::IParsedData>> BytesFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const QZ64::DataChunk chunk = QZ64::Decompressor::AutoDecode(node, buffer);
    auto data = std::make_shared<BytesData>();
    // Copying the bytes frees the asset from the lifetime of the memory behind the chunk.
    data->bytes.assign(chunk.data, chunk.data + chunk.size);
    // Recorded after decoding, so an asset whose decoding throws does not appear in the list.
    parsed.push_back(node["vpath"].as<std::string>());
    return data;
}

std::optional<std::shared_ptr<QZ64::IParsedData>> BytesFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                              YAML::Node& node) {
    // An edit that reads "unreadable" stands for a file its factory cannot make sense of.
    if (std::string(buffer.begin(), buffer.end()) == "unreadable") {
        throw std::runtime_error("the edit does not read");
    }
    auto data = std::make_shared<BytesData>();
    data->bytes = buffer;
    moddedParses.push_back(node["vpath"].as<std::string>());
    return data;
}

void BytesFactory::ApplyConfig(YAML::Node& config, Q64::Cartridge* cart) {
    applyConfigCalls++;
    configWasDefined = config.IsDefined();
    cartridge = cart;
}

std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> BytesFactory::GetExporter() {
    std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> exporters;
    // A mode left out of the set gets no map entry, which lets a test have a factory with nothing
    // to export in that mode.
    if (mModes.contains(QZ64::ExportType::Binary)) {
        exporters[QZ64::ExportType::Binary] = std::make_shared<BytesBinaryExporter>();
    }
    if (mModes.contains(QZ64::ExportType::Modding)) {
        exporters[QZ64::ExportType::Modding] = std::make_shared<BytesModdingExporter>();
    }
    return exporters;
}

std::map<std::string, std::vector<uint8_t>> ReadArchive(const std::filesystem::path& path) {
    std::map<std::string, std::vector<uint8_t>> entries;
    for (const qztest::ZipEntry& entry : qztest::ReadZip(path)) {
        // Assigning replaces, so of two entries with the same name the later one is kept.
        entries[entry.name].assign(entry.bytes.begin(), entry.bytes.end());
    }
    return entries;
}

std::vector<uint8_t> Bytes(const std::vector<char>& chars) {
    return std::vector<uint8_t>(chars.begin(), chars.end());
}

std::vector<uint8_t> Payload(const std::vector<uint8_t>& entry) {
    // An entry shorter than the header gives an empty payload, the same result as a header with
    // nothing after it.
    if (entry.size() < QZ64::BinaryResourceHeader::Size) {
        return {};
    }
    return std::vector<uint8_t>(entry.begin() + QZ64::BinaryResourceHeader::Size, entry.end());
}

DriverScope::DriverScope(const qztest::SyntheticRom& rom, QZ64::ArchiveType archive, bool modding)
    : mImage(rom.Image()), mArchive(archive), mFactory(std::make_shared<BytesFactory>()) {
    Renew(modding);
}

DriverScope::~DriverScope() {
    // The global pointer is cleared before the members go, so it does not dangle while the driver
    // is destroyed.
    QZ64::Companion::Instance = nullptr;
    QZ64::Decompressor::ClearCache();
}

void DriverScope::Renew(bool modding) {
    // The assignment below destroys the previous driver, so the global pointer must stop naming it
    // first.
    QZ64::Companion::Instance = nullptr;
    mDriver =
        std::make_unique<QZ64::Companion>(mImage, mArchive, false, modding, source.string(), destination.string());
    mDriver->RegisterFactory(kBytesType, mFactory);
    QZ64::Companion::Instance = mDriver.get();
}

} // namespace kindreltest
