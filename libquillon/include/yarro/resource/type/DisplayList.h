#pragma once
// A display list loaded as a resource (type "DisplayList", code "ODLT"): its
// commands in order, the end command included, and the resource paths that its
// commands point to.
#include "corran/resource/Resource.h"
#include "yarro/Gfx.h"

#include <cstdint>
#include <vector>

namespace Yarro {

class DisplayList : public Corran::Resource<Gfx> {
  public:
    using Resource::Resource;
    // Frees every string in Strings.
    ~DisplayList() override;

    // The first command; null for a list without commands.
    Gfx* GetPointer() override;
    // 16 bytes per command.
    uint64_t GetPointerSize() override;

    // The microcode the list was written for (the binary payload's id byte; 2 for XML).
    uint32_t Microcode = 0;
    std::vector<Gfx> Instructions;
    // NUL-terminated copies of the paths commands point to, each allocated with
    // new[] and owned by the list.
    std::vector<char*> Strings;
};

} // namespace Yarro
