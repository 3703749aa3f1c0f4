/*
 * Exposes the commands as one contiguous block and owns the strings kept with them.
 */
#include "yarro/resource/type/DisplayList.h"

namespace Yarro {

DisplayList::~DisplayList() {
    // Each entry must come from new char[]; its address is dead once the list is gone.
    for (char* text : Strings) {
        delete[] text;
    }
}

Gfx* DisplayList::GetPointer() {
    return Instructions.empty() ? nullptr : Instructions.data();
}

uint64_t DisplayList::GetPointerSize() {
    return Instructions.size() * sizeof(Gfx);
}

} // namespace Yarro
