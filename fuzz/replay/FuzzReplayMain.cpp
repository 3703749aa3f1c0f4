// fuzz-replay <driver> [seed folder...]: feeds one driver a few fixed inputs and then
// every file of each folder, each once, as libFuzzer would replay a corpus. A driver that
// crashes ends the program (the sanitizers report it); otherwise it prints how many
// inputs ran and exits 0. An unknown driver or an unreadable folder exits 2.
#include "FuzzReplay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Seeds are our own small files; a larger one is a mistake, not an input.
constexpr uintmax_t kMaxSeedBytes = 16u << 20;

const FuzzReplayDriver* FindDriver(const char* name) {
    const FuzzReplayDriver* end = kFuzzReplayDrivers + kFuzzReplayDriverCount;
    const FuzzReplayDriver* found =
        std::find_if(kFuzzReplayDrivers, end, [&](const FuzzReplayDriver& d) { return std::strcmp(d.name, name) == 0; });
    return found == end ? nullptr : found;
}

std::vector<std::vector<uint8_t>> FixedInputs() {
    const std::string text = "{\"a\":[1,2,{}],\"b\":\"\\u0000\"}\n[section]\nkey = value\n";
    return {
        {},
        { 0 },
        std::vector<uint8_t>(256, 0),
        std::vector<uint8_t>(256, 0xFF),
        std::vector<uint8_t>(text.begin(), text.end()),
    };
}

bool ReadSeeds(const std::filesystem::path& folder, std::vector<std::vector<uint8_t>>& inputs) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        std::fprintf(stderr, "fuzz-replay: cannot list %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const uintmax_t bytes = std::filesystem::file_size(file, error);
        std::ifstream in(file, std::ios::binary);
        if (error || bytes > kMaxSeedBytes || !in) {
            std::fprintf(stderr, "fuzz-replay: cannot read the seed %s\n", file.c_str());
            return false;
        }
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz-replay <driver> [seed folder...]\n");
        return 2;
    }
    const FuzzReplayDriver* driver = FindDriver(argv[1]);
    if (driver == nullptr) {
        std::fprintf(stderr, "fuzz-replay: no driver named %s\n", argv[1]);
        return 2;
    }
    std::vector<std::vector<uint8_t>> inputs = FixedInputs();
    for (int folder = 2; folder < argc; folder++) {
        if (!ReadSeeds(std::filesystem::absolute(argv[folder]), inputs)) {
            return 2;
        }
    }
    if (driver->initialize != nullptr) {
        driver->initialize(&argc, &argv);
    }
    for (const std::vector<uint8_t>& input : inputs) {
        // A copy of its own, as libFuzzer hands each input, so reads past its end show.
        const std::unique_ptr<uint8_t[]> bytes(new uint8_t[input.size()]);
        std::copy(input.begin(), input.end(), bytes.get());
        driver->testOneInput(bytes.get(), input.size());
    }
    // The drivers' shared scratch folder (FuzzSupport.h), where one was made.
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("qz-fuzz-" + std::to_string(getpid())), ignored);
    std::printf("%s: %zu inputs\n", driver->name, inputs.size());
    return 0;
}
