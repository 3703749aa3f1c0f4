// A shader template at the processor's limits, as a mod may ship one: about 1 MiB of
// text whose directives take nearly the whole step budget. The first variant parses
// and renders it, every later variant renders the shared tree in its own context, and
// a template past the budget is refused. Each figure is the time a frame spends on one
// new shader variant; all must stay well under 100 ms.
#include "tamsel/Engine.h"
#include "yarro/backends/gfx_shader_template.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string& TemplateText() {
    static std::string text;
    return text;
}

std::optional<std::string> ReadTemplate(const std::string&) {
    return TemplateText();
}

// Lines of code directives up to bytes of body.
std::string TemplateOf(size_t bytes, const std::string& line) {
    std::string text = "@tamsel(type=fragment)\n";
    while (text.size() + line.size() < bytes) {
        text += line;
    }
    return text;
}

// About 22 steps to parse and render each (of the 1048576 a template may take): 45000
// lines fill 95% of the budget in just under 1 MiB.
const std::string kLine = "vec4 v = @{i * 2 + 1};\n";
constexpr size_t kLimitBytes = 45000 * 23;

tamsel::Context VariantContext(int32_t variant) {
    return tamsel::MakeContext({ { "i", variant } });
}

void BM_TemplateAtTheLimitFirstVariant(benchmark::State& state) {
    TemplateText() = TemplateOf(kLimitBytes, kLine);
    for (auto _ : state) {
        tamsel::ClearSharedTrees();
        const auto source = Yarro::ProcessShaderTemplate(VariantContext(1), Yarro::kFragmentShaderTemplate,
                                                         std::nullopt, ReadTemplate, nullptr);
        if (!source) {
            state.SkipWithError("the template did not process");
            break;
        }
        benchmark::DoNotOptimize(source->size());
    }
}
BENCHMARK(BM_TemplateAtTheLimitFirstVariant)->Unit(benchmark::kMillisecond);

void BM_TemplateAtTheLimitLaterVariant(benchmark::State& state) {
    TemplateText() = TemplateOf(kLimitBytes, kLine);
    tamsel::ClearSharedTrees();
    int32_t variant = 0;
    for (auto _ : state) {
        const auto source = Yarro::ProcessShaderTemplate(VariantContext(++variant), Yarro::kFragmentShaderTemplate,
                                                         std::nullopt, ReadTemplate, nullptr);
        if (!source) {
            state.SkipWithError("the template did not process");
            break;
        }
        benchmark::DoNotOptimize(source->size());
    }
}
BENCHMARK(BM_TemplateAtTheLimitLaterVariant)->Unit(benchmark::kMillisecond);

// Small directives over the whole size: refused by the step budget while it is parsed.
void BM_TemplateOverTheBudgetRefused(benchmark::State& state) {
    TemplateText() = TemplateOf(tamsel::kMaxTemplateBytes * 2, "@{1}");
    for (auto _ : state) {
        const auto source = Yarro::ProcessShaderTemplate(VariantContext(1), Yarro::kFragmentShaderTemplate,
                                                         std::nullopt, ReadTemplate, nullptr);
        if (source) {
            state.SkipWithError("the template was not refused");
            break;
        }
    }
}
BENCHMARK(BM_TemplateOverTheBudgetRefused)->Unit(benchmark::kMillisecond);

} // namespace
