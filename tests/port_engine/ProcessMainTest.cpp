// The whole program in a child process, over a screenless game window, in a prepared
// folder with synthetic "quorvane.v2k" and "qz.v2k": start-up, both loops turning with
// the game's frame, and the ordered exit on "quit" or on the window's close, with exit
// code 0 and no thread of the program left.
//
// Each scenario runs in a process of its own (the program's state is process-wide);
// it reports what it found wrong on stderr and exits with 1.
#include "TestGameWindow.h"
#include "core1/init.h"
#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/debug/Console.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/ErrorBox.h"
#include "corran/utils/LastResortStop.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "port/DevTools/ThreadWatchdog.h"
#include "port/DevTools/ThreadWatchdogReport.h"
#include "port/Engine.h"
#include "port/Game.h"
#include "port/HomeLock.h"
#include "port/InitRegistry.h"
#include "port/LaunchArgs.h"
#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>
#include <spdlog/async.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace process_main_test {

namespace {

namespace fs = std::filesystem;

std::mutex sRunsMutex;
std::vector<std::string> sRuns;

void Record(const std::string& run) {
    std::lock_guard lock(sRunsMutex);
    sRuns.push_back(run + (Game_IsGameThread() ? "@game" : "@main"));
}

RegisterInitFunc sStarInit([] { Record("star"); }, {});
RegisterInitFunc sBootInit([] { Record("boot"); }, { "BOOT" });
RegisterInitFunc sSettingInit([] { Record("setting"); }, { "gTest.Main.Setting" });

// The names of the process's threads.
std::vector<std::string> Threads() {
    std::vector<std::string> names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name = qztest::ReadFile(task.path() / "comm");
        names.push_back(name.substr(0, name.find('\n')));
    }
    return names;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

// Collects what a scenario found wrong.
class Findings {
  public:
    void Check(bool condition, const std::string& what) {
        if (!condition) {
            std::fprintf(stderr, "FAILED: %s\n", what.c_str());
            mFailed = true;
        }
    }
    int ExitCode() const { return mFailed ? 1 : 0; }

