#pragma once
// Extraction runs over texture nodes: the synthetic ROM with, in its free space, two
// palettes of distinct colours and colour-indexed texels, and a driver that is the
// running one while the fixture lives.
#include "Companion.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kindreltest {

class TextureRun : public testing::Test {
  protected:
    // 16 and 256 RGBA16 entries, no two alike; CI texels after them.
    static constexpr uint32_t kPalette16 = 0x18000;
    static constexpr uint32_t kPalette256 = 0x18100;
    static constexpr uint32_t kIndices = 0x18400;

    TextureRun();
    ~TextureRun() override;

    // Writes the configuration (with extra "config" settings) and src/yaml/assets.yaml.
    void Write(const std::string& assets, const YAML::Node& settings = YAML::Node());
    // A run of the mode over the written files with a fresh driver.
    void Run(QZ64::ExportType mode, bool modding = false, bool debug = false,
             QZ64::ArchiveType archive = QZ64::ArchiveType::V2K);
    // The archive's entries by name.
    std::map<std::string, std::vector<uint8_t>> Archive() const;

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    std::vector<uint8_t> image;

  private:
    std::unique_ptr<QZ64::Companion> mDriver;
};

// The payload of an "OTEX" entry as its fields.
struct TextureEntry {
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const TextureEntry&) const = default;
};
TextureEntry ReadTextureEntry(const std::vector<uint8_t>& entry);

} // namespace kindreltest
