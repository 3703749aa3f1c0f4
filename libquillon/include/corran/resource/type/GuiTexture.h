#pragma once
// An image file (PNG and the other formats the image decoder reads) decoded for the
// GUI (type "GuiTexture", code "GTEX"), and the record under which the GUI files a
// texture it uploaded.
#include "corran/resource/Resource.h"

#include <cstddef>
#include <cstdint>

namespace Corran {

struct GuiTextureMetadata {
    // The rendering API's texture id.
    uint32_t rendererTextureId = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class GuiTexture : public Resource<void> {
  public:
    using Resource::Resource;
    // Frees the decoded pixels.
    ~GuiTexture() override;

    // The first pixel.
    void* GetPointer() override;
    // DataSize.
    uint64_t GetPointerSize() override;

    // RGBA pixels, 8 bits per channel, rows from the top.
    uint8_t* Data = nullptr;
    // The size of the encoded file the pixels were decoded from.
    size_t DataSize = 0;
    // Width and height from the decoder; the texture id once uploaded.
    GuiTextureMetadata Metadata;
};

} // namespace Corran