  private:
    bool mFailed = false;
};

// Runs the program in a prepared folder; during the run, `during` acts from another
// thread once both loops have turned a while. Answers the program's exit code.
int RunProgram(Findings& findings, const std::shared_ptr<qztest::TestGameWindow>& window,
               const std::vector<std::string>& arguments, const std::function<void()>& during) {
    qztest::WriteZip("quorvane.v2k", { { "manifest.json", R"({"name": "Quorvane"})" } });
    qztest::WriteZip("qz.v2k", { { "entry", "game bytes" }, qztest::CurrentPortVersionEntry() });
    qztest::WriteExtractorAssetsFolder();
    setenv("CORRAN_HOME", fs::current_path().c_str(), 1);
    GameEngine::SetWindowFactory([window] { return window; });

    std::atomic<bool> ended { false };
    std::thread helper([&] {
        // The start-up takes what the machine gives it, as long as the program works
        // at it; from the game's first frame on, both loops must keep turning.
        const bool started = qztest::WaitUntil([&] { return game_frame_count() >= 1 || ended.load(); });
        findings.Check(started && !ended.load(), "the program starts its game frames");
        if (ended.load()) {
            return;
        }
        const bool turning = qztest::WaitUntil([&] { return game_frame_count() >= 3 && window->eventTurns >= 20; },
                                               [&] { return int64_t { game_frame_count() } + window->eventTurns; });
        findings.Check(turning, "both loops turn");
        during();
    });
    std::vector<std::string> words = { "quorvane" };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    const int code = Game_ProcessMain(static_cast<int>(argv.size()), argv.data());
    ended = true;
    helper.join();
    GameEngine::SetWindowFactory(nullptr);
    return code;
}

bool GameArchiveMounted() {
    const auto archives = Corran::Context::GetInstance()->GetResourceManager()->GetArchiveManager()->GetArchives();
    for (const auto& archive : *archives) {
        if (archive->GetPath().ends_with("qz.v2k")) {
            return true;
        }
    }
    return false;
}

int QuitCommandScenario() {
    Findings findings;
    qztest::TempDir dir;
    auto window = std::make_shared<qztest::TestGameWindow>();
    const auto threadsBefore = Threads();
    std::atomic<bool> settingRan { false };
    const int code = RunProgram(findings, window, {}, [&] {
        findings.Check(GameArchiveMounted(), "the game archive is mounted");
        // What committing a changed setting does: its init functions run on the game
        // thread at the start of its next turn.
        Game_PostToGameThread([&] {
            InitRegistry::Run("gTest.Main.Setting");
            settingRan = true;
        });
        findings.Check(qztest::WaitUntil([&] { return settingRan.load(); }), "the setting's functions ran");
        Corran::Context::GetInstance()->GetConsole()->Run("quit", nullptr);
    });
    findings.Check(code == 0, "exit code 0, not " + std::to_string(code));
    findings.Check(!window->running.load(), "the window was closed");
    {
        std::lock_guard lock(sRunsMutex);
        // A function filed under a setting alone is filed under "*" too.
        findings.Check(sRuns == std::vector<std::string> { "star@main", "setting@main", "boot@main", "setting@game" },
                       "init functions ran in the order \"*\", \"BOOT\" on the main thread, then the setting's "
                       "on the game thread: " +
                           Joined(sRuns));
    }
    // A task queued once the game thread has finished runs at once.
    bool ranAtOnce = false;
    Game_PostToGameThread([&] { ranAtOnce = true; });
    findings.Check(ranAtOnce, "a late task runs at once");
    findings.Check(fs::exists("quorvane.cfg.json"), "the configuration was saved");
    findings.Check(fs::exists("logs/Quorvane.log"), "the log file was written");
    // The logging library's own pool, which the framework's logging set-up starts, has
    // one worker that lives until the process ends; every other thread is gone.
    const size_t libraryThreads = spdlog::thread_pool() != nullptr ? 1 : 0;
    const auto threadsAfter = Threads();
    findings.Check(threadsAfter.size() <= threadsBefore.size() + libraryThreads,
                   "no thread left: " + Joined(threadsBefore) + " before, " + Joined(threadsAfter) + " after");
    return findings.ExitCode();
}

// Closing the window while the game thread waits in the call slot: the main loop still
// serves the call, the game thread finishes its turn, and the exit goes on.
int WindowCloseScenario() {
    Findings findings;
    qztest::TempDir dir;
    auto window = std::make_shared<qztest::TestGameWindow>();
    std::atomic<bool> served { false };
    std::atomic<bool> returned { false };
    const int code = RunProgram(findings, window, {}, [&] {
        Game_PostToGameThread([&] {
            window->Close();
            port_runOnRenderThread([](void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }, &served);
            returned = true;
        });
    });
    findings.Check(code == 0, "exit code 0, not " + std::to_string(code));
    findings.Check(served.load(), "the call posted after the close was served");
    findings.Check(returned.load(), "the game thread's task finished");
    return findings.ExitCode();
}

// The disk's own operations, each sync taking a second: a USB stick, a network home.
class SlowDiskLayer final : public Corran::FileLayer {
  public:
    static constexpr auto kSync = std::chrono::seconds(1);

    std::unique_ptr<Corran::WritableFile> CreateBeside(const fs::path& target, fs::path& temporary,
                                                       std::error_code& error) override {
        auto file = mDisk.CreateBeside(target, temporary, error);
        return file != nullptr ? std::make_unique<SlowFile>(*this, std::move(file)) : nullptr;
    }
    std::error_code Replace(const fs::path& from, const fs::path& to) override { return mDisk.Replace(from, to); }
    std::error_code SyncFolder(const fs::path& folder) override {
        Slow();
        return mDisk.SyncFolder(folder);
    }
    void Remove(const fs::path& path) override { mDisk.Remove(path); }
    // The syncs made so far.
    int Syncs() const { return mSyncs.load(); }

