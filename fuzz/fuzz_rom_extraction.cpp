// A ROM the user hands the program: any bytes as "rom.z64", found by the folder scan,
// identified (its SHA-1 against the known ROMs and the extraction configuration),
// loaded, asked for its region and size class and scanned for custom code. Then it is
// extracted as at first start, under a configuration written for its SHA-1 whose
// assets are a few blobs, stored and compressed, at fixed places of the image.
// fuzz-links: qzgame quillon_bridge
#include "ExtractorFuzzing.h"
#include "FuzzSupport.h"

#include "Extractor/GameExtractor.h"
#include "Romhack/KnownHacks.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "utils/Sha1.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

constexpr char kRomPath[] = "./rom.z64";

const char kAssets[] = "header: {type: BLOB, offset: 0x20, size: 32}\n"
                       "stored: {type: BLOB, offset: 0x1000, size: 64}\n"
                       "packed: {type: BLOB, offset: 0x1040, mio0: true}\n"
                       "zipped: {type: BLOB, offset: 0x1100, qzzip: true, size: 0x100, compressed_size: 0x80}\n";

// The extraction configuration, keyed by the image's SHA-1, and its asset descriptions.
void WriteInstall(const std::string& sha1) {
    const std::string config = sha1 + ":\n"
                                      "  name: Fuzzed ROM\n"
                                      "  path: assets\n"
                                      "  segments: [4096]\n"
                                      "  config:\n"
                                      "    output:\n"
                                      "      binary: fuzz.v2k\n";
    qzfuzz::WriteBytes("config.yml", reinterpret_cast<const uint8_t*>(config.data()), config.size());
    qzfuzz::WriteBytes("assets/main.yaml", reinterpret_cast<const uint8_t*>(kAssets), sizeof(kAssets) - 1);
}

// The program's own analysis, whose answer is then dropped: a run that would ask the
// user about custom code waits for an answer no one gives here.
CustomCodeScan ScanWithoutAsking(const std::vector<uint8_t>& rom) {
    CustomCodeScan scan;
    scan.found = QZ64::GetInjectedCodeSha1(rom, scan.kind, scan.sha1);
    scan.romClass = QZ64::ClassifyOversizedRom(rom);
    GameExtractor_CustomCodeReason(scan, KnownHacks);
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    GameExtractor::SetCustomCodeScanner(ScanWithoutAsking);
    std::filesystem::remove_all("assets");
    std::filesystem::remove("config.yml");
    std::filesystem::remove("fuzz.v2k");
    qzfuzz::WriteBytes(kRomPath, data, size);
    GameExtractor extractor;
    extractor.SetSearchDirectory(".");
    std::vector<std::string> found;
    extractor.ScanDirectoryForRoms(found);
    // Any bytes at all, as the menus' ROM choice takes them.
    if (extractor.LoadRomFromPath(kRomPath)) {
        extractor.IdentifyRom();
    }
    extractor.RunStandalone(kRomPath);
    WriteInstall(sha1::HashHex(data, size));
    if (!extractor.RunStandalone(kRomPath)) {
        return 0;
    }
    extractor.GetRomRegionCode();
    extractor.IsRomOversized();
    std::atomic<uint64_t> current { 0 };
    std::atomic<uint64_t> total { 0 };
    extractor.GenerateVRK(current, total, "qz");
    return 0;
}
