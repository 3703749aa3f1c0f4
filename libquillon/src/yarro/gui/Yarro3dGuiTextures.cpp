// The GUI texture registry of the bound GUI: console textures and image files
// uploaded through the game's renderer and filed by name.
#include "yarro/gui/Yarro3dGui.h"

#include "corran/Context.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/factory/GuiTextureFactory.h"
#include "corran/utils/LogText.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/gui/GuiTextureConversion.h"
#include "yarro/interpreter.h"
#include "yarro/resource/type/Texture.h"

#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

constexpr const char* kUnsupportedType = "ImGui::ResourceLoad: Attempting to load unsupported image type";

// Gives null both without a context and when the context has no resource manager, so callers test
// the result before they call LoadResource.
std::shared_ptr<Corran::ResourceManager> Resources() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetResourceManager() : nullptr;
}

// The palette's bytes, or null (logged) when path names no texture with an image.
std::shared_ptr<Texture> LoadPalette(const std::string& name, const std::string& palettePath) {
    // Caught before any load is tried, so the log names the texture that lacks a palette instead
    // of printing an empty path.
    if (palettePath.empty()) {
        SPDLOG_WARN("ImGui::ResourceLoad: Palette4bpp requires a palette path for asset: {}",
                    Corran::EscapeForLog(name));
        return nullptr;
    }
    const auto resources = Resources();
    // The cast turns a resource of another type into null, so the single test below covers a
    // missing manager, a failed load and a wrong type.
    auto palette =
        std::dynamic_pointer_cast<Texture>(resources != nullptr ? resources->LoadResource(palettePath) : nullptr);
    if (palette == nullptr || palette->ImageData == nullptr) {
        SPDLOG_WARN("ImGui::ResourceLoad: Failed to load palette asset from path: {}",
                    Corran::EscapeForLog(palettePath));
        return nullptr;
    }
    return palette;
}

} // namespace

// Creates a renderer texture, fills it and returns its id. Zero is the failure value: both loaders
// skip FileGuiTexture when they get it.
uint32_t Yarro3dGui::UploadGuiTexture(const uint8_t* rgba, int32_t width, int32_t height) {
    const auto interpreter = GameInterpreter();
    GfxRenderingAPI* api = interpreter != nullptr ? interpreter->GetCurrentRenderingAPI() : nullptr;
    if (api == nullptr) {
        SPDLOG_WARN("ImGui::ResourceLoad: no renderer to upload a texture to");
        return 0;
    }
    const uint32_t id = api->NewTexture();
    // Selection has to come first, because the sampler call names only unit 0 and the upload call
    // names no texture at all.
    api->SelectTexture(0, id);
    api->SetSamplerParameters(0, false, 0, 0);
    api->UploadTexture(rgba, width, height);
    return id;
}

// A name filed again lets go of the renderer texture it had.
void Yarro3dGui::FileGuiTexture(const std::string& name, const Corran::GuiTextureMetadata& metadata) {
    const auto previous = mTextures.find(name);
    if (previous != mTextures.end()) {
        const auto interpreter = GameInterpreter();
        // The old id is read from the entry here, before the assignment below overwrites it;
        // afterwards the map could no longer say which texture to delete.
        if (GfxRenderingAPI* api = interpreter != nullptr ? interpreter->GetCurrentRenderingAPI() : nullptr) {
            api->DeleteTexture(previous->second.rendererTextureId);
        }
    }
    mTextures[name] = metadata;
}

