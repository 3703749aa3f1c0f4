// Model entries from archives and mods, drawn as the game draws them: the input holds
// a geometry layout (its u16 length first), a vertex count (u8) and a "QZMO" payload.
// The port's model reader builds the model image beside a "_GEO" resource of that
// layout and a "_VTX" resource of that many vertices; the image passes the game's
// model check or is dropped, as every model the game takes is; model_draw writes it
// into the frame's display-list buffer, whose recorded commands the interpreter then
// runs on a back-end with no device.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "Engine.h"
#include "core1/gfxbuf.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "ResourceHelpersState.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/type/Blob.h"
#include "support/NullRenderingApi.h"
#include "support/NullWindowBackend.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char kModel[] = "models/fuzz";
// The asset id the model is cached under.
constexpr uint32_t kModelAssetId = 900;
constexpr uint32_t kModelType = 0x515A4D4F;
constexpr uint32_t kBlobType = 0x4F424C42;
constexpr uint32_t kVertexType = 0x4F565458;
constexpr size_t kConsoleVertexSize = 16;

// The 64-byte resource header of an entry, little-endian.
std::string Header(uint32_t type) {
    std::string header(64, '\0');
    for (int i = 0; i < 4; i++) {
        header[4 + i] = static_cast<char>((type >> (8 * i)) & 0xFF);
    }
    return header;
}

std::string U32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; i++) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
    qzfuzz::WriteBytes(std::filesystem::path("assets") / path, reinterpret_cast<const uint8_t*>(bytes.data()),
                       bytes.size());
}

struct Harness {
    Harness() {
        qzfuzz::ScratchDir();
        // The folder archive lists its files when it opens: the entries are there from the start.
        for (const std::string suffix : { "", "_GEO", "_VTX" }) {
            Write(kModel + suffix, "");
        }
        context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitConfiguration();
        context->InitConsoleVariables();
        context->InitResourceManager({ "assets" }, {}, 100000, true);
        GameEngine::RegisterResourceFactories(context->GetResourceManager()->GetResourceLoader());
        Yarro::Interpreter::SetInstance(interpreter);
        interpreter->Init(&window, &api, "Fuzz", false, 640, 480, 0, 0);
        interpreter->GameViewport = { 0, 0, 640, 480 };
        viewport_init();
        model_render_init();
        gfxbuf_init();
        std::atexit([] {
            model_render_free();
            Yarro::Interpreter::SetInstance({});
            Corran::Context::DestroyInstance();
        });
    }

    Corran::Context* context = nullptr;
    qztest::NullWindowBackend window;
    qztest::NullRenderingApi api;
    std::shared_ptr<Yarro::Interpreter> interpreter = std::make_shared<Yarro::Interpreter>();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: what it owns goes in the exit handler above.
    static Harness& harness = *new Harness();
    qzfuzz::FuzzInput in(data, size);
    std::string layout(in.Take<uint16_t>() % 4096, '\0');
    in.Fill(layout.data(), layout.size());
    const uint8_t vertices = in.Take<uint8_t>();
    std::string vertexPayload = U32(vertices);
    vertexPayload.resize(4 + kConsoleVertexSize * vertices, '\0');
    const std::vector<uint8_t> payload = in.Rest();
    Write(std::string(kModel) + "_GEO", Header(kBlobType) + U32(static_cast<uint32_t>(layout.size())) + layout);
    Write(std::string(kModel) + "_VTX", Header(kVertexType) + vertexPayload);
    Write(kModel, Header(kModelType) + std::string(payload.begin(), payload.end()));
    auto manager = harness.context->GetResourceManager();
    for (const std::string suffix : { "", "_GEO", "_VTX" }) {
        manager->UnloadResource(kModel + suffix);
    }
    std::shared_ptr<Corran::Blob> model;
    try {
        model = std::dynamic_pointer_cast<Corran::Blob>(manager->LoadResourceProcess(kModel));
    } catch (const std::exception&) {
        return 0;
    }
    if (model == nullptr) {
        return 0;
    }
    // The game fetches its models through the asset cache, where the model check
    // admits or refuses them.
    {
        AssetState& state = ResourceHelpers_State();
        std::lock_guard lock(state.mutex);
        state.cache[kModelAssetId] = model;
    }
    void* admitted = asset_fetch_model(static_cast<int32_t>(kModelAssetId));
    if (admitted == nullptr) {
        return 0;
    }
    // The frame's buffers record the draw's commands, then the end of the list.
    Gfx* gfx = nullptr;
    Mtx* mtx = nullptr;
    Vtx* vtx = nullptr;
    gfxbuf_swap(&gfx, &mtx, &vtx);
    Gfx* const start = gfx;
    const Vec3f at = { 0.0f, 0.0f, -200.0f };
    model_draw_frustum_test_set(false);
    model_draw(&gfx, &mtx, &at, nullptr, 1.0f, nullptr, admitted);
    *gfx = { 0xB8000000u, 0 };
    Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX);
    harness.interpreter->StartFrame();
    harness.interpreter->Run(start, nullptr);
    harness.interpreter->EndFrame();
    return 0;
}
