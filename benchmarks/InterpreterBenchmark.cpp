// The display-list interpreter: commands per second through dispatch (a long list of
// state commands from every table, run as one frame) and vertices per second through
// the vertex transform, unlit and with two lights and fog, and triangles per second from
// display list to draw call. The back-ends draw nothing and allocate nothing, so the
// figures are the interpreter's own; the triangle benchmark also counts what a frame
// allocates ("allocs_per_frame").
#include "support/AllocationCounter.h"
#include "support/DisplayListBuilder.h"
#include "support/NullRenderingApi.h"
#include "support/NullWindowBackend.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using qztest::DisplayList;
namespace op = qztest::op;

// One shader program serves every combiner; draws only count their triangles.
class CountingRenderingApi : public qztest::NullRenderingApi {
  public:
    // Keeps the interpreter's upload buffer small.
    int GetMaxTextureSize() override { return 256; }
    Yarro::ShaderProgram* CreateAndLoadNewShader(uint64_t, uint64_t) override { return &mProgram; }
    Yarro::ShaderProgram* LookupShader(uint64_t, uint64_t) override { return &mProgram; }
    void ShaderGetInfo(Yarro::ShaderProgram*, uint8_t* numInputs, bool usedTextures[2]) override {
        *numInputs = 1;
        usedTextures[0] = usedTextures[1] = false;
    }
    void DrawTriangles(float[], size_t, size_t numTris) override { triangles += numTris; }

    size_t triangles = 0;

  private:
    Yarro::ShaderProgram mProgram;
};

struct Bench {
    Bench() : interpreter(std::make_shared<Yarro::Interpreter>()) {
        Yarro::Interpreter::SetInstance(interpreter);
        interpreter->Init(&window, &api, "Bench", false, 640, 480, 0, 0);
        interpreter->GameViewport = { 0, 0, 640, 480 };
    }
    ~Bench() { Yarro::Interpreter::SetInstance({}); }

    qztest::NullWindowBackend window;
    CountingRenderingApi api;
    std::shared_ptr<Yarro::Interpreter> interpreter;
};

// A perspective projection and a model-view 50 units back from the origin.
void LoadCamera(Yarro::Interpreter& interpreter) {
    Mtx projection {};
    projection.m[0] = projection.m[5] = 1.2f;
    projection.m[10] = -1.0f;
    projection.m[11] = -1.0f;
    projection.m[14] = -2.0f;
    Mtx modelview = qztest::IdentityMatrix();
    modelview.m[14] = -50.0f;
    interpreter.GfxSpMatrix(0x04 | 0x02, &projection);
    interpreter.GfxSpMatrix(0x02, &modelview);
}

void BM_Dispatch(benchmark::State& state) {
    Bench bench;
    const int64_t groups = state.range(0);
    uint16_t zimage = 0;
    DisplayList sub;
    sub.Op(op::kY3dex2Texture, 0, 0x80008000).End(4);
    DisplayList list;
    for (int64_t i = 0; i < groups; i++) {
        list.Op(op::kSetZImg, 0, qztest::Pointer(&zimage))
            .Op(0xE7)
            .Op(op::kY3dex2GeometryMode, 0xFFFFFF, 0x20000)
            .Op(op::kY3dex2MoveWord, 8 << 16, 0x01000010)
            .Op(op::kExtraGeometryMode, 0xFFFFFF, 0)
            .Op(op::kY3dex2Noop)
            .Call(4, sub);
    }
    list.End(4);
    // Seven commands per group, two more inside the called list, and the final end.
    const int64_t commands = groups * 9 + 1;
    for (auto _ : state) {
        bench.interpreter->Run(list.Data(), nullptr);
    }
    state.SetItemsProcessed(state.iterations() * commands);
}
BENCHMARK(BM_Dispatch)->Arg(512);

