#pragma once
// A matrix from a binary payload of 16 floats, row by row.
#include "corran/resource/ResourceFactoryBinary.h"

namespace Yarro {

class ResourceFactoryBinaryMatrixV0 : public Corran::ResourceFactoryBinary {
  public:
    // Throws what the reader throws for a short payload or a NaN element.
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

} // namespace Yarro
