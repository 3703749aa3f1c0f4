// The measure of a shader source before the driver sees it, over sources of growing
// size: plain code, functions each calling the last twice (refused however deep, after
// one pass), a run of "const" words that declare nothing, one macro defined many times
// and named twice as often and a macro of many parameters each named once in
// its body, used in a loop. Its time grows with the source's bytes alone; a
// source the size of the template processor's largest output is measured well within
// a frame's work for a new shader variant.
#include "yarro/backends/gfx_shader_budget.h"

#include <benchmark/benchmark.h>

#include <optional>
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

// "const" as many times as fill the bytes, with no name declared after any of them.
std::string ConstWords(size_t bytes) {
    std::string code;
    while (code.size() < bytes) {
        code += "const ";
    }
    return code + "float c = 1.0;\n";
}

// One macro defined again and again, each definition followed by two uses, as many as
// fill the bytes.
std::string RedefinedMacro(size_t bytes) {
    std::string code;
    while (code.size() < bytes) {
        code += "#define M 1.0\nfloat x = M * M;\n";
    }
    return code;
}

// One function-like macro with as many parameters as fill the bytes, its body naming
// each of them once, and one use of it in a loop.
std::string ManyParameters(size_t bytes) {
    std::string parameters;
    std::string body;
    for (size_t n = 0; parameters.size() + body.size() < bytes; n++) {
        const std::string name = "p" + std::to_string(n);
        parameters += (n == 0 ? "" : ", ") + name;
        body += " " + name;
    }
    return "#define F(" + parameters + ")" + body +
           "\nvoid main() { float y = 0.0; for (int i = 0; i < 4; i++) { y = F(1.0); } }\n";
}

// Measures source at each iteration; refused, when given, is whether it must be refused.
void Measure(benchmark::State& state, const std::string& source, std::optional<bool> refused) {
    for (auto _ : state) {
        const auto refusal = Yarro::ShaderSourceOverBudget(source);
        if (refused.has_value() && refusal.has_value() != *refused) {
            state.SkipWithError(*refused ? "the source was not refused" : "the source was refused");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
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

void BM_ConstWordsMeasured(benchmark::State& state) {
    Measure(state, ConstWords(static_cast<size_t>(state.range(0))), false);
}
BENCHMARK(BM_ConstWordsMeasured)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ManyParametersMeasured(benchmark::State& state) {
    // Past 2^17 parameters the body adds more tokens than the budget takes.
    Measure(state, ManyParameters(static_cast<size_t>(state.range(0))), std::nullopt);
}
BENCHMARK(BM_ManyParametersMeasured)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RedefinedMacroMeasured(benchmark::State& state) {
    Measure(state, RedefinedMacro(static_cast<size_t>(state.range(0))), false);
}
BENCHMARK(BM_RedefinedMacroMeasured)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
