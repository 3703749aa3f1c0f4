// Display lists of the ROM walked with every asset they reach (sub-lists, light
// blocks, vertex arrays): the first byte picks the command dialect, the rest is the
// data of segment 6, and the list at its start is extracted by a whole binary run of
// the extractor that writes nothing.
// fuzz-links: kindrel
#include "Companion.h"
#include "ExtractorFuzzing.h"
#include "utils/Decompressor.h"
#include "utils/Sha1.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr size_t kDataOffset = 0x1000;
constexpr size_t kMaxData = 0x10000;

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fuzz_display_list_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "src" / "yaml");
    qzfuzz::FuzzInput input(data, size);
    static const char* const kDialects[] = { "Y3D", "Y3DEX", "Y3DEX2" };
    const char* dialect = kDialects[input.Take<uint8_t>() % 3];
    std::vector<uint8_t> rest = input.Rest();
    rest.resize(std::clamp<size_t>(rest.size(), 8, kMaxData), 0);
    std::vector<uint8_t> image(kDataOffset, 0);
    image.insert(image.end(), rest.begin(), rest.end());

    YAML::Node entry;
    entry["name"] = "Fuzzed display lists";
    entry["path"] = "yaml";
    entry["config"]["output"]["binary"] = "fuzz.v2k";
    entry["config"]["ygx"] = dialect;
    YAML::Node config;
    config[sha1::HashHex(image.data(), image.size())] = entry;
    WriteText(folder / "src" / "config.yml", YAML::Dump(config));
    WriteText(folder / "src" / "yaml" / "dl.yaml",
              ":config:\n  segments:\n    - [0x06, 0x1000]\nlist: {type: GFX, offset: 0x06000000}\n");

    QZ64::Companion driver(image, QZ64::ArchiveType::V2K, false, false, (folder / "src").string(),
                           (folder / "out").string());
    QZ64::Companion::Instance = &driver;
    try {
        driver.Init(QZ64::ExportType::Binary, nullptr, false);
    } catch (const std::exception&) {
    }
    QZ64::Companion::Instance = nullptr;
    QZ64::Decompressor::ClearCache();
    return 0;
}