  private:
    void Slow() {
        mSyncs++;
        std::this_thread::sleep_for(kSync);
    }

    class SlowFile final : public Corran::WritableFile {
      public:
        SlowFile(SlowDiskLayer& layer, std::unique_ptr<Corran::WritableFile> file)
            : mLayer(layer), mFile(std::move(file)) {}
        std::error_code Write(std::string_view bytes) override { return mFile->Write(bytes); }
        std::error_code Sync() override {
            mLayer.Slow();
            return mFile->Sync();
        }
        std::error_code Close() override { return mFile->Close(); }

      private:
        SlowDiskLayer& mLayer;
        std::unique_ptr<Corran::WritableFile> mFile;
    };

    Corran::FileLayer& mDisk = Bytestream::DiskFileLayer();
    std::atomic<int> mSyncs { 0 };
};

// The stop on a slow disk, asked by a termination signal or by the window's close: the
// end writes its files a second per sync, longer in all than the last resort lets a
// held end stand still, and is never cut while it works. It saves the configuration
// and exits with 0; the log has no line of the last resort.
int SlowDiskEndScenario(bool bySignal) {
    Findings findings;
    qztest::TempDir dir;
    qztest::WriteFile("quorvane.cfg.json", R"({"Window": {"Width": 800, "Height": 600}})");
    auto window = std::make_shared<qztest::TestGameWindow>();
    SlowDiskLayer disk;
    const int code = RunProgram(findings, window, {}, [&] {
        // The player moved the window: the end has its new place to save.
        Corran::Context::GetInstance()->GetConfig()->SetInt("Window.PositionX", 321);
        Corran::UseFileLayer(&disk);
        if (bySignal) {
            findings.Check(kill(getpid(), SIGTERM) == 0, "the signal is sent");
        } else {
            // What the window's close does.
            Corran::RequestStop();
            window->Close();
        }
    });
    Corran::UseFileLayer(nullptr);
    findings.Check(code == 0, "exit code 0, not " + std::to_string(code));
    findings.Check(disk.Syncs() * SlowDiskLayer::kSync > Corran::StopDeadline::kHeldEnd,
                   "the end synced for longer than a held end may stand still: " + std::to_string(disk.Syncs()) +
                       " syncs");
    const std::string saved = qztest::ReadFile("quorvane.cfg.json");
    findings.Check(saved.find("\"PositionX\": 321") != std::string::npos, "the window's state is saved: " + saved);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    findings.Check(log.find("ended the process without") == std::string::npos, "no last resort: " + log);
    return findings.ExitCode();
}

// A fault on a thread of neither loop: its box (a stand-in on the faulting thread) stays
// up while the watchdog's clock, which the case moves, passes the game thread's stall
// bound and a second fault comes on another thread. The game makes no further turn, the
// watchdog flags no stall, and the process ends by the first fault's signal whichever
// way the box ends.
enum class CrashEnd { BoxClosed, TerminationSignal, WindowClosed };

struct CrashEndCase {
    CrashEnd end;
    const char* name;
};

constexpr int32_t kGameSlot = 2;
// Under the 2 s past which the watchdog takes itself for held up and counts anew; four
// steps pass the game slot's 5 s.
constexpr int64_t kWatchdogStepNs = 1900 * 1000000LL;
constexpr int kWatchdogSteps = 4;
// Only turns a process that does not end into a failure.
constexpr auto kEndGuard = std::chrono::seconds(30);

std::atomic<int64_t> sWatchdogNow { 1000 * 1000000000LL };
std::shared_ptr<qztest::TestGameWindow> sCrashWindow;
CrashEnd sCrashEnd = CrashEnd::BoxClosed;
std::atomic<bool> sSecondFaultDue { false };
// Set as the second fault comes: the thread sleeps after it only in its handler.
std::atomic<pid_t> sSecondFaultThread { 0 };
int* volatile sNowhere = nullptr;
volatile int sZero = 0;
volatile int sSink = 0;

int64_t CaseWatchdogClock() {
    return sWatchdogNow.load();
}

__attribute__((no_sanitize("undefined"), noinline)) void DivideByZero() {
    sSink = sSink / sZero;
}

__attribute__((no_sanitize("address", "undefined"), noinline)) void WriteNull() {
    *sNowhere = 1;
}

[[noreturn]] void FailCrashScene(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    std::_Exit(1);
}

// The "status" file of a thread of this process; empty once it is gone.
std::string ThreadStatus(pid_t thread) {
    return qztest::ReadFile("/proc/self/task/" + std::to_string(thread) + "/status");
}

// How often the thread has waited (its voluntary switches); -1 once it is gone.
int64_t WaitsOf(pid_t thread) {
    constexpr std::string_view kField = "\nvoluntary_ctxt_switches:";
    const std::string status = ThreadStatus(thread);
    const size_t field = status.find(kField);
    return field == std::string::npos ? -1 : std::stoll(status.substr(field + kField.size()));
}

bool Sleeping(pid_t thread) {
    return ThreadStatus(thread).find("\nState:\tS") != std::string::npos;
}

pid_t ThreadNamed(const std::string& name) {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        if (qztest::ReadFile(task.path() / "comm") == name + "\n") {
            return std::stoi(task.path().filename().string());
        }
    }
    return 0;
}

