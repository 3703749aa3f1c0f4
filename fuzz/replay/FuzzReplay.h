#pragma once
// The fuzz drivers of fuzz/ linked into one ordinary program, each entry point under a
// name of its own (see CMakeLists.txt), so that the test build compiles every driver
// and replays its seeds without libFuzzer.
#include <cstddef>
#include <cstdint>

struct FuzzReplayDriver {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    // Null for a driver without an initialisation.
    int (*initialize)(int* argc, char*** argv);
};

// Every driver, in the order of their file names; the table is generated at configure.
extern const FuzzReplayDriver kFuzzReplayDrivers[];
extern const size_t kFuzzReplayDriverCount;
