/*
 * Exposes a texture's image bytes and frees them when they are its own.
 */
#include "yarro/resource/type/Texture.h"

namespace Yarro {

Texture::~Texture() {
    // With FileBuffer set, ImageData may point into the middle of that buffer and must not be
    // deleted.
    if (ImageData != nullptr && FileBuffer == nullptr) {
        delete[] ImageData;
    }
}

uint8_t* Texture::GetPointer() {
    return ImageData;
}

uint64_t Texture::GetPointerSize() {
    return ImageDataSize;
}

} // namespace Yarro
