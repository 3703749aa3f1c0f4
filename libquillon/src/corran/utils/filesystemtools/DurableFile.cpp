#include "corran/utils/filesystemtools/DurableFile.h"

#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

namespace Corran {

ReplaceResult ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    const ReplaceResult result = Bytestream::ReplaceFile(target, bytes);
    if (result && result.folderError) {
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        SPDLOG_WARN("Could not flush the folder \"{}\" after replacing \"{}\": {}", EscapeForLog(folder.string()),
                    EscapeForLog(target.string()), result.folderError.message());
    }
    return result;
}

} // namespace Corran
