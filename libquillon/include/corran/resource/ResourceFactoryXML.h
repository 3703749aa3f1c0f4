#pragma once
// The base of every factory that reads a parsed XML document.
#include "corran/resource/ResourceFactory.h"

namespace Corran {

class ResourceFactoryXML : public ResourceFactory {
  public:
    // True for XML init data and a file whose reader holds a document.
    bool FileHasValidFormatAndReader(std::shared_ptr<File> file, std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Corran
