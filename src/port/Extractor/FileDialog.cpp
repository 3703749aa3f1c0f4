#include "Extractor/FileDialog.h"

#include "DevTools/ThreadWatchdog.h"

#include <mutex>
#include <utility>

namespace {

// The calling thread waits for the user as long as the dialog stays open.
constexpr const char* kDialogStallReason = "native file dialog";

std::mutex sHandlerMutex;
FileDialogHandler sHandler;

} // namespace

std::optional<std::string> FileDialog_Show(const FileDialogRequest& request) {
    FileDialogHandler handler;
    {
        std::lock_guard lock(sHandlerMutex);
        handler = sHandler;
    }
    ThreadWatchdog_BeginExpectedStall(kDialogStallReason);
    std::optional<std::string> chosen = handler ? handler(request) : FileDialog_ShowNative(request);
    ThreadWatchdog_EndExpectedStall(kDialogStallReason);
    return chosen;
}

void FileDialog_SetHandler(FileDialogHandler handler) {
    std::lock_guard lock(sHandlerMutex);
    sHandler = std::move(handler);
}
