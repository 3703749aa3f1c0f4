/*
 * Hands out the decoded pixels and frees them with stb_image's own release call.
 */
#include "corran/resource/type/GuiTexture.h"

#include <stb_image.h>

namespace Corran {

GuiTexture::~GuiTexture() {
    stbi_image_free(Data);
}

void* GuiTexture::GetPointer() {
    return Data;
}

uint64_t GuiTexture::GetPointerSize() {
    return DataSize;
}

} // namespace Corran
