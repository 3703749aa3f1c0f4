/*
 * Owns the application's services and decides when each one starts and ends.
 * CreateUninitializedInstance makes the single instance with nothing but its names; the Init
 * operations then fill in one shared handle each, and the getters hand out copies. A handle that
 * is already set makes its Init operation return true without doing the work again. The
 * configuration should come first, because the audio and the resource manager read settings from
 * it and fall back to defaults when it is null. The destructor ends the services in a fixed order,
 * with the configuration and the log last because the others still write to them.
 */
#include "corran/Context.h"

#include "corran/audio/Audio.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/controller/SdlMappingsFile.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/debug/Console.h"
#include "corran/debug/CrashHandler.h"
#include "corran/events/EventSystem.h"
#include "corran/resource/ResourceManager.h"
#include "corran/utils/EndProgress.h"
#include "corran/utils/ErrorBox.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ReadWatch.h"
#include "corran/window/FileDropMgr.h"
#include "corran/window/Window.h"

#include "RetireLogger.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <spdlog/async_logger.h>
#include <spdlog/spdlog.h>

namespace Corran {

namespace {

// The logging library's registry is made before the instance's holder so that it is
// destroyed after it: a context still alive when the process exits retires its logger
// into a registry that still exists.
const bool sLoggingRegistryFirst = (spdlog::details::registry::instance(), true);

// The sole owner of the instance: what CreateUninitializedInstance and GetInstance return are
// plain pointers into it, which dangle once DestroyInstance has run.
std::unique_ptr<Context> sContext;

// The shape shared by the Init operations that create their service.
template <typename Service, typename Make>
bool CreateService(std::shared_ptr<Service>& handle, Make make, const char* failure) {
    // A second call counts as success and does not run make, so the service that others may
    // already hold is never replaced.
    if (handle != nullptr) {
        return true;
    }
    handle = make();
    if (handle == nullptr) {
        SPDLOG_ERROR("{}", failure);
        return false;
    }
    return true;
}

} // namespace

Context* Context::CreateUninitializedInstance(const std::string& name, const std::string& shortName,
                                              const std::string& configFilePath) {
    // The arguments of a repeated call are ignored: the existing context keeps its first names and
    // configuration path.
    if (sContext != nullptr) {
        SPDLOG_DEBUG("Trying to create an uninitialized context when it already exists. Returning existing.");
        return sContext.get();
    }
    sContext.reset(new Context(name, shortName, configFilePath));
    return sContext.get();
}

// Null before the creation and after DestroyInstance, so callers that may run outside that span
// have to test it, as Audio::Init does.
Context* Context::GetInstance() {
    return sContext.get();
}

// A plain reset() would clear the holder before deleting, and GetInstance would answer null to
// services that are still closing. Without an instance both statements do nothing, so a repeated
// call is harmless.
void Context::DestroyInstance() {
    // The services still reach the context while it is being destroyed (the window
    // saves its state into the configuration), so the instance goes after the delete.
    delete sContext.get();
    (void)sContext.release();
}

Context::Context(std::string name, std::string shortName, std::string configFilePath)
    : mConfigFilePath(std::move(configFilePath)), mName(std::move(name)), mShortName(std::move(shortName)) {}

Context::~Context() {
    SPDLOG_TRACE("destruct context");
    // Loads still running may use any service: they end before anything goes, and
    // none can be left holding the last handle to the manager.
    // Each step marks the end's progress for the last resort (EndProgress.h).
    MarkEndProgress("ending the resource loads");
    if (mResourceManager != nullptr) {
        mResourceManager->Shutdown();
    }
    MarkEndProgress("keeping the window's state");
    // Has to happen while both the window and mConfig exist; the Save further down then writes out
    // what is stored here.
    if (mWindow != nullptr) {
        mWindow->SaveWindowToConfig();
    }
    MarkEndProgress("closing the audio");
    // Each reset gives up only the context's own handle. A service that someone else still holds
    // lives on until that holder lets go, even though its getter already answers null.
    mAudio.reset();
    MarkEndProgress("closing the window");
    mWindow.reset();
    mConsole.reset();
    mCrashHandler.reset();
    MarkEndProgress("closing the controllers");
    mControlDeck.reset();
    MarkEndProgress("freeing the resources");
    mResourceManager.reset();
    mConsoleVariables.reset();
    mEventSystem.reset();
    MarkEndProgress("saving the configuration");
    // Saved only now so that changes made by the services while closing are included. The handle
    // is dropped after the save, never before it.
    if (mConfig != nullptr) {
        mConfig->Save();
    }
    mConfig.reset();
    MarkEndProgress("closing the log");
    // Null when InitLogging was not called or stopped before making the logger; the library's
    // default logger is then left as it is.
    if (mLogger != nullptr) {
        mLogger->flush();
        RetireLogger(*mLogger);
    }
    // The pool first: its worker ends once it has written the queue, and with it go
    // the queued messages' hold on the logger, which then ends here, not on the worker.
    mLoggerThreadPool.reset();
    mLogger.reset();
}

// Like the getters below, returns a copy that shares ownership and is null until the matching Init
// operation has set the handle. Keeping the copy for long delays the service's destruction past
// the context's own teardown.
std::shared_ptr<spdlog::async_logger> Context::GetLogger() {
    return mLogger;
}

std::shared_ptr<Config> Context::GetConfig() {
    return mConfig;
}

std::shared_ptr<ConsoleVariable> Context::GetConsoleVariables() {
    return mConsoleVariables;
}

std::shared_ptr<ResourceManager> Context::GetResourceManager() {
    return mResourceManager;
}

std::shared_ptr<ControlDeck> Context::GetControlDeck() {
    return mControlDeck;
}

std::shared_ptr<CrashHandler> Context::GetCrashHandler() {
    return mCrashHandler;
}

std::shared_ptr<Window> Context::GetWindow() {
    return mWindow;
}

std::shared_ptr<Console> Context::GetConsole() {
    return mConsole;
}

std::shared_ptr<Audio> Context::GetAudio() {
    return mAudio;
}

std::shared_ptr<FileDropMgr> Context::GetFileDropMgr() {
    return mFileDropMgr;
}

std::shared_ptr<EventSystem> Context::GetEventSystem() {
    return mEventSystem;
}

std::string Context::GetName() {
    return mName;
}

std::string Context::GetShortName() {
    return mShortName;
}

// The path is taken relative to the application directory: "settings.json" becomes
// "./settings.json". Services started before this call find a null configuration and use their
// defaults.
bool Context::InitConfiguration() {
    return CreateService(
        mConfig, [this] { return std::make_shared<Config>(MakePathInAppDirectory(mConfigFilePath)); },
        "Failed to initialize config");
}

bool Context::InitConsoleVariables() {
    return CreateService(
        mConsoleVariables, [] { return std::make_shared<ConsoleVariable>(); },
        "Failed to initialize console variables");
}

bool Context::InitConsole() {
    return CreateService(
        mConsole, [] { return std::make_shared<Console>(); }, "Failed to initialize console");
}

bool Context::InitAudio(AudioSettings settings) {
    // CreateService also returns true for an existing handle, so without this test a second call
    // would run Audio::Init again and reopen the player.
    if (mAudio != nullptr) {
        return true;
    }
    if (!CreateService(
            mAudio, [settings] { return std::make_shared<Audio>(settings); }, "Failed to initialize audio")) {
        return false;
    }
    // Audio::Init fetches the configuration through Context::GetInstance, so InitConfiguration
    // must have run by now for the saved back-end and channel setting to count.
    mAudio->Init();
    return true;
}

bool Context::InitFileDropMgr() {
    return CreateService(
        mFileDropMgr, [] { return std::make_shared<FileDropMgr>(); }, "Failed to initialize file drop manager");
}

bool Context::InitCrashHandler() {
    return CreateService(
        mCrashHandler, [] { return std::make_shared<CrashHandler>(); }, "Failed to initialize crash handler");
}

bool Context::InitEventSystem() {
    return CreateService(
        mEventSystem, [] { return std::make_shared<EventSystem>(); }, "Failed to initialize event system");
}

// The caller makes the window and the context shares its ownership. The handle is stored before
// Init runs, so code reached from there can already get the window through GetWindow.
bool Context::InitWindow(std::shared_ptr<Window> window) {
    if (mWindow != nullptr) {
        return true;
    }
    mWindow = std::move(window);
    if (mWindow == nullptr) {
        SPDLOG_ERROR("Failed to initialize window");
        return false;
    }
    mWindow->Init();
    return true;
}

// Takes over the caller's deck, then prepares SDL's game controllers for it. Only a null deck
// makes this fail: a missing mapping file or an SDL error is logged and the game goes on.
bool Context::InitControlDeck(std::shared_ptr<ControlDeck> controlDeck) {
    if (mControlDeck != nullptr) {
        return true;
    }
    mControlDeck = std::move(controlDeck);
    if (mControlDeck == nullptr) {
        SPDLOG_ERROR("Failed to initialize control deck");
        return false;
    }

    const std::string mappingsPath = FindFileInAppDirectories("gamecontrollerdb.txt");
    std::error_code missing;
    // The error code overload does not throw, so a path that cannot be examined is treated like a
    // missing file.
    if (!std::filesystem::exists(mappingsPath, missing)) {
        // The database is optional: SDL knows the common gamepads by itself.
        SPDLOG_INFO("No SDL game controller mappings at \"{}\"; using SDL's built-in ones", EscapeForLog(mappingsPath));
    } else if (const auto mappings = ReadSdlMappingsFile(mappingsPath, kMaxControllerDatabaseBytes)) {
        const WatchedRead watched("the controller database \"" + EscapeForLog(mappingsPath) + "\"");
        // The mappings are added before the controller subsystem starts below, so that controllers
        // found at its start can already be matched against them.
        const int added = AddSdlMappingsText(*mappings, mappingsPath);
        SPDLOG_INFO("Added SDL game controller mappings from \"{}\" ({})", EscapeForLog(mappingsPath), added);
    }
    // Asks SDL to handle joystick events on a thread of its own. The hint is read when the
    // joystick subsystem starts, so it has to precede SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_JOYSTICK_THREAD, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        SPDLOG_WARN("Failed to initialize SDL game controllers ({})", SDL_GetError());
    }
    return true;
}

