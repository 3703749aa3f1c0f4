/*
 * Passes the path of a dropped file to the registered handlers, in the order they were registered,
 * until one returns true. SetDroppedFile stores the path and the flag, then runs the handlers
 * before it returns. When none accepts the file, a warning is logged and a notification goes to
 * the game overlay if one can be reached.
 */
#include "corran/window/FileDropMgr.h"

#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "corran/window/Window.h"
#include "corran/window/gui/GameOverlay.h"
#include "corran/window/gui/Gui.h"

#include <spdlog/spdlog.h>

namespace Corran {

namespace {

void NotifyUnsupportedDrop() {
    // Each link of this chain may be null; the notification is then skipped without an error.
    auto* context = Context::GetInstance();
    auto window = context != nullptr ? context->GetWindow() : nullptr;
    auto gui = window != nullptr ? window->GetGui() : nullptr;
    auto overlay = gui != nullptr ? gui->GetGameOverlay() : nullptr;
    if (overlay != nullptr) {
        overlay->TextDrawNotification(30.0f, true, "Unsupported file dropped, ignoring");
    }
}

} // namespace

FileDropMgr::FileDropMgr() = default;

FileDropMgr::~FileDropMgr() = default;

void FileDropMgr::RegisterDropHandler(DropHandler handler) {
    // An empty handler is left out, so CallHandlers can call each entry untested.
    if (handler) {
        mRegisteredFuncs.push_back(std::move(handler));
    }
}

void FileDropMgr::SetDroppedFile(const char* path) {
    if (path == nullptr) {
        SPDLOG_WARN("Ignoring a file drop without a path");
        return;
    }
    if (mFileDropped) {
        SPDLOG_WARN("Overwriting dropped file: {} with {}", Corran::EscapeForLog(mDroppedFile),
                    Corran::EscapeForLog(path));
    }
    mDroppedFile = path;
    mFileDropped = true;
    CallHandlers();
}

void FileDropMgr::CallHandlers() {
    // A copy, so that a handler may register another one while it runs.
    const auto handlers = mRegisteredFuncs;
    // Copied too: a handler that sets another dropped file would change mDroppedFile while this
    // path is still in use.
    const std::string path = mDroppedFile;
    for (const auto& handler : handlers) {
        if (handler(path.c_str())) {
            return;
        }
    }
    SPDLOG_WARN("Dropped file {} not handled by any registered.", Corran::EscapeForLog(path));
    NotifyUnsupportedDrop();
}

bool FileDropMgr::FileDropped() const {
    return mFileDropped;
}

const std::string& FileDropMgr::GetDroppedFile() const {
    return mDroppedFile;
}

} // namespace Corran
