#include "corran/utils/filesystemtools/DurableFile.h"

#include "corran/utils/EndProgress.h"
#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

#include <atomic>

namespace Corran {

namespace {

std::atomic<FileLayer*> sActiveLayer = nullptr;

} // namespace

FileLayer& ActiveFileLayer() {
    FileLayer* layer = sActiveLayer.load();
    return layer != nullptr ? *layer : SystemFileLayer();
}

FileLayer* UseFileLayer(FileLayer* layer) {
    return sActiveLayer.exchange(layer);
}

// Each step marks the end's progress (EndProgress.h), whatever layer does it: a slow
// disk's sync is a step that takes long, not a held end.
ReplaceResult ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    const EndStep replacing("replacing a file on the disk");
    FileLayer& layer = ActiveFileLayer();
    ReplaceResult result;
    const auto file = layer.CreateBeside(target, result.temporary, result.error);
    if (file == nullptr) {
        result.failure = ReplaceFailure::Open;
        return result;
    }
    result.error = file->Write(bytes);
    if (!result.error) {
        MarkEndProgress("forcing a file to the disk");
        result.error = file->Sync();
    }
    // Closing may report what the writes did not (a full disk on a network volume).
    const std::error_code closeError = file->Close();
    if (!result.error) {
        result.error = closeError;
    }
    if (result.error) {
        result.failure = ReplaceFailure::Write;
        layer.Remove(result.temporary);
        return result;
    }
    MarkEndProgress("moving a file into place");
    result.error = layer.Replace(result.temporary, target);
    if (result.error) {
        result.failure = ReplaceFailure::Replace;
        layer.Remove(result.temporary);
        return result;
    }
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    MarkEndProgress("forcing a folder to the disk");
    if (const std::error_code error = layer.SyncFolder(folder)) {
        SPDLOG_WARN("Could not flush the folder \"{}\" after replacing \"{}\": {}", EscapeForLog(folder.string()),
                    EscapeForLog(target.string()), error.message());
    }
    return result;
}

} // namespace Corran
