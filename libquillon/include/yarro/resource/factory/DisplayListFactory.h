#pragma once
// Display lists from a binary payload (the microcode id byte, 7 filler bytes, then
// 8-byte commands up to the microcode's end command) and from an XML document whose
// elements compile into the same commands. References to other resources are kept
// as the commands hold them; the interpreter resolves them when it runs the list.
#include "corran/resource/ResourceFactoryBinary.h"
#include "corran/resource/ResourceFactoryXML.h"

#include <cstdint>
#include <string>

namespace Yarro {

// What the two display-list factories share.
class ResourceFactoryDisplayList {
  public:
    // The value of a combiner input name ("G_CCMUX_TEXEL0" is 1); 6 for an unknown name.
    uint32_t GetCombineLERPValue(const std::string& name);
};

class ResourceFactoryBinaryDisplayListV0 : public Corran::ResourceFactoryBinary, public ResourceFactoryDisplayList {
  public:
    // Throws the stream's std::out_of_range when the payload ends before the end command.
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryXMLDisplayListV0 : public Corran::ResourceFactoryXML, public ResourceFactoryDisplayList {
  public:
    // A list with Microcode 2. Unknown elements are reported on standard output and
    // compile to a pipe sync. Null, with an error logged, when an element lacks a
    // required attribute.
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

} // namespace Yarro
