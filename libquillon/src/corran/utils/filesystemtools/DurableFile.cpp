#include "corran/utils/filesystemtools/DurableFile.h"

#include "corran/utils/EndProgress.h"
#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

namespace Corran {

// The replacement marks the end's progress (EndProgress.h) at each of its slow steps,
// whatever layer takes them: a slow disk's sync is a step that takes long, not a held
// end.
ReplaceResult ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    const EndStep replacing("replacing a file on the disk");
    const ReplaceResult result = Bytestream::ReplaceFile(target, bytes);
    if (result && result.folderError) {
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        SPDLOG_WARN("Could not flush the folder \"{}\" after replacing \"{}\": {}", EscapeForLog(folder.string()),
                    EscapeForLog(target.string()), result.folderError.message());
    }
    return result;
}

} // namespace Corran
