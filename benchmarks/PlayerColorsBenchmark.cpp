// Player colours at draw time. A steady player draw, as the draw listener makes it: the
// local colours read from their variables, then, the colours not having changed, one
// hash of the 24-byte colour block and one cache look-up (goal: well under 1 us). A model rebuild: the colours change
// on every draw, so each draw copies and recolours the model's texture block (64 KiB of texture data) and its 2000
// vertices (goal: under 1 ms).
#include "port_cosmetics/PlayerModelBytes.h"

#include "core2/model/modelrender.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Cosmetics/PlayerColors.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A context for the console variables the draw reads, in a folder of its own.
void EnsureContext() {
    static const bool made = [] {
        const auto folder = std::filesystem::temp_directory_path() / "qz-bench-player-colors";
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitConfiguration();
        context->InitConsoleVariables();
        return true;
    }();
    (void)made;
}

PlayerColorBlock FurBlock(uint8_t blue) {
    PlayerColorBlock block {};
    block.parts[0][0] = 1;
    block.parts[0][3] = blue;
    block.parts[4][0] = 1;
    block.parts[4][1] = 200;
    return block;
}

void BM_SteadyPlayerDraw(benchmark::State& state) {
    EnsureContext();
    std::vector<uint8_t> model = qztest::PlayerModelBytes(64 * 1024, 2000);
    CVarSetInteger("gCosmetics.Tolvar.Fur.Enabled", 1);
    for (auto _ : state) {
        PlayerColorBlock block;
        PlayerColors_GetLocalColors(&block);
        PlayerColors_RecolorTexture(0, qztest::playermodel::kPlayerModel, model.data(), &block);
    }
    CosmeticsEditor_ResetTextureCache();
}
BENCHMARK(BM_SteadyPlayerDraw)->Unit(benchmark::kNanosecond);

void BM_PlayerModelRebuild(benchmark::State& state) {
    EnsureContext();
    std::vector<uint8_t> model = qztest::PlayerModelBytes(64 * 1024, 2000);
    const PlayerColorBlock blocks[2] = { FurBlock(255), FurBlock(128) };
    size_t turn = 0;
    for (auto _ : state) {
        PlayerColors_RecolorTexture(0, qztest::playermodel::kPlayerModel, model.data(), &blocks[turn++ % 2]);
    }
    CosmeticsEditor_ResetTextureCache();
}
BENCHMARK(BM_PlayerModelRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
