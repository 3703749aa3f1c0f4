// The measure of a shader source before the driver sees it, over sources of growing
// size: plain code, and functions each calling the last twice (refused however deep,
// after one pass). Its time grows with the source's bytes alone; a source the size of
// the template processor's largest output is measured well within a frame's work for a
// new shader variant.
#include "yarro/backends/gfx_shader_budget.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string PlainCode(size_t bytes) {
    std::string code = "#version 130\nout vec4 colour;\n";
    while (code.size() < bytes) {
        code += "float v" + std::to_string(code.size()) + " = sin(1.0) * 0.5;\n";
    }
    return code;
}

// Functions each calling the last twice, as many as fill the bytes.
std::string CallChain(size_t bytes) {
    std::string code = "float f0(float x) { return x; }\n";
    for (int level = 1; code.size() < bytes; level++) {
        const std::string last = "f" + std::to_string(level - 1);
        code += "float f" + std::to_string(level) + "(float x) { return " + last + "(x) + " + last + "(x); }\n";
    }
    return code;
}

void BM_PlainCodeMeasured(benchmark::State& state) {
    const std::string source = PlainCode(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (Yarro::ShaderSourceOverBudget(source).has_value()) {
            state.SkipWithError("plain code was refused");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PlainCodeMeasured)->RangeMultiplier(4)->Range(1 << 12, 4 << 20)->Unit(benchmark::kMillisecond);

void BM_CallChainRefused(benchmark::State& state) {
    const std::string source = CallChain(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (!Yarro::ShaderSourceOverBudget(source).has_value()) {
            state.SkipWithError("the chain was not refused");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CallChainRefused)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Unit(benchmark::kMillisecond);

} // namespace