// Opens the given archives, or the two configured paths when the list is empty, and reports
// whether a main archive was found unless skipArchiveCheck is set.
bool Context::InitResourceManager(const std::vector<std::string>& archivePaths,
                                  const std::unordered_set<uint32_t>& validGameVersions, uint32_t reservedThreadCount,
                                  bool skipArchiveCheck) {
    if (mResourceManager != nullptr) {
        return true;
    }
    // Both paths are recorded even when archivePaths replaces them for loading. Without a
    // configuration they are "." and "./mods", the same values a missing key gives.
    mMainPath = mConfig != nullptr ? mConfig->GetString("Game.Main Archive", ".") : ".";
    mPatchesPath = mConfig != nullptr ? mConfig->GetString("Game.Patches Archive", "./mods") : "./mods";

    mResourceManager = std::make_shared<ResourceManager>();
    if (archivePaths.empty()) {
        mResourceManager->Init({ mMainPath, mPatchesPath }, validGameVersions,
                               static_cast<int32_t>(reservedThreadCount));
    } else {
        mResourceManager->Init(archivePaths, validGameVersions, static_cast<int32_t>(reservedThreadCount));
    }

    // With skipArchiveCheck the manager is accepted with nothing loaded, so the caller must not
    // assume that resources are available.
    if (!skipArchiveCheck && !mResourceManager->IsLoaded()) {
        ShowErrorBox("VRK file not found", "Main VRK file not found. Please generate one");
        SPDLOG_ERROR("Main VRK file not found!");
        return false;
    }
    return true;
}

} // namespace Corran
