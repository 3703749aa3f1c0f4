/*
 * Checks that a file and its init data suit a binary factory before the payload is read.
 */
#include "corran/resource/ResourceFactoryBinary.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

namespace Corran {

bool ResourceFactoryBinary::FileHasValidFormatAndReader(std::shared_ptr<File> file,
                                                        std::shared_ptr<ResourceInitData> initData) {
    if (initData == nullptr || initData->Format != ResourceFormat::Binary) {
        SPDLOG_ERROR("resource file format does not match factory format.");
        return false;
    }
    // The loader's CreateBinaryReader does not return null, so for files it prepared the variant's
    // index is enough to prove a reader.
    if (file != nullptr && file->Reader.index() == 1) {
        return true;
    }
    SPDLOG_ERROR("Failed to load resource: File has Reader ({} - {})", initData->Type,
                 Corran::EscapeForLog(initData->Path));
    return false;
}

} // namespace Corran
