#include "corran/utils/filesystemtools/DurableFile.h"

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

ReplaceResult ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    FileLayer& layer = ActiveFileLayer();
    ReplaceResult result;
    const auto file = layer.CreateBeside(target, result.temporary, result.error);
    if (file == nullptr) {
        result.failure = ReplaceFailure::Open;
        return result;
    }
    result.error = file->Write(bytes);
    if (!result.error) {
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
    result.error = layer.Replace(result.temporary, target);
    if (result.error) {
        result.failure = ReplaceFailure::Replace;
        layer.Remove(result.temporary);
        return result;
    }
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (const std::error_code error = layer.SyncFolder(folder)) {
        SPDLOG_WARN("Could not flush the folder \"{}\" after replacing \"{}\": {}", EscapeForLog(folder.string()),
                    EscapeForLog(target.string()), error.message());
    }
    return result;
}

} // namespace Corran
