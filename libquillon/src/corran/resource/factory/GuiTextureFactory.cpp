/*
 * Decodes an image file held in memory to four-channel pixels with stb_image for use as a GUI
 * texture. The checks run from cheapest to costliest: byte count, then the dimensions in the
 * header, then the full decode. A failure at one of these is logged and gives nullptr.
 */
#include "corran/resource/factory/GuiTextureFactory.h"

#include "corran/resource/File.h"
#include "corran/resource/type/GuiTexture.h"

#include <spdlog/spdlog.h>
#include <stb_image.h>

#include <climits>

namespace Corran {

namespace {

// Checked from the file's header before anything is decoded, so that an image that
// claims a huge size cannot take the memory for it.
const char* SizeProblem(const stbi_uc* bytes, int size) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes, size, &width, &height, &channels) == 0) {
        return nullptr; // the decoder says why below
    }
    // The product is taken in 64 bits, since two int edges can overflow one: 65536 x 65536 is
    // 2^32.
    if (width > kGuiTextureMaxEdge || height > kGuiTextureMaxEdge ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kGuiTextureMaxPixels) {
        return "image too large";
    }
    return nullptr;
}

} // namespace

std::shared_ptr<IResource> ResourceFactoryBinaryGuiTextureV0::ReadResource(std::shared_ptr<File> file,
                                                                           std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto texture = std::make_shared<GuiTexture>(initData);
    // This is the encoded file's size, not that of the decoded pixels.
    texture->DataSize = file->Buffer->size();
    // stb_image takes the length as an int, so the cast below needs this bound.
    if (file->Buffer->size() > static_cast<size_t>(INT_MAX)) {
        SPDLOG_ERROR("Error loading imgui texture {}", "file too large");
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file->Buffer->data());
    const int size = static_cast<int>(file->Buffer->size());
    if (const char* problem = SizeProblem(bytes, size); problem != nullptr) {
        SPDLOG_ERROR("Error loading imgui texture {}", problem);
        return nullptr;
    }
    int channels = 0;
    // The 4 forces four bytes per pixel whatever the file holds; channels receives the file's own
    // count and is not used.
    texture->Data = stbi_load_from_memory(bytes, size, &texture->Metadata.width, &texture->Metadata.height,
                                          &channels, 4);
    if (texture->Data == nullptr) {
        SPDLOG_ERROR("Error loading imgui texture {}", stbi_failure_reason());
        return nullptr;
    }
    return texture;
}

} // namespace Corran
