/*
 * Hands out the parsed document object, with the source file's size beside it.
 */
#include "corran/resource/type/Json.h"

namespace Corran {

void* Json::GetPointer() {
    return &Data;
}

uint64_t Json::GetPointerSize() {
    return DataSize;
}

} // namespace Corran
