// The GUI's textures. The first input byte picks the source: an image file (PNG and
// the other formats of the image decoder) decoded by the GUI texture factory, or a
// console texture entry and its palette entry (the next two bytes give the texture
// entry's length, the palette takes the rest) read by the texture factories and turned
// into RGBA and tinted as the GUI does before it uploads them.
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "corran/resource/File.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/factory/GuiTextureFactory.h"
#include "yarro/gui/GuiTextureConversion.h"
#include "yarro/resource/factory/TextureFactory.h"
#include "yarro/resource/type/Texture.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kTextureType = 0x4F544558;
constexpr uint8_t kConsoleTexture = 1;

Corran::ResourceLoader& Loader() {
    static Corran::ResourceLoader* loader = [] {
        using Corran::ResourceFormat;
        auto* made = new Corran::ResourceLoader();
        made->RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryGuiTextureV0>(),
                                      ResourceFormat::Binary, "GuiTexture", Corran::kGuiTextureType, 0);
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryTextureV0>(),
                                      ResourceFormat::Binary, "Texture", kTextureType, 0);
        made->RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryTextureV1>(),
                                      ResourceFormat::Binary, "Texture", kTextureType, 1);
        return made;
    }();
    return *loader;
}

std::shared_ptr<Corran::File> FileOf(std::vector<char> bytes) {
    auto file = std::make_shared<Corran::File>();
    file->Buffer = std::make_shared<std::vector<char>>(std::move(bytes));
    file->IsLoaded = true;
    return file;
}

// As the GUI loads a picture file: its init data given, no header read.
void DecodeImageFile(std::vector<char> bytes) {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = "gui/picture.png";
    initData->Type = Corran::kGuiTextureType;
    initData->ResourceVersion = 0;
    initData->Id = 0;
    Loader().LoadResource(initData->Path, FileOf(std::move(bytes)), initData);
}

std::shared_ptr<Yarro::Texture> ReadTexture(const std::string& path, std::vector<char> bytes) {
    return std::dynamic_pointer_cast<Yarro::Texture>(Loader().LoadResource(path, FileOf(std::move(bytes))));
}

void ConvertConsoleTexture(uint8_t mode, std::vector<char> textureBytes, std::vector<char> paletteBytes) {
    const auto texture = ReadTexture("gui/texture", std::move(textureBytes));
    if (texture == nullptr) {
        return;
    }
    Yarro::GuiTextureSource source { texture->Type,  texture->Width,    texture->Height,
                                     texture->Flags, texture->ImageData, texture->ImageDataSize };
    const auto palette = ReadTexture("gui/palette", std::move(paletteBytes));
    if (palette != nullptr) {
        source.palette = palette->ImageData;
        source.paletteSize = palette->ImageDataSize;
    }
    std::vector<uint8_t> rgba;
    if (Yarro::ConvertGuiTexture(source, &rgba) == Yarro::GuiTextureConversion::Converted) {
        const float shade = static_cast<float>(mode >> 1) / 127.0f;
        Yarro::TintGuiTexture(&rgba, { shade, 1.0f, shade, 1.0f - shade });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    if ((mode & kConsoleTexture) == 0) {
        const std::vector<uint8_t> rest = in.Rest();
        DecodeImageFile(std::vector<char>(rest.begin(), rest.end()));
        return 0;
    }
    std::vector<char> textureBytes(std::min<size_t>(in.Take<uint16_t>(), in.Left()));
    in.Fill(textureBytes.data(), textureBytes.size());
    const std::vector<uint8_t> rest = in.Rest();
    ConvertConsoleTexture(mode, std::move(textureBytes), std::vector<char>(rest.begin(), rest.end()));
    return 0;
}
