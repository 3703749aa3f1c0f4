#pragma once
// A driver run over the synthetic ROM's image with assets the test describes, in a
// fresh working directory: sources in "src", the archive in "out/test.v2k".
#include "Companion.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"
#include "utils/Decompressor.h"
#include "utils/Sha1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qztest {

class ExtractorRunTest : public testing::Test {
  protected:
    void TearDown() override {
        QZ64::Companion::Instance = nullptr;
        QZ64::Decompressor::ClearCache();
    }

    // Writes "src": the assets over image, under the synthetic ROM's configuration.
    void WriteSources(const YAML::Node& assets) {
        const SyntheticRom rom;
        YAML::Node config;
        config[sha1::HashHex(image.data(), image.size())] = rom.Config()[rom.Sha1()];
        SyntheticRom::WriteSourceTree("src", config, assets);
    }

    void Run(QZ64::ExportType mode, bool modding) {
        QZ64::Companion::Instance = nullptr;
        driver = std::make_unique<QZ64::Companion>(image, QZ64::ArchiveType::V2K, false, modding, "src", "out");
        QZ64::Companion::Instance = driver.get();
        driver->Init(mode, nullptr, true);
    }

    // The bytes of an entry of the archive; empty when there is none.
    std::vector<uint8_t> ArchiveEntry(const std::string& name) {
        const auto entries = ReadZipByName("out/test.v2k");
        const auto entry = entries.find(name);
        return entry != entries.end() ? std::vector<uint8_t>(entry->second.begin(), entry->second.end())
                                      : std::vector<uint8_t> {};
    }

    TempDir dir;
    LogCapture log;
    std::vector<uint8_t> image = SyntheticRom().Image();
    std::unique_ptr<QZ64::Companion> driver;
};

} // namespace qztest
