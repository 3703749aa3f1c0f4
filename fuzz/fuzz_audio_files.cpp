// Audio files that replace a sound bank's samples: the first byte picks the container
// the file is named as (WAV, FLAC or MP3) and the decode rate; the rest is the file.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/AudioImport.h"

#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput input(data, size);
    const uint8_t choice = input.Take<uint8_t>();
    const std::vector<uint8_t> file = input.Rest();
    static const char* const kExtensions[] = { ".wav", ".flac", ".mp3" };
    const std::string path = "/tmp/fuzz_audio_" + std::to_string(getpid()) + kExtensions[choice % 3];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    std::vector<int16_t> samples;
    std::string error;
    QZ64::DecodeAudioFile(path, 8000 + (choice >> 2) * 1000, samples, error);
    std::remove(path.c_str());
    return 0;
}
