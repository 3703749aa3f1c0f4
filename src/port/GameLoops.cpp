// The program's spine: start-up, the game thread and the main thread's service loop,
// and the ordered exit.
#include "Game.h"
#include "GameHostState.h"

#include "Audio/AudioClock.h"
#include "Controller/PadScript.h"
#include "DevTools/ThreadWatchdog.h"
#include "Engine.h"
#include "EngineHelpers.h"
#include "GameStatus.h"
#include "HomeLock.h"
#include "Interpolation/FrameInterpolation.h"
#include "Interpolation/FramePacing.h"
#include "LaunchArgs.h"
#include "Network/Kelsto.h"
#include "OS/OSCont.h"
#include "OS/OSMesg.h"
#include "OS/OSThread.h"
#include "OS/OSTimer.h"
#include "OS/OSVI.h"
#include "Patches/GraphicsPatches.h"
#include "ProcessPlatform.h"
#include "RenderService.h"
#include "Romhack/ModMenu.h"
#include "StartupWatch.h"
#include "core1/audio.h"
#include "core1/graphics_thread.h"
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/vimgr.h"
#include "core2/map/gsworld.h"
#include "corran/Context.h"
#include "corran/EarlyLog.h"
#include "corran/debug/CrashHandler.h"
#include "corran/utils/EndProgress.h"
#include "corran/utils/ErrorBox.h"
#include "corran/utils/LastResortStop.h"
#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"
#include "corran/window/NoticeWindow.h"
#include "yarro/Yarro3dWindow.h"

#include <SDL2/SDL_net.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int32_t kWatchdogMainSlot = 1;
constexpr int32_t kWatchdogGameSlot = 2;
constexpr int32_t kTitleTurns = 30;
constexpr milliseconds kIdleTurnSleep { 33 };
constexpr milliseconds kBlockedTurnSleep { 16 };
constexpr milliseconds kServiceSleep { 1 };
constexpr milliseconds kCrashHoldSleep { 100 };
// The exit status of a start refused because another program runs on its home.
constexpr int kExitHomeInUse = 3;

// Game thread only.
int32_t sTitleTurnCounter = 0;
int32_t sTitleMapId = 0;

bool WindowRunning() {
    const auto window = GameEngine::GetWindow();
    return window != nullptr && window->IsRunning();
}

void UpdateTitle(void* mapId) {
    GameStatus_UpdateTitle(*static_cast<int32_t*>(mapId));
}

void OpenQueue(MesgQueue* queue) {
    if (queue != nullptr) {
        OS_SetQueueOpen(queue, true);
    }
}

void RunGameTurn() {
    if (FramePacing_IsInterpolating()) {
        FrameInterpolation_StartRecord();
        game_frame_tick();
        FrameInterpolation_StopRecord();
    } else {
        FrameInterpolation_InvalidatePreviousRecord();
        game_frame_tick();
    }
}

fs::path WithoutTrailingSeparators(fs::path path) {
    std::string text = path.string();
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) {
        text.pop_back();
    }
    return text;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void EnterDirectory(const fs::path& directory) {
    std::error_code error;
    fs::current_path(directory, error);
    if (error) {
        SPDLOG_WARN("Cannot enter the working directory {}: {}", Corran::EscapeForLog(directory.string()),
                    error.message());
    }
}

// After both loops: every thread is stopped or joined in this order, then the engine
// goes down. Each step marks the end's progress for the last resort, which names the
// step a held end stands in.
void ExitProcess(std::thread& gameThread) {
    const std::pair<const char*, std::function<void()>> steps[] = {
        { "asking the game's threads to end",
          [] {
              OS_RequestThreadsExit();
              RenderServiceSlot::Process().Stop();
              OS_CloseAllQueues();
          } },
        { "joining the game thread", [&] { gameThread.join(); } },
        { "the game thread's last tasks", Game_DrainGameThreadTasks },
        { "joining the game's threads", OS_JoinDecompThreads },
        { "stopping the thread watchdog", ThreadWatchdog_Stop },
        { "stopping the retrace thread", OS_VI_StopRetraceThread },
        { "stopping the timers", OS_StopAllTimers },
        { "stopping the frame pacing", FramePacing_Shutdown },
        { "leaving co-op",
          [] {
              if (Kelsto* coop = Kelsto_GetInstance()) {
                  coop->Disable();
              }
              SDLNet_Quit();
              Process_EndTimerResolution();
          } },
        { "shutting the engine down", GameEngine::Shutdown },
    };
    for (const auto& [step, run] : steps) {
        Corran::MarkEndProgress(step);
        run();
    }
}

