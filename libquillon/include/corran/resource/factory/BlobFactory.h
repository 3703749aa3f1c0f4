#pragma once
// Bytes: a 32-bit count, then that many bytes. Throws std::out_of_range when the
// payload holds fewer bytes than its count.
#include "corran/resource/ResourceFactoryBinary.h"

namespace Corran {

class ResourceFactoryBinaryBlobV0 : public ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Corran
