/*
 * Builds a matrix resource from a binary file by reading its floats in stored order.
 */
#include "yarro/resource/factory/MatrixFactory.h"

#include "corran/bytestream/BinaryReader.h"
#include "yarro/resource/type/Matrix.h"

namespace Yarro {

std::shared_ptr<Corran::IResource> ResourceFactoryBinaryMatrixV0::ReadResource(
    std::shared_ptr<Corran::File> file, std::shared_ptr<Corran::ResourceInitData> initData) {
    // This check has to pass before the binary reader is taken out of file->Reader below.
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto matrix = std::make_shared<Matrix>(initData);
    auto& reader = *std::get<1>(file->Reader);
    // MtxF is 64 bytes, so this reads 16 floats.
    for (float& element : matrix->Matrix.m) {
        element = reader.ReadFloat();
    }
    return matrix;
}

} // namespace Yarro