void HoldCrashBox(const char*, const char*) {
    const int32_t framesAtBox = game_frame_count();
    const pid_t watchdog = ThreadNamed("watchdog");
    if (watchdog == 0) {
        FailCrashScene("the watchdog's thread runs");
    }
    for (int step = 0; step < kWatchdogSteps; step++) {
        sWatchdogNow += kWatchdogStepNs;
        // Two of its waits end: a whole pass came after the clock moved.
        const int64_t waits = WaitsOf(watchdog);
        if (!qztest::WaitUntil(
                [&] { return WaitsOf(watchdog) >= waits + 2 || ThreadWatchdog_IsStalled(kGameSlot); })) {
            FailCrashScene("the watchdog's thread makes its passes");
        }
    }
    if (ThreadWatchdog_IsStalled(kGameSlot)) {
        FailCrashScene("the watchdog flagged the held game thread");
    }
    // A turn under way at the fault may end.
    if (game_frame_count() > framesAtBox + 1) {
        FailCrashScene("the game turned on from frame " + std::to_string(framesAtBox) + " to " +
                       std::to_string(game_frame_count()) + " under the box");
    }
    sSecondFaultDue = true;
    // The second fault waits in its handler.
    if (!qztest::WaitUntil([] { return sSecondFaultThread != 0 && Sleeping(sSecondFaultThread); })) {
        FailCrashScene("the second fault waits in its handler");
    }
    switch (sCrashEnd) {
        case CrashEnd::BoxClosed:
            return;
        case CrashEnd::TerminationSignal:
            kill(getpid(), SIGTERM);
            break;
        case CrashEnd::WindowClosed:
            // What the window's close does.
            Corran::RequestStop();
            sCrashWindow->Close();
            break;
    }
    std::this_thread::sleep_for(kEndGuard);
    FailCrashScene("the process outlived its crash's end");
}

int CrashBoxScenario(CrashEnd end) {
    Findings findings;
    qztest::TempDir dir;
    sCrashWindow = std::make_shared<qztest::TestGameWindow>();
    sCrashEnd = end;
    ThreadWatchdog_SetClock(CaseWatchdogClock);
    Corran::SetErrorBoxHandler(HoldCrashBox);
    RunProgram(findings, sCrashWindow, {}, [] {
        // A thread of the program's time, not one the box's handler started.
        std::thread([] {
            while (!sSecondFaultDue) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sSecondFaultThread = gettid();
            WriteNull();
        }).detach();
        DivideByZero();
    });
    findings.Check(false, "the program ran on after its crash");
    return findings.ExitCode();
}

