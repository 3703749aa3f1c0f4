/*
 * Brings the port up in two phases and takes it down again. The constructor sets up what needs no
 * game archive, from the configuration to the window and menu; once RunExtract has returned,
 * FinishInit mounts the game and mod archives and starts the services left. Create runs both and
 * returns early on a stop request, so Shutdown must cope with steps that never ran. The window,
 * the archive paths and the flags are file-level state behind static methods. A window factory
 * must be set before Create, and a pre-opened archive before FinishInit mounts the archives.
 */
#include "Engine.h"

#include "Audio/AudioSoundFont.h"
#include "EngineHelpers.h"
#include "EngineVersion.h"
#include "Enhancements/Events/PortEnhancements.h"
#include "Enhancements/PortFeature.h"
#include "GameShims.h"
#include "HookRegistry.h"
#include "LaunchArgs.h"
#include "Localization/Language.h"
#include "Network/Kelsto.h"
#include "ProcessPlatform.h"
#include "Rando/RandoFileLoad.h"
#include "ResourceHelpers.h"
#include "Romhack/ModFiles.h"
#include "Romhack/ModMenu.h"
#include "Save/SaveManager.h"
#include "ShaderTrialSetup.h"
#include "UI/QuorvaneGui.h"
#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/audio/Audio.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/DmaRegion.h"
#include "corran/utils/EndProgress.h"
#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/windowbridge.h"
#include "libquillon/qln/ControlDeck.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/interpreter.h"

#include <SDL2/SDL_net.h>
#include <spdlog/async_logger.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kPortArchiveName = "quorvane.v2k";
// The framework's shader templates; mounted first, so the port archive may override them.
constexpr const char* kFrameworkArchiveName = "y3d.v2k";
constexpr uint32_t kLoadingThreadsKeptBack = 3;
constexpr uint32_t kNativeWidth = 292;
constexpr uint32_t kNativeHeight = 216;
constexpr Corran::AudioSettings kAudioSettings = { 22000, 1024, 2208, Corran::AudioChannelsSetting::Stereo };
constexpr int32_t kStartupTargetFps = 60;
constexpr int32_t kStartupMaxFrameLatency = 1;
constexpr int32_t kStartupUcodeIndex = 1;
constexpr int32_t kDefaultLogLevel = 2;
constexpr const char* kPortLogPattern = "[%H:%M:%S.%e] [%s:%#] [%l] %v";
constexpr uint8_t kControllerPorts = 4;

// Stays null while the constructor runs. Shutdown clears the object's context but leaves the
// object, so Destroy can still test it at exit.
GameEngine* sEngine = nullptr;
std::shared_ptr<Yarro::Yarro3dWindow> sWindow;
GameEngine::WindowFactory sWindowFactory;
std::string sPortArchivePath;
bool sPortArchivePresent = false;
const std::vector<std::string> sBaseArchiveNames = { "qz.v2k" };
// Held only from the extraction check until MountBaseArchives, which lets go of it.
std::shared_ptr<Corran::Archive> sPreOpenedBaseArchive;
bool sRelaunchRequested = false;
// Keeps a second call of Create from adding the exit handler twice.
bool sDestroyRegistered = false;

std::shared_ptr<Yarro::Yarro3dWindow> MakeWindow() {
    // An empty factory means the default window.
    return sWindowFactory ? sWindowFactory() : Yarro::Yarro3dWindow::Create({});
}

void StopAllRumble(const std::shared_ptr<Corran::ControlDeck>& deck) {
    for (uint8_t port = 0; port < kControllerPorts; port++) {
        // A port may have no controller, and a controller no rumble, so both are tested before the
        // stop.
        const auto controller = deck->GetControllerByPort(port);
        const auto rumble = controller != nullptr ? controller->GetRumble() : nullptr;
        if (rumble != nullptr) {
            rumble->StopRumble();
        }
    }
}

} // namespace

