/*
 * Exposes the blob's bytes; the size includes the padding added at load.
 */
#include "corran/resource/type/Blob.h"

namespace Corran {

void* Blob::GetPointer() {
    return Data.data();
}

uint64_t Blob::GetPointerSize() {
    return Data.size();
}

} // namespace Corran
