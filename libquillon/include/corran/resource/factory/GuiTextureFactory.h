#pragma once
// Decodes a whole image file into a GuiTexture; the file needs no resource header,
// so the GUI loads plain pictures by giving their init data itself. An image the
// decoder cannot read, or one too large to decode, is logged and gives no resource.
#include "corran/resource/ResourceFactoryBinary.h"

#include <cstdint>

namespace Corran {

// "GTEX".
inline constexpr uint32_t kGuiTextureType = 0x47544558;
// The most pixels a GUI image may have (4096 x 4096), and the longest edge.
inline constexpr uint64_t kGuiTextureMaxPixels = 4096ull * 4096ull;
inline constexpr int32_t kGuiTextureMaxEdge = 16384;

class ResourceFactoryBinaryGuiTextureV0 : public ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Corran