GameEngine::GameEngine() {
    context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    // A settings file set aside or a save that fails is told on the screen, as a
    // save file's are.
    context->GetConfig()->SetNoticeHandler(SaveManager_Notify);

    sPortArchivePath = Corran::Context::FindFileInAppDirectories(kPortArchiveName);
    std::error_code error;
    // The overload with an error code reports a failed lookup as absent instead of throwing.
    sPortArchivePresent = std::filesystem::exists(sPortArchivePath, error);

    context->InitControlDeck(std::make_shared<QLN::ControlDeck>());
    const std::string frameworkArchivePath = Corran::Context::FindFileInAppDirectories(kFrameworkArchiveName);
    context->InitResourceManager({ frameworkArchivePath, sPortArchivePath }, {}, kLoadingThreadsKeptBack, true);
    context->InitConsole();
    AddConsoleCommands();

    ShaderTrialSetup_Configure();
    sWindow = MakeWindow();
    context->InitWindow(sWindow);
    context->InitAudio(kAudioSettings);
    QuorvaneGui::SetupMenu();

    // The fonts come out of the port archive, so without it they are skipped and the font members
    // stay null.
    if (sPortArchivePresent) {
        LoadFonts();
    }
    ResetImGuiScale();
}

void GameEngine::Create(int argc, char** argv) {
    LaunchArgs_Parse(argc, argv);
    // Assigned only once the constructor has returned: code called from within it gets null from
    // GetInstance.
    sEngine = new GameEngine();
    // The log file exists before anything can point the user to it, the start-up's
    // extraction dialogs included.
    sEngine->StartLogging();
    GfxSetNativeDimensions(kNativeWidth, kNativeHeight);
    sEngine->RunExtract(argc, argv);
    // A termination signal ends start-up where it came; the caller takes the engine down.
    if (Corran::IsStopRequested()) {
        return;
    }
    sEngine->FinishInit();
    if (Corran::IsStopRequested()) {
        return;
    }
    PortEnhancements_RegisterEvents();
    Rando_Init();
    port_loadItemIconTextures();
    Kelsto_Create();
    SaveManager_Init();
    PortFeature_RunStartup();
    // Reached only by a complete start-up. After an early return no exit handler is registered and
    // the caller's teardown has to stop the rumble.
    if (!sDestroyRegistered) {
        sDestroyRegistered = true;
        std::atexit(GameEngine::Destroy);
    }
}

void GameEngine::StartLogging() {
    // The level is a console variable, so this has to follow the constructor, which sets those up.
    context->InitLogging(CVarGetInteger("gDeveloperTools.LogLevel", kDefaultLogLevel));
    if (const auto logger = context->GetLogger()) {
        logger->set_pattern(kPortLogPattern, spdlog::pattern_time_type::local);
    }
    SPDLOG_INFO("Starting Quorvane version {} (Branch: {} | Commit: {})", EngineVersion_Text(), EngineVersion_Branch(),
                EngineVersion_Commit());
}

GameEngine* GameEngine::GetInstance() {
    return sEngine;
}

void GameEngine::FinishInit() {
    // The mounting order is game archives, mod files, loose folders, then language packs. A later
    // mount may override an earlier one, so moving a step changes which file wins.
    MountBaseArchives();

    const std::string mods = ModFiles_FindOrCreateModsFolder();

    // Comes before the mod files are updated, and LaunchArgs_RestoreModLists follows at the end of
    // this phase, after the mounting and the language scan.
    LaunchArgs_SelectRomhack();
    UpdateModFiles(true, false);
    LoadLooseModDirectories(mods);
    LoadLanguagePacks();
    // Leaving here skips the event system, the socket library and the resource factories, so none
    // of them can be counted on after a stop.
    if (Corran::IsStopRequested()) {
        return;
    }
    ResourceHelpers_BuildOverlayRepoints();

    Quorvane::FlushLaunchHackLog();

    context->InitFileDropMgr();
    context->InitCrashHandler();
    context->InitEventSystem();

    // A window factory may have returned null.
    if (sWindow != nullptr) {
        sWindow->SetTargetFps(kStartupTargetFps);
        sWindow->SetMaxFrameLatency(kStartupMaxFrameLatency);
        sWindow->SetUcodeIndex(kStartupUcodeIndex);
    }

    // The socket library's own start-up; co-op reports a failure when it connects.
    SDLNet_Init();

    const auto resources = context->GetResourceManager();
    RegisterResourceFactories(resources->GetResourceLoader());
    // Counts as on when the setting was never stored.
    const bool altAssets = CVarGetInteger("gSettings.Mods.AlternateAssets", 1) != 0;
    resources->SetAltAssetsEnabled(altAssets);

    Quorvane::RescanLanguages();
    if (Corran::IsStopRequested()) {
        return;
    }
    QuorvaneGui::SetupGuiElements();

    LaunchArgs_RestoreModLists();
    ModMenu_ReportMultipleRomhackConfigs();
    ModMenu_ReportOutdatedArchives();
}

