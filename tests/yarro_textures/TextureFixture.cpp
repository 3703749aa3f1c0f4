/*
 * Builds texture resources and drives the interpreter for the texture tests. The constructor
 * installs the interpreter as the process-wide instance and the destructor removes it, both
 * resetting the dialect. Open must come before Run, which ends a list, starts a frame and executes
 * it.
 */
#include "TextureFixture.h"

#include "corran/resource/ResourceInitData.h"
#include "yarro/resource/type/Texture.h"

#include <cstring>

namespace qztest {

std::shared_ptr<Yarro::Texture> MakeTexture(const std::string& path, std::vector<uint8_t> image, uint16_t width,
                                            uint16_t height, uint32_t flags, uint32_t type, float lineScale,
                                            float rowScale) {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = path;
    auto texture = std::make_shared<Yarro::Texture>(initData);
    texture->Width = width;
    texture->Height = height;
    texture->Flags = flags;
    texture->Type = type;
    texture->LineScale = lineScale;
    texture->RowScale = rowScale;
    texture->ImageDataSize = static_cast<uint32_t>(image.size());
    // The image parameter dies on return, so the texture gets its own heap array.
    texture->ImageData = new uint8_t[image.size()];
    std::memcpy(texture->ImageData, image.data(), image.size());
    return texture;
}

TextureTest::TextureTest() : interpreter(std::make_shared<Yarro::Interpreter>()) {
    Yarro::Interpreter::SetInstance(interpreter);
    Yarro::gfx_set_ucode(Yarro::kInitialUcode);
}

TextureTest::~TextureTest() {
    // The interpreter itself lives on in its member until after this body, and goes before gfx,
    // which is declared ahead of it.
    Yarro::Interpreter::SetInstance({});
    Yarro::gfx_set_ucode(Yarro::kInitialUcode);
}

void TextureTest::Open() {
    interpreter->Init(&gfx.window, &gfx.api, "Test", false, 640, 480, 0, 0);
    interpreter->GameViewport = { 0, 0, 640, 480 };
}

void TextureTest::Run(DisplayList& list) {
    list.End(Yarro::UCODE_Y3DEX2);
    Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX2);
    interpreter->StartFrame();
    interpreter->Run(list.Data(), nullptr);
}

std::vector<RecordedUpload> TextureTest::TakeUploads() {
    std::vector<RecordedUpload> uploads = std::move(gfx.api.uploads);
    // A moved-from vector has unspecified content; clearing it makes the next call start from
    // nothing.
    gfx.api.uploads.clear();
    return uploads;
}

std::vector<int> TextureTest::Probes() const {
    return gfx.log.ProbeIds();
}

} // namespace qztest
