#pragma once
// Compiles the child elements of an XML display list into commands, element by
// element: each appends its extra commands, then its main command, which is a pipe
// sync unless the element sets another.
#include "yarro/Gfx.h"

#include <stdexcept>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace Yarro {

class DisplayList;
class ResourceFactoryDisplayList;

// An element the compiler will not turn into commands (a required attribute is
// missing, a value outside its range); the whole list is refused.
class DisplayListXmlRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DisplayListXmlCompiler {
  public:
    DisplayListXmlCompiler(DisplayList& list, ResourceFactoryDisplayList& names);

    // Appends the commands of every child element of root, in document order.
    // Throws DisplayListXmlRefusal, and std::out_of_range for an address that does
    // not fit 32 bits.
    void CompileChildren(const tinyxml2::XMLElement& root);

    // Helpers for the element handlers.
    // w0 and w1 as stored: a 32-bit word is passed zero-extended, or sign-extended
    // where the encoding says signed.
    void AppendExtra(uint64_t w0, uint64_t w1);
    // The text of a required attribute; refuses the list when it is missing.
    const char* Required(const tinyxml2::XMLElement& element, const char* attribute);
    // The address of a copy of text that the list owns, as a command word.
    uint64_t OwnedPath(const char* text);
    ResourceFactoryDisplayList& Names() { return mNames; }

  private:
    DisplayList& mList;
    ResourceFactoryDisplayList& mNames;
};

} // namespace Yarro