// A "-hack" naming an archive that is not there: the message is logged and the user's
// mod lists stay as they were in the configuration.
int MissingRomhackScenario() {
    Findings findings;
    qztest::TempDir dir;
    fs::create_directories("mods");
    // Every listed mod has its archive: the mod manager keeps the lists as they are.
    for (const char* name : { "mods/present.v2k", "mods/mine.v2k", "mods/theirs.v2k" }) {
        qztest::WriteZip(name, { { "entry", "bytes" } });
    }
    const std::string config =
        R"({"CVars": {"gSettings": {"EnabledMods": "mine|present", "DisabledMods": "theirs"}}})";
    qztest::WriteFile("quorvane.cfg.json", config);
    auto window = std::make_shared<qztest::TestGameWindow>();
    const int code = RunProgram(findings, window, { "-hack", "absent" }, [&] { window->Close(); });
    findings.Check(code == 0, "exit code 0, not " + std::to_string(code));
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    const size_t logged = log.find("[error] [Launch] -hack 'absent': no matching .v2k under mods/. Available: ");
    findings.Check(logged != std::string::npos && log.find("present", logged) != std::string::npos,
                   "the missing romhack is logged: " + log);
    const std::string saved = qztest::ReadFile("quorvane.cfg.json");
    findings.Check(saved.find("\"EnabledMods\": \"mine|present\"") != std::string::npos &&
                       saved.find("\"DisabledMods\": \"theirs\"") != std::string::npos,
                   "the mod lists are kept: " + saved);
    return findings.ExitCode();
}

// A configuration that does not parse is moved aside before anything can overwrite it;
// a "mods" link that leads nowhere is reported, and the program runs without mods. Both
// happen before the log file exists and are found in it.
int UnreadableFilesScenario() {
    Findings findings;
    qztest::TempDir dir;
    const std::string broken = R"({"CVars": {"gSettings": )";
    qztest::WriteFile("quorvane.cfg.json", broken);
    fs::create_directory_symlink("nowhere", "mods");
    auto window = std::make_shared<qztest::TestGameWindow>();
    const int code = RunProgram(findings, window, {}, [&] { window->Close(); });
    findings.Check(code == 0, "exit code 0, not " + std::to_string(code));
    std::string movedAside;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with("quorvane.cfg_invalid_")) {
            movedAside = entry.path().filename().string();
        }
    }
    findings.Check(!movedAside.empty() && qztest::ReadFile(movedAside) == broken,
                   "the unreadable configuration is kept aside");
    findings.Check(qztest::ReadFile("quorvane.cfg.json") != broken, "a fresh configuration was saved");
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    findings.Check(log.find("[error] Failed to parse config file ./quorvane.cfg.json") != std::string::npos,
                   "the parse error is in the log file: " + log);
    findings.Check(log.find("to ./" + movedAside + "; starting with default settings") != std::string::npos,
                   "where the configuration went is in the log file: " + log);
    findings.Check(log.find("[error] The mods folder ./mods links to nowhere, which is not a folder") !=
                       std::string::npos,
                   "the dangling link is in the log file: " + log);
    findings.Check(fs::is_symlink("mods"), "the link is left as it was");
    return findings.ExitCode();
}

// A file where the mods folder belongs: reported, and the program runs on without mods.
int ModsFolderBlockedScenario() {
    Findings findings;
    qztest::TempDir dir;
    qztest::WriteFile("mods", "not a folder");
    auto window = std::make_shared<qztest::TestGameWindow>();
    const int code = RunProgram(findings, window, {}, [&] { window->Close(); });
    findings.Check(code == 0, "exit code 0, not " + std::to_string(code));
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    findings.Check(log.find("[error] Cannot create the mods folder ./mods: ") != std::string::npos,
                   "the blocked folder is in the log file: " + log);
    findings.Check(qztest::ReadFile("mods") == "not a folder", "the file is left as it was");
    return findings.ExitCode();
}

