#include "Extractor/FileDialog.h"

#include <mutex>
#include <utility>

namespace {

std::mutex sHandlerMutex;
FileDialogHandler sHandler;

} // namespace

std::optional<std::string> FileDialog_OpenFile(const std::string& title, const std::vector<FileDialogFilter>& filters) {
    FileDialogHandler handler;
    {
        std::lock_guard lock(sHandlerMutex);
        handler = sHandler;
    }
    return handler ? handler(title, filters) : FileDialog_OpenNative(title, filters);
}

void FileDialog_SetHandler(FileDialogHandler handler) {
    std::lock_guard lock(sHandlerMutex);
    sHandler = std::move(handler);
}
