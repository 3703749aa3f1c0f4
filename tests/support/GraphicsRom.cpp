/*
 * Builds a ROM image in memory, writes the config and asset YAML that describe it, and runs the
 * extractor over both. The data area has to be filled with Words and Bytes before WriteSource,
 * which keys the config by the hash of the image as it stands; Run then hands the same image to
 * the driver. All paths are relative to the working directory, so each test needs a directory of
 * its own.
 */
#include "support/GraphicsRom.h"

#include "Companion.h"
#include "support/Files.h"
#include "support/SyntheticRom.h"
#include "support/ZipFixture.h"
#include "utils/Decompressor.h"
#include "utils/Sha1.h"

#include <fmt/format.h>
#include <stdexcept>

namespace qztest {

GraphicsRom::GraphicsRom() : mImage(SyntheticRom().Image()) {
    // The image ends at 0x20000 + 0x10000 = 0x30000 bytes whatever the synthetic one's length,
    // with zeros where nothing is written.
    mImage.resize(kDataOffset + kDataSize, 0);
}

GraphicsRom& GraphicsRom::Words(uint32_t at, std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (const uint32_t word : words) {
        // The highest byte goes first: 0x06000010 becomes 06 00 00 10.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    return Bytes(at, bytes);
}

GraphicsRom& GraphicsRom::Bytes(uint32_t at, const std::vector<uint8_t>& bytes) {
    // A write may end exactly at the area's end: 8 bytes at 0xFFF8 still fit.
    if (at + bytes.size() > kDataSize) {
        throw std::logic_error("GraphicsRom: the bytes do not fit the data area");
    }
    std::copy(bytes.begin(), bytes.end(), mImage.begin() + kDataOffset + at);
    return *this;
}

std::vector<uint8_t> GraphicsRom::Image() const {
    return mImage;
}

void GraphicsRom::WriteSource(const std::string& assets, const std::string& ygx, const YAML::Node& extra) const {
    // Copies of a YAML node share their data, so without the clone the keys set below would show
    // up in the caller's extra.
    YAML::Node settings = extra.IsDefined() ? YAML::Clone(extra) : YAML::Node(YAML::NodeType::Map);
    settings["output"]["binary"] = "test.v2k";
    settings["ygx"] = ygx;
    YAML::Node entry;
    entry["name"] = "Graphics test ROM";
    entry["path"] = "yaml";
    entry["config"] = settings;
    YAML::Node config;
    config[sha1::HashHex(mImage.data(), mImage.size())] = entry;
    std::filesystem::create_directories("src/yaml");
    WriteFile("src/config.yml", YAML::Dump(config));
    WriteFile("src/yaml/dl.yaml",
              ":config:\n  segments:\n    - [0x06, " + fmt::format("0x{:X}", kDataOffset) + "]\n" + assets);
}

std::map<std::string, std::vector<uint8_t>>
GraphicsRom::Run(QZ64::ExportType mode, const std::map<std::string, std::shared_ptr<QZ64::BaseFactory>>& factories) const {
    QZ64::Companion driver(mImage, QZ64::ArchiveType::V2K, false, false, "src", "out");
    for (const auto& [type, factory] : factories) {
        driver.RegisterFactory(type, factory);
    }
    QZ64::Companion::Instance = &driver;
    // Declared after driver and so destroyed before it: Instance is cleared while the driver still
    // exists, also when Init throws.
    struct Reset {
        ~Reset() {
            QZ64::Companion::Instance = nullptr;
            QZ64::Decompressor::ClearCache();
        }
    } reset;
    driver.Init(mode, nullptr, true);

    std::map<std::string, std::vector<uint8_t>> entries;
    if (mode == QZ64::ExportType::Binary) {
        for (const ZipEntry& zipEntry : ReadZip("out/test.v2k")) {
            entries[zipEntry.name].assign(zipEntry.bytes.begin(), zipEntry.bytes.end());
        }
    }
    return entries;
}

std::vector<uint32_t> LittleWords(const std::vector<uint8_t>& bytes, size_t from) {
    std::vector<uint32_t> words;
    // One to three bytes left at the end are ignored: 10 bytes from offset 0 give two words.
    for (size_t at = from; at + 4 <= bytes.size(); at += 4) {
        words.push_back(static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                        static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
    }
    return words;
}

} // namespace qztest