// Without a window (no display) the program ends at once with a non-zero code and
// says so on standard error and in its log.
int NoWindowScenario() {
    Findings findings;
    qztest::TempDir dir;
    qztest::WriteZip("quorvane.v2k", { { "manifest.json", R"({"name": "Quorvane"})" } });
    setenv("CORRAN_HOME", fs::current_path().c_str(), 1);
    auto window = std::make_shared<qztest::TestGameWindow>();
    window->running = false;
    GameEngine::SetWindowFactory([window] { return window; });
    char name[] = "quorvane";
    char* argv[] = { name, nullptr };
    const int code = Game_ProcessMain(1, argv);
    GameEngine::SetWindowFactory(nullptr);
    findings.Check(code == 1, "exit code 1, not " + std::to_string(code));
    findings.Check(game_frame_count() == 0, "the game did not run");
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    findings.Check(log.find("[critical] Quorvane cannot run without its window") != std::string::npos,
                   "the reason is in the log file: " + log);
    return findings.ExitCode();
}

// "--help" (or "-h") prints the usage and ends with 0 before anything starts: no
// window, no log, no configuration and no ROM looked for; "--help" as a hack's name
// is that name.
int HelpScenario() {
    Findings findings;
    qztest::TempDir dir;
    setenv("CORRAN_HOME", fs::current_path().c_str(), 1);
    auto window = std::make_shared<qztest::TestGameWindow>();
    window->running = false;
    GameEngine::SetWindowFactory([window] { return window; });
    for (const char* option : { "--help", "-h" }) {
        std::fflush(stdout);
        findings.Check(std::freopen("usage.txt", "w", stdout) != nullptr, "stdout goes to a file");
        std::string program = "quorvane";
        std::string asked = option;
        char* argv[] = { program.data(), asked.data(), nullptr };
        const int code = Game_ProcessMain(2, argv);
        std::fflush(stdout);
        findings.Check(code == 0, std::string(option) + ": exit code 0, not " + std::to_string(code));
        findings.Check(qztest::ReadFile("usage.txt").starts_with("Usage: quorvane [ROM] [-hack NAME]"),
                       std::string(option) + ": the usage is printed");
        fs::remove("usage.txt");
        findings.Check(fs::is_empty(fs::current_path()), std::string(option) + ": nothing is written");
    }
    std::string program = "quorvane";
    std::string hack = "-hack";
    std::string name = "--help";
    char* named[] = { program.data(), hack.data(), name.data(), nullptr };
    findings.Check(!LaunchArgs_AsksForHelp(3, named), "a hack named --help is no question");
    GameEngine::SetWindowFactory(nullptr);
    return findings.ExitCode();
}

// What the home holds: every entry below it with its size, in name order.
std::vector<std::string> HomeEntries() {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        std::error_code error;
        const auto size = entry.is_regular_file(error) ? entry.file_size(error) : 0;
        entries.push_back(entry.path().string() + " " + std::to_string(size));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string sErrorBoxText;

void RecordErrorBox(const char*, const char* text) {
    sErrorBoxText = text;
}

// Another program holds the home: this one is told so in a box and on standard
// error, exits with 3 and writes nothing in the home. Without a display the notice
// window cannot open, and the system's box is asked.
int HomeInUseScenario() {
    Findings findings;
    qztest::TempDir dir;
    unsetenv("DISPLAY");
    qztest::WriteZip("quorvane.v2k", { { "manifest.json", R"({"name": "Quorvane"})" } });
    qztest::WriteFile("quorvane.cfg.json", R"({"Window": {"Width": 800, "Height": 600}})");
    setenv("CORRAN_HOME", fs::current_path().c_str(), 1);
    // The other program's hold, taken through a description of its own.
    const int other = ::open(kHomeLockFileName, O_RDWR | O_CREAT, 0644);
    findings.Check(other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) == 0, "the other program holds the home");
    const std::vector<std::string> before = HomeEntries();
    Corran::SetErrorBoxHandler(RecordErrorBox);
    bool windowMade = false;
    GameEngine::SetWindowFactory([&windowMade] {
        windowMade = true;
        return std::make_shared<qztest::TestGameWindow>();
    });
    char name[] = "quorvane";
    char* argv[] = { name, nullptr };
    const int code = Game_ProcessMain(1, argv);
    GameEngine::SetWindowFactory(nullptr);
    findings.Check(code == 3, "exit code 3, not " + std::to_string(code));
    findings.Check(!windowMade, "no window was made");
    findings.Check(HomeEntries() == before, "the home is as it was");
    findings.Check(sErrorBoxText.find("Quorvane is already running with its files in ") == 0,
                   "the box tells why: " + sErrorBoxText);
    return findings.ExitCode();
}

