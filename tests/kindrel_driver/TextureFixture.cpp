#include "TextureFixture.h"

#include "DriverFixture.h"
#include "support/Files.h"
#include "utils/Decompressor.h"
#include "utils/Sha1.h"

namespace kindreltest {

namespace {

void PutBE16(std::vector<uint8_t>& image, size_t at, uint16_t value) {
    image[at] = static_cast<uint8_t>(value >> 8);
    image[at + 1] = static_cast<uint8_t>(value);
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

TextureRun::TextureRun() : image(rom.Image()) {
    for (uint16_t i = 0; i < 16; i++) {
        PutBE16(image, kPalette16 + i * 2, static_cast<uint16_t>(i * 0x0841 << 1 | (i % 3 == 0 ? 0 : 1)));
    }
    for (uint16_t i = 0; i < 256; i++) {
        PutBE16(image, kPalette256 + i * 2, static_cast<uint16_t>(i * 0x83 << 1 | (i % 5 == 0 ? 0 : 1)));
    }
    for (uint32_t i = 0; i < 0x100; i++) {
        image[kIndices + i] = static_cast<uint8_t>(i * 37 + 11);
    }
}

TextureRun::~TextureRun() {
    QZ64::Companion::Instance = nullptr;
    QZ64::Decompressor::ClearCache();
}

void TextureRun::Write(const std::string& assets, const YAML::Node& settings) {
    // The entry of the synthetic ROM, under the hash of the image with the additions.
    YAML::Node entry = rom.Config()[rom.Sha1()];
    for (const auto& setting : settings) {
        entry["config"][setting.first.as<std::string>()] = setting.second;
    }
    YAML::Node config;
    config[sha1::HashHex(image.data(), image.size())] = entry;
    qztest::WriteFile("src/config.yml", YAML::Dump(config));
    qztest::WriteFile("src/yaml/assets.yaml", assets);
}

void TextureRun::Run(QZ64::ExportType mode, bool modding, bool debug, QZ64::ArchiveType archive) {
    QZ64::Companion::Instance = nullptr;
    QZ64::Decompressor::ClearCache();
    mDriver = std::make_unique<QZ64::Companion>(image, archive, debug, modding, "src", "out");
    QZ64::Companion::Instance = mDriver.get();
    mDriver->Init(mode, nullptr, true);
}

std::map<std::string, std::vector<uint8_t>> TextureRun::Archive() const {
    return ReadArchive("out/test.v2k");
}

TextureEntry ReadTextureEntry(const std::vector<uint8_t>& entry) {
    if (entry.size() < 80) {
        return {};
    }
    return { Le32(entry, 64), Le32(entry, 68), Le32(entry, 72), std::vector<uint8_t>(entry.begin() + 80, entry.end()) };
}

} // namespace kindreltest
