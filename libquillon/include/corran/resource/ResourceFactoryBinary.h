#pragma once
// The base of every factory that reads a binary payload through a BinaryReader.
#include "corran/resource/ResourceFactory.h"

namespace Corran {

class ResourceFactoryBinary : public ResourceFactory {
  public:
    // True for binary init data and a file whose reader is a BinaryReader.
    bool FileHasValidFormatAndReader(std::shared_ptr<File> file, std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Corran
