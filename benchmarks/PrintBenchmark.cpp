// Text printing: the print buffer's flush of 100 glyphs (ten requests of ten) into a
// display list, over a small and a large font read from an archive by the port's
// sprite reader; the time of one flush is the time per 100 glyphs.
#include "core2/font/print.h"
#include "port/Engine.h"
#include "support/FontArchive.h"
#include "support/TempDir.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <vector>

namespace {

constexpr int32_t kRequests = 10;
constexpr const char* kSmallLine = "!\"#$%&'()*";
constexpr const char* kLargeLine = "0123456789";
// More reserved threads than any machine has: the loading pool gets one worker.
constexpr uint32_t kOneWorker = 100000;

// A context whose resource manager serves the fonts, for the whole run.
class Fixture {
  public:
    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }

  private:
    Fixture() {
        // The logger's statics outlive this object, whose destructor still logs.
        spdlog::default_logger();
        const auto archive = mDirectory.Path() / "fonts.v2k";
        qztest::WriteFontArchive(archive, { { 1771, qztest::CountingFont(20, 8, 12) },
                                            { 1773, qztest::CountingFont(10, 16, 16) } });
        auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitResourceManager({ archive.string() }, {}, kOneWorker, true);
        GameEngine::RegisterResourceFactories(context->GetResourceManager()->GetResourceLoader());
        font_init();
    }

    ~Fixture() {
        font_free_all();
        Corran::Context::DestroyInstance();
    }

    qztest::TempDir mDirectory;
};

// One flush of ten requests of ten glyphs, in the small font (largeFont 0) or the
// large one at scale 2.
void BM_PrintHundredGlyphs(benchmark::State& state) {
    Fixture::Get();
    const bool large = state.range(0) != 0;
    std::vector<Gfx> list(8192);
    for (auto _ : state) {
        for (int32_t i = 0; i < kRequests; i++) {
            if (large) {
                font_print_add_scaled(20, 10 + 20 * i, 2.0f, kLargeLine);
            } else {
                font_print_add(20, 10 + 20 * i, kSmallLine);
            }
        }
        Gfx* cursor = list.data();
        font_print_draw(&cursor, nullptr, nullptr);
        benchmark::DoNotOptimize(cursor);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PrintHundredGlyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