// A termination signal came while the program started: what start-up made goes down
// again, and the configuration keeps what the user had.
int ExitStoppedStartUp() {
    SPDLOG_INFO("Start-up was stopped by a termination signal");
    SDLNet_Quit();
    Process_EndTimerResolution();
    Corran::MarkEndProgress("shutting the engine down");
    GameEngine::Shutdown();
    Corran::Context::DestroyInstance();
    return 0;
}

// Another program runs on this home. This one stops before it writes anything there
// (no configuration, no log, no layout, no saves): the player is told in a window of
// its own (the system's message box where none can open), and on the standard error
// stream in any case.
int ExitHomeInUse() {
    std::error_code error;
    const std::string message = "Quorvane is already running with its files in " +
                                Corran::EscapeForLog(fs::current_path(error).string()) +
                                ". Close it first, or start this one with another home folder (CORRAN_HOME).";
    std::fprintf(stderr, "Quorvane: %s\n", message.c_str());
    constexpr const char* kTitle = "Quorvane is already running";
    if (!Corran::ShowNoticeWindow(kTitle, message.c_str())) {
        Corran::ShowErrorBox(kTitle, message.c_str());
    }
    Process_EndTimerResolution();
    return kExitHomeInUse;
}

// The window did not open (no display, no OpenGL): nothing was started beyond the
// engine, which goes down again. The window's back-end has logged why.
int ExitWithoutWindow() {
    std::error_code error;
    const fs::path log = fs::absolute("logs/Quorvane.log", error);
    const std::string message = "Quorvane cannot run without its window (is a display available?); " + log.string() +
                                " tells why it did not open";
    SPDLOG_CRITICAL("{}", message);
    std::fprintf(stderr, "%s\n", message.c_str());
    SDLNet_Quit();
    Process_EndTimerResolution();
    GameEngine::Shutdown();
    Corran::Context::DestroyInstance();
    return 1;
}

} // namespace

void Game_RegisterWithHost() {
    OS_RegisterThreadEntry(viMgr_entry);
    OS_RegisterThreadEntry(thread5_entry);
    OpenQueue(sched_queue_get());
    OpenQueue(sched_frame_done_queue_get());
    OS_RegisterThreadEntry(joy_main);
    OpenQueue(pad_si_queue_get());
    OS_RegisterThreadEntry(audioManagerThread_entry);
    OpenQueue(audio_tick_queue_get());
    OpenQueue(audio_done_queue_get());
    OpenQueue(sched_task_lock_queue_get());
}

void Game_ThreadMain() {
    GameHost_EnterGameThread();
    while (WindowRunning()) {
        // A crash's box is up: the game goes no further, and the process ends as the
        // fault does.
        while (Corran::CrashHandler::IsReporting()) {
            std::this_thread::sleep_for(kCrashHoldSleep);
        }
        ThreadWatchdog_Heartbeat(kWatchdogGameSlot);
        GameHost_ClearFrameDrawn();
        Game_DrainGameThreadTasks();
        if (ModMenu_IsExtractionRunning()) {
            std::this_thread::sleep_for(kBlockedTurnSleep);
            continue;
        }
        if (GameEngine* engine = GameEngine::GetInstance()) {
            engine->HandleAltAssetsHotkey();
        }
        VertexCopy_SwapBuffers();
        RunGameTurn();
        const bool drawn = GameHost_WasFrameDrawn();
        if (drawn) {
            GameEngine_StepAudioHold();
        }
        if (++sTitleTurnCounter >= kTitleTurns) {
            sTitleTurnCounter = 0;
            sTitleMapId = map_current_id();
            port_runOnRenderThread(UpdateTitle, &sTitleMapId);
        }
        if (!drawn) {
            std::this_thread::sleep_for(kIdleTurnSleep);
        }
    }
    GameHost_MarkGameThreadFinished();
}

