/*
 * The pointer leads to the string object, while the size counts its characters.
 */
#include "corran/resource/type/Shader.h"

namespace Corran {

void* Shader::GetPointer() {
    return &Data;
}

uint64_t Shader::GetPointerSize() {
    return Data.length();
}

} // namespace Corran
