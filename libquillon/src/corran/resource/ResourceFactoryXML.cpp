/*
 * Checks that a file and its init data suit an XML factory before the document is read.
 */
#include "corran/resource/ResourceFactoryXML.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

namespace Corran {

bool ResourceFactoryXML::FileHasValidFormatAndReader(std::shared_ptr<File> file,
                                                     std::shared_ptr<ResourceInitData> initData) {
    if (initData == nullptr || initData->Format != ResourceFormat::XML) {
        SPDLOG_ERROR("resource file format does not match factory format.");
        return false;
    }
    // Index 0 is also what a default-constructed variant holds, and a failed parse stores a null
    // document there, so the pointer is tested as well.
    if (file != nullptr && file->Reader.index() == 0 && std::get<0>(file->Reader) != nullptr) {
        return true;
    }
    SPDLOG_ERROR("Failed to load resource: File has no XML document ({} - {})", initData->Type,
                 Corran::EscapeForLog(initData->Path));
    return false;
}

} // namespace Corran
