#pragma once
// The runner of benchmarks whose game boots once per process: each scene, and each
// repetition of it asked for with --benchmark_repetitions=N, runs in a child process of
// its own, and the parent closes with each figure a run reported (Report) over the
// repetitions. A SIGTERM to the parent ends the running child and then the parent.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace benchworld {

struct Scene {
    const char* name;
    void (*run)(benchmark::State&);
    // Sets the registered benchmark's unit, iterations and timing.
    std::function<void(benchmark::internal::Benchmark*)> configure;
};

// Notes a figure of this run for the summary over the repetitions.
void Report(const char* figure, double value);

// The benchmarks' main: 0 when every run passed.
int RunEachInAChild(int argc, char** argv, const std::vector<Scene>& scenes);

} // namespace benchworld
