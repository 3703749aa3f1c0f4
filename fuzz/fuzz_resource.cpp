// Resource headers and the graphics resources: any bytes as an archive entry, read by
// the loader with the display-list (binary and XML), vertex, matrix and texture
// factories registered. An entry starting with '<' is read as XML.
#include "FuzzSupport.h"

#include "corran/resource/File.h"
#include "corran/resource/ResourceLoader.h"
#include "yarro/resource/factory/DisplayListFactory.h"
#include "yarro/resource/factory/MatrixFactory.h"
#include "yarro/resource/factory/TextureFactory.h"
#include "yarro/resource/factory/VertexFactory.h"

namespace {

// Wraps the input in an in-memory file already marked as loaded and passes it to a resource
// loader, with no archive involved. The loader is built with its factories on the first call and
// then shared by all later inputs, so registration happens once per process. It is never deleted.
// Each input gets its own file object and its own copy of the bytes.
Corran::ResourceLoader& Loader() {
    static Corran::ResourceLoader* loader = [] {
        using Corran::ResourceFormat;
        auto* made = new Corran::ResourceLoader();
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryTextureV0>(),
                                      ResourceFormat::Binary, "Texture", 0x4F544558, 0);
        // Differs from the registration above only in its class and in the last argument, 1
        // instead of 0; the name and number are the same.
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryTextureV1>(),
                                      ResourceFormat::Binary, "Texture", 0x4F544558, 1);
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryVertexV0>(),
                                      ResourceFormat::Binary, "Vertex", 0x4F565458, 0);
        // Shares name, number and last argument with the binary vertex factory, so the format
        // alone tells the two apart.
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryXMLVertexV0>(), ResourceFormat::XML,
                                      "Vertex", 0x4F565458, 0);
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryDisplayListV0>(),
                                      ResourceFormat::Binary, "DisplayList", 0x4F444C54, 0);
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryXMLDisplayListV0>(),
                                      ResourceFormat::XML, "DisplayList", 0x4F444C54, 0);
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryMatrixV0>(),
                                      ResourceFormat::Binary, "Matrix", 0x4F4D5458, 0);
        return made;
    }();
    return *loader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    auto file = std::make_shared<Corran::File>();
    // An empty input still gives a valid, empty vector rather than a null buffer.
    file->Buffer = std::make_shared<std::vector<char>>(data, data + size);
    file->IsLoaded = true;
    // The resource is dropped, and an exception thrown here would not be caught.
    Loader().LoadResource("fuzz/entry", file);
    return 0;
}
