// Display lists from an archive run through the interpreter: any bytes as a display-list
// entry of a folder archive (XML when they start with '<', else the binary form after
// its resource header), called by path hash from a list of the game's and drawn by a
// rendering back-end with no device.
#include "FuzzSupport.h"

#include "bytestream/PathHash.h"
#include "corran/Context.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "support/NullRenderingApi.h"
#include "support/NullWindowBackend.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"
#include "yarro/resource/factory/DisplayListFactory.h"
#include "yarro/resource/factory/MatrixFactory.h"
#include "yarro/resource/factory/TextureFactory.h"
#include "yarro/resource/factory/VertexFactory.h"

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kDisplayListType = 0x4F444C54;
constexpr char kEntry[] = "fuzz/list";

void RegisterFactories(Corran::ResourceLoader& loader) {
    using Corran::ResourceFormat;
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryTextureV0>(), ResourceFormat::Binary,
                                   "Texture", 0x4F544558, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryVertexV0>(), ResourceFormat::Binary,
                                   "Vertex", 0x4F565458, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryDisplayListV0>(),
                                   ResourceFormat::Binary, "DisplayList", kDisplayListType, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryXMLDisplayListV0>(), ResourceFormat::XML,
                                   "DisplayList", kDisplayListType, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryMatrixV0>(), ResourceFormat::Binary,
                                   "Matrix", 0x4F4D5458, 0);
}

struct Harness {
    Harness() {
        qzfuzz::ScratchDir();
        // The folder archive lists its files when it opens: the entry is there from the start.
        qzfuzz::WriteBytes(std::filesystem::path("assets") / kEntry, nullptr, 0);
        context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitConfiguration();
        context->InitConsoleVariables();
        context->InitResourceManager({ "assets" }, {}, 100000, true);
        RegisterFactories(*context->GetResourceManager()->GetResourceLoader());
        Yarro::Interpreter::SetInstance(interpreter);
        interpreter->Init(&window, &api, "Fuzz", false, 640, 480, 0, 0);
        interpreter->GameViewport = { 0, 0, 640, 480 };
        // The game's list: call the archive's list by its path hash, then end.
        const uint64_t hash = crc64_path_hash(kEntry);
        root[0] = { 0x31000000u, 0 };
        root[1] = { hash >> 32, hash & 0xFFFFFFFFu };
        root[2] = { 0xDF000000u, 0 };
        // The context logs as it goes, so it must go before the loggers do at exit.
        std::atexit([] {
            Yarro::Interpreter::SetInstance({});
            Corran::Context::DestroyInstance();
        });
    }

    Corran::Context* context = nullptr;
    qztest::NullWindowBackend window;
    qztest::NullRenderingApi api;
    std::shared_ptr<Yarro::Interpreter> interpreter = std::make_shared<Yarro::Interpreter>();
    Gfx root[3] {};
};

// The 64-byte resource header of a display list, little-endian.
std::string BinaryHeader() {
    std::string header(64, '\0');
    for (int i = 0; i < 4; i++) {
        header[4 + i] = static_cast<char>((kDisplayListType >> (8 * i)) & 0xFF);
    }
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: what it owns goes in the exit handler above.
    static Harness& harness = *new Harness();
    const bool xml = size > 0 && data[0] == '<';
    const std::string bytes = (xml ? std::string() : BinaryHeader()) + qzfuzz::Text(data, size);
    qzfuzz::WriteBytes(std::filesystem::path("assets") / kEntry, reinterpret_cast<const uint8_t*>(bytes.data()),
                       bytes.size());
    auto manager = harness.context->GetResourceManager();
    manager->UnloadResource(kEntry);
    Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX2);
    harness.interpreter->StartFrame();
    harness.interpreter->Run(harness.root, nullptr);
    harness.interpreter->EndFrame();
    return 0;
}
