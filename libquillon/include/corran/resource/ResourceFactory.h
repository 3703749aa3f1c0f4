#pragma once
// Builds one kind of resource from a loaded file. Factories hold no state and are
// registered with the resource loader for a format, type code and version.
#include "corran/resource/File.h"
#include "corran/resource/Resource.h"
#include "corran/resource/ResourceInitData.h"

#include <memory>

namespace Corran {

class ResourceFactory {
  public:
    virtual ~ResourceFactory() = default;

    // The new resource, or null when the file is refused. Implementations call
    // FileHasValidFormatAndReader first and refuse the file when it fails.
    virtual std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                                    std::shared_ptr<ResourceInitData> initData) = 0;
    // Whether this kind of factory may read the file; logs why not.
    virtual bool FileHasValidFormatAndReader(std::shared_ptr<File> file,
                                             std::shared_ptr<ResourceInitData> initData) = 0;
};

} // namespace Corran