class ProcessMainTest : public testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProcessMainTest, QuitEndsBothLoopsAndTheProgramInOrder) {
    EXPECT_EXIT(std::exit(QuitCommandScenario()), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessMainTest, ClosingTheWindowEndsTheProgramEvenWithACallPosted) {
    EXPECT_EXIT(std::exit(WindowCloseScenario()), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessMainTest, ASlowDiskNeverCutsTheEndAfterATerminationSignal) {
    EXPECT_EXIT(std::exit(SlowDiskEndScenario(true)), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessMainTest, ASlowDiskNeverCutsTheEndAfterTheWindowsClose) {
    EXPECT_EXIT(std::exit(SlowDiskEndScenario(false)), testing::ExitedWithCode(0), "");
}

class ProcessMainCrashTest : public ProcessMainTest, public testing::WithParamInterface<CrashEndCase> {};

TEST_P(ProcessMainCrashTest, ACrashsBoxHoldsTheGameAndTheWatchdogAndTheProcessEndsByTheFirstFault) {
    EXPECT_EXIT(CrashBoxScenario(GetParam().end), testing::KilledBySignal(SIGFPE), "");
}

INSTANTIATE_TEST_SUITE_P(Ends, ProcessMainCrashTest,
                         testing::Values(CrashEndCase { CrashEnd::BoxClosed, "BoxClosed" },
                                         CrashEndCase { CrashEnd::TerminationSignal, "TerminationSignal" },
                                         CrashEndCase { CrashEnd::WindowClosed, "WindowClosed" }),
                         [](const testing::TestParamInfo<CrashEndCase>& info) { return std::string(info.param.name); });

TEST_F(ProcessMainTest, AMissingRomhackIsLoggedAndTheModListsStay) {
    EXPECT_EXIT(std::exit(MissingRomhackScenario()), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessMainTest, UnreadableConfigurationAndDanglingModsLinkAreReportedInTheLog) {
    EXPECT_EXIT(std::exit(UnreadableFilesScenario()), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessMainTest, AFileInPlaceOfTheModsFolderIsReportedAndTheProgramRuns) {
    EXPECT_EXIT(std::exit(ModsFolderBlockedScenario()), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessMainTest, HelpPrintsTheUsageAndWritesNothing) {
    EXPECT_EXIT(std::exit(HelpScenario()), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessMainTest, WithoutAWindowTheProgramEndsWithAnErrorCode) {
    EXPECT_EXIT(std::exit(NoWindowScenario()), testing::ExitedWithCode(0),
                "Quorvane cannot run without its window \\(is a display available\\?\\); .*logs/Quorvane.log");
}

TEST_F(ProcessMainTest, ASecondProgramOnAHomeInUseIsToldAndWritesNothing) {
    EXPECT_EXIT(std::exit(HomeInUseScenario()), testing::ExitedWithCode(0),
                "Quorvane: Quorvane is already running with its files in .*\\. Close it first, or start this one "
                "with another home folder \\(CORRAN_HOME\\)\\.");
}

} // namespace

}  // namespace process_main_test
