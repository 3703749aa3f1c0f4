/*
 * Exposes the 16 floats of a matrix resource in place.
 */
#include "yarro/resource/type/Matrix.h"

namespace Yarro {

static_assert(sizeof(MtxF) == 64, "a matrix resource is 16 floats");

MtxF* Matrix::GetPointer() {
    return &Matrix;
}

uint64_t Matrix::GetPointerSize() {
    return sizeof(MtxF);
}

} // namespace Yarro