void BM_VertexTransform(benchmark::State& state) {
    Bench bench;
    Yarro::Interpreter& interpreter = *bench.interpreter;
    interpreter.ResetFrameState();
    LoadCamera(interpreter);

    const bool lit = state.range(0) != 0;
    if (lit) {
        interpreter.Qsp.GeometryMode = Yarro::kGeometryLighting | Yarro::kGeometryFog;
        interpreter.Qsp.LightCount = 3;
        interpreter.Qsp.Lights[0].Colour[0] = 200;
        interpreter.Qsp.Lights[0].Dir[2] = 127;
        interpreter.Qsp.Lights[1].Colour[1] = 150;
        interpreter.Qsp.Lights[1].Dir[1] = 127;
        interpreter.Qsp.Lights[2].Colour[2] = 40;
        interpreter.Qsp.FogMul = 512;
        interpreter.Qsp.FogOffset = -256;
    }
    std::vector<Vtx> vertices(Yarro::kLoadableVertexCount);
    for (size_t i = 0; i < vertices.size(); i++) {
        vertices[i].pos[0] = static_cast<float>(i % 8) * 3.0f;
        vertices[i].pos[1] = static_cast<float>(i / 8) * 3.0f;
        vertices[i].pos[2] = static_cast<float>(i);
        vertices[i].colour[0] = 20;
        vertices[i].colour[1] = 40;
        vertices[i].colour[2] = 100;
    }
    for (auto _ : state) {
        interpreter.GfxSpVertex(vertices.size(), 0, vertices.data());
        benchmark::DoNotOptimize(interpreter.Qsp.Vertices);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices.size()));
}
BENCHMARK(BM_VertexTransform)->ArgName("lit")->Arg(0)->Arg(1);

// A frame of groups of one vertex load and 64 G_TRI2 (128 triangles) under one
// shade-only state.
void BM_Triangles(benchmark::State& state) {
    Bench bench;
    Yarro::Interpreter& interpreter = *bench.interpreter;
    LoadCamera(interpreter);

    constexpr int kVertices = 32;
    std::vector<Vtx> vertices(kVertices);
    for (size_t i = 0; i < vertices.size(); i++) {
        vertices[i].pos[0] = static_cast<float>(i % 8) * 3.0f;
        vertices[i].pos[1] = static_cast<float>(i / 8) * 3.0f;
        vertices[i].colour[0] = 20;
        vertices[i].colour[1] = 40;
        vertices[i].colour[2] = 100;
        vertices[i].colour[3] = 255;
    }
    auto tri = [](uint64_t a, uint64_t b, uint64_t c) { return a << 17 | b << 9 | c << 1; };

    const int64_t groups = state.range(0);
    DisplayList list;
    // (0 - 0) * 0 + SHADE in colour and alpha.
    list.Raw(uint64_t { 0xFC } << 24 | 0xF << 20 | 0x1F << 15 | 7 << 12 | 7 << 9, 0xF0000000 | 4 << 15 | 7 << 12 | 4 << 9);
    for (int64_t g = 0; g < groups; g++) {
        list.Op(0x01, kVertices << 12 | kVertices << 1, qztest::Pointer(vertices.data()));
        for (uint64_t i = 0; i < 64; i++) {
            const uint64_t a = i % 24;
            list.Op(0x06, static_cast<uint32_t>(tri(a, a + 1, a + 8)), tri(a + 1, a + 9, a + 8));
        }
    }
    list.End(4);
    const int64_t triangles = groups * 128;
    bench.interpreter->Run(list.Data(), nullptr);
    if (bench.api.triangles != static_cast<size_t>(triangles)) {
        state.SkipWithError("not every triangle reached a draw call");
        return;
    }
    size_t allocations = 0;
    for (auto _ : state) {
        StartCountingAllocations();
        bench.interpreter->Run(list.Data(), nullptr);
        allocations += StopCountingAllocations();
    }
    benchmark::DoNotOptimize(bench.api.triangles);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["triangles/s"] =
        benchmark::Counter(frames * static_cast<double>(triangles), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
}
BENCHMARK(BM_Triangles)->Arg(64);

} // namespace

BENCHMARK_MAIN();
