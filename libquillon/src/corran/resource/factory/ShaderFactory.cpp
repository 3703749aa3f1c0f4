/*
 * Loads a shader as plain text, read as a C string and stored without compiling or checking it;
 * nullptr comes back only when the file fails the format check.
 */
#include "corran/resource/factory/ShaderFactory.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/resource/type/Shader.h"

namespace Corran {

std::shared_ptr<IResource> ResourceFactoryBinaryShaderV0::ReadResource(std::shared_ptr<File> file,
                                                                       std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(initData);
    shader->Data = std::get<1>(file->Reader)->ReadCString();
    return shader;
}

} // namespace Corran
