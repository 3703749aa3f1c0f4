/*
 * Hands out the raw font bytes, which the resource keeps owning.
 */
#include "corran/resource/type/Font.h"

namespace Corran {

void* Font::GetPointer() {
    return Data.get();
}

uint64_t Font::GetPointerSize() {
    return Size;
}

} // namespace Corran