// Runs palette lookup, conversion, tint, upload and filing in that order. Each failure returns
// before FileGuiTexture, so a texture filed earlier under the same name stays in place.
void Yarro3dGui::LoadGuiTexture(const std::string& name, const Texture& texture, const std::string& palettePath,
                                const std::array<float, 4>& tint) {
    GuiTextureSource source { texture.Type,      texture.Width, texture.Height, texture.Flags,
                              texture.ImageData, texture.ImageDataSize };
    // Declared outside the block that fills it, so the palette resource is still held while
    // ConvertGuiTexture reads its bytes through source.
    std::shared_ptr<Texture> palette;
    // The raw flag wins over the type: a Palette4bpp texture flagged TEX_FLAG_LOAD_AS_RAW is
    // converted without a palette, and palettePath may then be empty.
    const bool needsPalette = (texture.Flags & TEX_FLAG_LOAD_AS_RAW) == 0 &&
                              static_cast<TextureType>(texture.Type) == TextureType::Palette4bpp;
    if (needsPalette) {
        palette = LoadPalette(name, palettePath);
        if (palette == nullptr) {
            return;
        }
        source.palette = palette->ImageData;
        source.paletteSize = palette->ImageDataSize;
    }
    std::vector<uint8_t> rgba;
    // Converted is the one result that goes on; the others log and return, so rgba is uploaded
    // only after a successful conversion.
    switch (ConvertGuiTexture(source, &rgba)) {
        case GuiTextureConversion::Converted:
            break;
        case GuiTextureConversion::UnsupportedType:
            SPDLOG_WARN(kUnsupportedType);
            return;
        case GuiTextureConversion::ShortImage:
            SPDLOG_WARN("ImGui::ResourceLoad: Texture {} holds {} bytes, too few for {} x {} texels of type {}",
                        Corran::EscapeForLog(name), texture.ImageDataSize, texture.Width, texture.Height, texture.Type);
            return;
        case GuiTextureConversion::ShortPalette:
            SPDLOG_WARN("ImGui::ResourceLoad: Palette {} holds fewer than 16 colours",
                        Corran::EscapeForLog(palettePath));
            return;
    }
    // The tint is worked into the converted pixels, not into the resource's own image. A different
    // tint therefore needs another load under the name.
    TintGuiTexture(&rgba, tint);
    const uint32_t id = UploadGuiTexture(rgba.data(), texture.Width, texture.Height);
    if (id != 0) {
        FileGuiTexture(name, { id, texture.Width, texture.Height });
    }
}

// A resource that cannot be loaded ends here without a message, while one of another type is
// logged. Nothing is returned; HasTexture can be asked afterwards, but it is also true for an
// earlier load of the same name.
void Yarro3dGui::LoadTextureFromResource(const std::string& name, const std::string& path,
                                         const std::string& palettePath, const std::array<float, 4>& tint) {
    const auto resources = Resources();
    const auto resource = resources != nullptr ? resources->LoadResource(path, true) : nullptr;
    if (resource == nullptr) {
        return;
    }
    const auto texture = std::dynamic_pointer_cast<Texture>(resource);
    if (texture == nullptr) {
        SPDLOG_WARN("ImGui::ResourceLoad: {} is not a texture", Corran::EscapeForLog(path));
        return;
    }
    LoadGuiTexture(name, *texture, palettePath, tint);
}

// Unlike LoadGuiTexture, this path neither converts nor tints: the loaded Data goes to the
// renderer as it is.
void Yarro3dGui::LoadTextureFromRawImage(const std::string& name, const std::string& path) {
    const auto resources = Resources();
    if (resources == nullptr) {
        return;
    }
    // The request states its resource type itself; a result that is no GuiTexture fails the cast
    // below and nothing is filed.
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = path;
    initData->Type = Corran::kGuiTextureType;
    initData->ResourceVersion = 0;
    initData->Id = 0;
    const auto texture = std::dynamic_pointer_cast<Corran::GuiTexture>(resources->LoadResource(path, false, initData));
    if (texture == nullptr) {
        return;
    }
    const uint32_t id = UploadGuiTexture(texture->Data, texture->Metadata.width, texture->Metadata.height);
    if (id != 0) {
        // The id must be set before filing, since GetTextureId later reads it from the filed
        // metadata.
        texture->Metadata.rendererTextureId = id;
        FileGuiTexture(name, texture->Metadata);
    }
}

bool Yarro3dGui::HasTexture(const std::string& name) {
    return mTextures.contains(name);
}

ImTextureID Yarro3dGui::GetTextureId(const std::string& name) {
    const auto found = mTextures.find(name);
    // The interpreter is looked up only for a known name, so a non-null api also proves that found
    // is valid for the dereference at the end.
    const auto interpreter = found != mTextures.end() ? GameInterpreter() : nullptr;
    GfxRenderingAPI* api = interpreter != nullptr ? interpreter->GetCurrentRenderingAPI() : nullptr;
    if (api == nullptr) {
        return nullptr;
    }
    return api->GetTextureIdFromHandle(static_cast<int>(found->second.rendererTextureId));
}

// Answers from the filed metadata and needs no renderer. An unknown name gives 0 x 0.
ImVec2 Yarro3dGui::GetTextureSize(const std::string& name) {
    const auto found = mTextures.find(name);
    if (found == mTextures.end()) {
        return ImVec2(0.0f, 0.0f);
    }
    return ImVec2(static_cast<float>(found->second.width), static_cast<float>(found->second.height));
}

} // namespace Yarro
