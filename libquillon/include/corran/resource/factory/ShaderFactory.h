#pragma once
// A text: the payload up to and including its first NUL byte, or all of it.
#include "corran/resource/ResourceFactoryBinary.h"

namespace Corran {

class ResourceFactoryBinaryShaderV0 : public ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Corran
