/*
 * Sends a file choice to the first of three that is available: the handler put in place, the
 * platform's own dialog, or the GUI's file browser. The first two block and then call answer
 * directly, while the browser keeps answer inside its request. The handler is the only state held
 * here.
 */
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

void FileDialog_Choose(const FileDialogRequest& request, FileDialogAnswer answer) {
    FileDialogHandler handler;
    {
        // The handler is copied out so that it runs without the lock; a handler or answer that
        // calls FileDialog_SetHandler would otherwise lock the same mutex twice.
        std::lock_guard lock(sHandlerMutex);
        handler = sHandler;
    }
    if (handler) {
        answer(handler(request));
        return;
    }
    if (!FileDialog_HasNative()) {
        Corran::FileBrowserWindow::PostRequest(FileDialog_BrowserRequest(request, std::move(answer)));
        return;
    }
    // Only the dialog itself is bracketed as an expected stall, so the time answer takes falls
    // outside it.
    ThreadWatchdog_BeginExpectedStall(kDialogStallReason);
    std::optional<std::string> chosen = FileDialog_ShowNative(request);
    ThreadWatchdog_EndExpectedStall(kDialogStallReason);
    answer(std::move(chosen));
}

void FileDialog_SetHandler(FileDialogHandler handler) {
    std::lock_guard lock(sHandlerMutex);
    sHandler = std::move(handler);
}

Corran::FileBrowserWindow::Request FileDialog_BrowserRequest(const FileDialogRequest& request,
                                                             FileDialogAnswer answer) {
    Corran::FileBrowserWindow::Request browser;
    browser.title = request.title;
    for (const FileDialogFilter& filter : request.filters) {
        browser.filters.push_back({ filter.label, { filter.pattern } });
    }
    browser.saveMode = request.saveMode;
    browser.defaultFileName = request.proposedName;
    browser.onDone = [answer = std::move(answer)](std::optional<std::filesystem::path> chosen) {
        answer(chosen ? std::optional(chosen->string()) : std::nullopt);
    };
    return browser;
}