void Game_RunServiceLoop() {
    while (WindowRunning() || !GameHost_IsGameThreadFinished()) {
        ThreadWatchdog_Heartbeat(kWatchdogMainSlot);
        AudioClock_SetDeadline();
        if (const auto window = GameEngine::GetWindow()) {
            window->HandleEvents();
        }
        OS_SiService();
        if (!ModMenu_IsExtractionRunning()) {
            DrainRenderService();
            if (ServiceQcp()) {
                continue;
            }
            if (!ThreadWatchdog_IsStalled(kWatchdogGameSlot)) {
                std::this_thread::sleep_for(kServiceSleep);
                continue;
            }
        }
        // An extraction runs or the game thread hangs: keep the menus and dialogs alive.
        if (GameEngine* engine = GameEngine::GetInstance()) {
            engine->RenderGuiOnlyFrame();
        }
        std::this_thread::sleep_for(kBlockedTurnSleep);
    }
}

bool Game_ChooseWorkingDirectory(std::string& error) {
    if (const std::string home = Environment("CORRAN_HOME"); !home.empty()) {
        // The user chose where the files go: a home that is missing is made, and one
        // that cannot be used stops the start rather than scatter them elsewhere.
        std::error_code failure;
        if (fs::create_directories(home, failure)) {
            SPDLOG_INFO("Made the home folder {}", Corran::EscapeForLog(home));
        }
        if (!failure) {
            fs::current_path(home, failure);
        }
        if (failure) {
            error = "the home folder " + Corran::EscapeForLog(home) +
                    " that CORRAN_HOME names cannot be used: " + failure.message();
            return false;
        }
        return true;
    }
    if (const std::string image = Environment("APPIMAGE"); !image.empty()) {
        EnterDirectory(WithoutTrailingSeparators(fs::path(image).parent_path()));
        return true;
    }
    const std::string executable = Corran::Context::GetExecutableDirectory();
    if (!executable.empty() && executable != ".") {
        EnterDirectory(executable);
    }
    return true;
}

int Game_ProcessMain(int argc, char** argv) {
    if (LaunchArgs_AsksForHelp(argc, argv)) {
        std::fputs(LaunchArgs_Usage(), stdout);
        return 0;
    }
    Corran::InstallStopSignalHandlers();
    const Corran::LastResortStop lastResort;
    Corran::HoldEarlyLogMessages();
    Process_SetUtf8Locale();
    Process_BeginTimerResolution();
    std::error_code error;
    std::vector<std::string> arguments = LaunchArgs_ResolvePaths(argc, argv, fs::current_path(error));
    std::string scriptError;
    const std::string scriptFile = LaunchArgs_TakeScript(arguments, scriptError);
    std::optional<PadScript> script;
    if (scriptError.empty() && !scriptFile.empty()) {
        script = PadScript::Load(scriptFile, scriptError);
        scriptError =
            script.has_value() ? "" : "the script " + Corran::EscapeForLog(scriptFile) + " is refused: " + scriptError;
    }
    if (!scriptError.empty()) {
        std::fprintf(stderr, "Quorvane: %s\n", scriptError.c_str());
        Process_EndTimerResolution();
        return 2;
    }
    std::vector<char*> resolvedArgv;
    for (std::string& argument : arguments) {
        resolvedArgv.push_back(argument.data());
    }
    resolvedArgv.push_back(nullptr);
    if (std::string homeError; !Game_ChooseWorkingDirectory(homeError)) {
        std::fprintf(stderr, "Quorvane: %s\n", homeError.c_str());
        Process_EndTimerResolution();
        return 2;
    }
    if (std::string lockError; HomeLock_Take(lockError) == HomeLockResult::InUse) {
        return ExitHomeInUse();
    } else if (!lockError.empty()) {
        SPDLOG_WARN("The home folder could not be locked ({}); a second program started on it is not refused",
                    lockError);
    }

    StartupWatch_Begin();
    GameEngine::Create(static_cast<int>(arguments.size()), resolvedArgv.data());
    StartupWatch_End();
    if (Corran::IsStopRequested()) {
        return ExitStoppedStartUp();
    }
    if (!WindowRunning()) {
        return ExitWithoutWindow();
    }
    if (script.has_value()) {
        PadScript_Play(std::move(*script), scriptFile);
    }
    Game_RegisterWithHost();
    game_boot();
    ThreadWatchdog_Start();

    std::thread gameThread(Game_ThreadMain);
    Corran::MarkEndProgress("the game's run");
    Game_RunServiceLoop();
    ExitProcess(gameThread);
    // Destroying the context saves the configuration; the home is let go after the
    // last write, so that a relaunched program finds it free.
    Corran::Context::DestroyInstance();
    Corran::MarkEndProgress("letting the home go");
    HomeLock_Release();
    GameEngine::RelaunchIfRequested();
    return 0;
}
