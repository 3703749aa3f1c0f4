// Edited sound bank modding files: the first byte picks what the input is, a sound's
// side file or a bank file whose sounds are read from a folder holding one sound file
// ("s.yaml", the bank file's text again) and its side file (the input's bytes).
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/SoundfontModdingImport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput input(data, size);
    const uint8_t choice = input.Take<uint8_t>();
    const std::vector<uint8_t> rest = input.Rest();
    if (choice % 2 == 0) {
        QZ64::SoundfontAdpcmBook book;
        std::vector<int16_t> state;
        std::vector<uint8_t> sample;
        QZ64::ParseSampleSideFile(rest, book, state, sample);
        return 0;
    }
    static const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("fuzz_sound_bank_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    Write(directory / "s.yaml", rest);
    Write(directory / "s.bin", rest);
    try {
        QZ64::ImportSoundfontModding(rest, directory);
    } catch (const std::exception&) {
    }
    return 0;
}