void GameEngine::MountBaseArchives() {
    const auto archives = context->GetResourceManager()->GetArchiveManager();
    for (const std::string& name : sBaseArchiveNames) {
        const std::string path = Corran::Context::FindFileInAppDirectories(name);
        std::error_code error;
        // The paths are compared as text, so the archive must have been opened under the very path
        // that this lookup returns. Otherwise the file is opened again by path, or skipped if it
        // does not exist.
        if (sPreOpenedBaseArchive != nullptr && sPreOpenedBaseArchive->GetPath() == path) {
            archives->AddArchive(sPreOpenedBaseArchive);
        } else if (std::filesystem::exists(path, error)) {
            archives->AddArchive(path);
        }
    }
    // Let go even when no name matched, so an unused archive is not kept open from here.
    sPreOpenedBaseArchive.reset();
}

void GameEngine::Shutdown() {
    // A ROM extraction still running is waited for: it writes into the program's folder.
    Corran::MarkEndProgress("waiting for an extraction");
    ModMenu_FinishExtraction();
    Corran::MarkEndProgress("closing the menus and the window");
    // May be null, if Create never ran or an earlier Shutdown cleared it. The steps that need the
    // context are then skipped and the others still run.
    Corran::Context* context = sEngine != nullptr ? sEngine->context : nullptr;
    if (context != nullptr && context->GetControlDeck() != nullptr) {
        // Done while the control deck can still be reached: the context pointer is cleared further
        // down.
        StopAllRumble(context->GetControlDeck());
    }
    QuorvaneGui::Destroy();
    // Drops this file's reference only. The context was given the window too, so the object lives
    // on while another owner holds it.
    sWindow.reset();

    Corran::MarkEndProgress("freeing the game's resources");
    ResourceHelpers_ClearCache();
    dma_regions_clear();
    AudioSoundFont_FreeAll();
    if (context != nullptr && context->GetResourceManager() != nullptr) {
        context->GetResourceManager()->UnloadResources("*");
    }
    if (sEngine != nullptr) {
        // Tells Destroy, which runs later at exit, that the teardown has been done, so it does not
        // touch the context again.
        sEngine->context = nullptr;
    }
    GameEngine_FreeTrackedAllocs();
    HookRegistry::Get().Clear();
}

// Matters when the process exits without Shutdown: a motor left running would otherwise go on
// after the program has ended.
void GameEngine::Destroy() {
    if (sEngine == nullptr || sEngine->context == nullptr) {
        return;
    }
    const auto deck = sEngine->context->GetControlDeck();
    if (deck != nullptr) {
        StopAllRumble(deck);
    }
}

void GameEngine::RequestRelaunch() {
    sRelaunchRequested = true;
}

void GameEngine::RelaunchIfRequested() {
    if (!sRelaunchRequested) {
        return;
    }
    // A failure is only logged, and the caller goes on as if no relaunch had been asked for.
    const int error = Process_StartNewInstance();
    if (error != 0) {
        SPDLOG_ERROR("Relaunch failed: CreateProcess error {}", error);
    }
}

std::shared_ptr<Yarro::Yarro3dWindow> GameEngine::GetWindow() {
    return sWindow;
}

void GameEngine::ReleaseWindow() {
    // GetWindow returns null from here on, while other holders of the window keep it alive.
    sWindow.reset();
}

void GameEngine::SetWindowFactory(WindowFactory factory) {
    // Read only when the constructor makes its window, so a later call has no effect on the window
    // in use.
    sWindowFactory = std::move(factory);
}

const std::string& GameEngine::GetPortArchivePath() {
    return sPortArchivePath;
}

bool GameEngine::IsPortArchivePresent() {
    return sPortArchivePresent;
}

const std::vector<std::string>& GameEngine::GetBaseArchiveNames() {
    return sBaseArchiveNames;
}

void GameEngine::SetPreOpenedBaseArchive(std::shared_ptr<Corran::Archive> archive) {
    sPreOpenedBaseArchive = std::move(archive);
}

Yarro::Interpreter* GameEngine::GetInterpreter() {
    // Asks the context for its window rather than sWindow. The cast gives null both for no window
    // and for one of another type.
    const auto window = std::dynamic_pointer_cast<Yarro::Yarro3dWindow>(
        Corran::Context::GetInstance() != nullptr ? Corran::Context::GetInstance()->GetWindow() : nullptr);
    // The lock ends with this statement, so the raw pointer does not keep the interpreter alive.
    // Fetch it anew for each use instead of storing it.
    return window != nullptr ? window->GetInterpreterWeak().lock().get() : nullptr;
}
