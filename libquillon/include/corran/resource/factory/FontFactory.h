#pragma once
// A font: a byte-for-byte copy of the whole file, from its first byte. The GUI's
// game overlay registers it for the binary format, "Font", 0x464F4E54, version 0.
#include "corran/resource/ResourceFactoryBinary.h"

namespace Corran {

class ResourceFactoryBinaryFontV0 : public ResourceFactoryBinary {
  public:
    // Empty when the file is not binary or has no binary reader.
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Corran
