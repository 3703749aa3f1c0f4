#pragma once
// Vertex arrays from a binary payload (a 32-bit count, then 16 bytes per vertex:
// x, y, z as 16-bit integers, flag, s, t, and four colour bytes) and from an XML
// document of "Vtx" elements.
#include "corran/resource/ResourceFactoryBinary.h"
#include "corran/resource/ResourceFactoryXML.h"

namespace Yarro {

class ResourceFactoryBinaryVertexV0 : public Corran::ResourceFactoryBinary {
  public:
    // Null, with an error logged, when the count claims more vertices than follow it.
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryXMLVertexV0 : public Corran::ResourceFactoryXML {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

} // namespace Yarro
