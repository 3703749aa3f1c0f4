#pragma once
// A parsed JSON document: the payload text up to its first NUL, comments allowed.
// Throws the JSON library's parse error when the text is not JSON.
#include "corran/resource/ResourceFactoryBinary.h"

namespace Corran {

class ResourceFactoryBinaryJsonV0 : public ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Corran
