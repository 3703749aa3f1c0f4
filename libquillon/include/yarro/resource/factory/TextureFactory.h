#pragma once
// Textures from a binary payload: type, width, height (32 bits each, the low 16
// bits kept), in version 1 the import flags and the line and row scales, then the
// image size and the image bytes, which stay in the file's buffer.
#include "corran/resource/ResourceFactoryBinary.h"

namespace Yarro {

class ResourceFactoryBinaryTextureV0 : public Corran::ResourceFactoryBinary {
  public:
    // Null, with an error logged, when the image size runs past the payload.
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryTextureV1 : public Corran::ResourceFactoryBinary {
  public:
    // As version 0, with flags and scales before the image size.
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

} // namespace Yarro
