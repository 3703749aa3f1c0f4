/*
 * Runs the program as a child process on a private X server and judges it from outside, by its
 * window's pixels, its log, its CPU time and its exit. SetUp opens the display and writes the
 * archives, Start spawns the child and ties mScreen to it, and the waits then poll for their
 * condition with CPU time as the sign of life. Ended() is where the waits notice an exit: it reaps
 * the child, stores its status and CPU time and sets mPid to 0, which the other methods read as no
 * process left.
 */
#include "ProgramHarness.h"

#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/ProjectPaths.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qztest {

namespace fs = std::filesystem;

// An empty text gives 0: rfind then returns npos, npos + 1 wraps to 0, and the loop finds no field
// to read.
int64_t CpuTicks(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the command's name, which ends with the last ')': the state
    // first, user and system time 12th and 13th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    int64_t user = 0, system = 0;
    for (int i = 1; i <= 13 && fields >> field; i++) {
        if (i == 12) {
            user = std::stoll(field);
        } else if (i == 13) {
            system = std::stoll(field);
        }
    }
    return user + system;
}

Box BoxOf(const WindowPicture& picture, Rgb colour) {
    // Starts inside out, so the first match sets all four sides. A single match at (2, 1) gives {
    // 2, 1, 2, 1 } with area 1; with no match, left stays past right and Area() is 0.
    Box box { picture.width, picture.height, -1, -1 };
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            if (picture.At(x, y) == colour) {
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
            }
        }
    }
    return box;
}

std::vector<RowBand> RowBandsOf(const WindowPicture& picture, Rgb colour) {
    std::vector<RowBand> bands;
    for (int y = 0; y < picture.height; y++) {
        bool holds = false;
        for (int x = 0; x < picture.width && !holds; x++) {
            holds = picture.At(x, y) == colour;
        }
        // A row extends the last band only when it directly follows it: matches in rows 2, 3 and 5
        // give { 2, 3 } and { 5, 5 }.
        if (holds && !bands.empty() && bands.back().bottom == y - 1) {
            bands.back().bottom = y;
        } else if (holds) {
            bands.push_back({ y, y });
        }
    }
    return bands;
}

std::string ScreenshotPath(const std::string& name) {
    // Null outside a running test, so paths can only be asked for from a case, its SetUp or its
    // TearDown.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = std::string(test->test_suite_name()) + "." + test->name();
    // Names of parameterised tests contain '/', which would nest folders: "Suite/0" becomes
    // "Suite_0".
    for (char& c : folder) {
        c = c == '/' ? '_' : c;
    }
    return (fs::path(qztest::BuildPath()) / "tests" / "program_screenshots" / folder / name).string();
}

void ProgramHarness::SetUp() {
    const ScreenSize size = DisplaySize();
    mPrivate.emplace(size.width, size.height);
    if (mPrivate->Name().empty()) {
        GTEST_SKIP() << "no X server of the case's own could start to show the program's window on: install Xvfb";
    }
    mDisplayName = mPrivate->Name();
    mScreen.Reconnect(mDisplayName);
    ASSERT_TRUE(mScreen.IsOpen()) << "the case's own X server " << mDisplayName << " takes no connection";
    WriteZip("quorvane.v2k", { { "manifest.json", R"({"name": "Quorvane"})" } });
    WriteGameArchive({}, {});
}

void ProgramHarness::WriteGameArchive(const std::vector<AssetTableRow>& rows, std::vector<ZipEntry> assets) {
    assets.push_back({ "entry", "game bytes" });
    assets.push_back({ kAssetTablePath, AssetTableEntry(rows) });
    assets.push_back(CurrentPortVersionEntry());
    WriteZip("qz.v2k", assets);
}

void ProgramHarness::TearDown() {
    // The guard matters beyond saving a call: kill() with pid 0 would signal this process's whole
    // group.
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    // The program's log outlives the test's folder beside its screenshots.
    std::error_code error;
    const fs::path kept = ScreenshotPath("Quorvane.log");
    if (fs::exists("logs/Quorvane.log")) {
        // Failures land in error and are dropped, so a log that cannot be copied does not fail the
        // case.
        fs::create_directories(kept.parent_path(), error);
        fs::copy_file("logs/Quorvane.log", kept, fs::copy_options::overwrite_existing, error);
    }
    EndDisplay();
}

void ProgramHarness::EndDisplay() {
    EXPECT_FALSE(mScreen.Lost()) << "the connection to the case's X server " << mDisplayName << " was lost";
    mScreen.Close();
    // Runs the PrivateDisplay destructor, which keeps signalling the server until it has ended. On
    // a second call, from TearDown after a case ended its display itself, the optional is already
    // empty.
    mPrivate.reset();
}

void ProgramHarness::Start(std::vector<std::string> arguments) {
    // SDL's dummy audio driver stands for a sound card the test machine may lack.
    // The case's own entries come first: a name's first entry is the one the program reads.
    std::vector<std::string> environment = mEnvironment;
    environment.insert(environment.end(), { "CORRAN_HOME=" + mDir.Path().string(), "LSAN_OPTIONS=detect_leaks=0",
                                            "SDL_AUDIODRIVER=dummy" });
    if (!mDisplayName.empty()) {
        environment.push_back("DISPLAY=" + mDisplayName);
    }
    // The software OpenGL driver draws on the program's own thread: its worker threads
    // would only contend with the case and the X server for the test machine's few
    // cores.
    if (std::getenv("LP_NUM_THREADS") == nullptr) {
        // A value set in the test's own environment is respected: it is carried over by the loop
        // below.
        environment.push_back("LP_NUM_THREADS=0");
    }
    for (char** entry = environ; *entry != nullptr; entry++) {
        const std::string text(*entry);
        // rfind from position 0 matches only at the start of the entry, so this leaves out just
        // the variables set above. Names from mEnvironment are not filtered; their inherited
        // duplicates simply come later.
        if (text.rfind("CORRAN_HOME=", 0) != 0 && text.rfind("LSAN_OPTIONS=", 0) != 0 &&
            text.rfind("SDL_AUDIODRIVER=", 0) != 0 && (mDisplayName.empty() || text.rfind("DISPLAY=", 0) != 0)) {
            environment.emplace_back(*entry);
        }
    }
    std::vector<char*> envp;
    // The pointers lead into the strings of environment, which must not grow or change from here
    // until the spawn. The same holds for arguments and argv below.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = fs::path(qztest::BuildPath()) / "src" / "quorvane";
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!mConsoleFile.empty()) {
        // Standard error is duplicated from standard output after the open, so both share one file
        // offset and do not overwrite each other. Each Start empties the file first.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, mConsoleFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    const int spawned = posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    // Only this program's window is looked at: a window another program left on the
    // display under the same title is not this one.
    mScreen.FollowProcess(mPid);
}

int64_t ProgramHarness::FramesPresented() {
    // The first negative answer switches to counting looks for good, since mDamageReported then
    // stays false and the screen is not asked again. Four looks then count as 12 frames.
    const int64_t frames = mDamageReported ? mScreen.FramesPresented("Quorvane") : -1;
    mDamageReported = frames >= 0;
    return mDamageReported ? frames : mLooks * kFramesPerLook;
}

void ProgramHarness::NextLook() {
    // Without damage reports this is what makes the frame count grow; a wait that skipped it would
    // not advance. Three frames per 50 ms look amount to 60 a second.
    mLooks++;
    std::this_thread::sleep_for(std::chrono::milliseconds(mDamageReported ? 10 : 50));
}

void ProgramHarness::WaitForFrames(int64_t frames) {
    const int64_t start = FramesPresented();
    const auto giveUp = std::chrono::steady_clock::now() + kWaitSafetyNet;
    (void)WaitUntil(
        [&] {
            // Ended() comes first so that an exit is noticed and reaped here. The wait's result is
            // dropped: callers learn the outcome from the picture or from mPid.
            if (Ended() || FramesPresented() - start >= frames || std::chrono::steady_clock::now() > giveUp) {
                return true;
            }
            NextLook();
            return false;
        },
        [&] { return CpuTicks(mPid); });
}

std::optional<WindowPicture> ProgramHarness::CaptureAfter(int looks) {
    LetLooksPass(looks);
    return mScreen.Capture("Quorvane");
}

std::optional<WindowPicture> ProgramHarness::CaptureAfterFrames(int frames) {
    WaitForFrames(frames);
    return mScreen.Capture("Quorvane");
}

void ProgramHarness::LetLooksPass(int looks) {
    // Three looks are 9 frames; widening before the multiplication keeps a large count from
    // overflowing int.
    WaitForFrames(int64_t { looks } * kFramesPerLook);
}

void ProgramHarness::PressKeyForFrames(unsigned long keysym, int frames) {
    // EXPECT rather than ASSERT, so that the release below is still sent when the press or the
    // wait fails.
    EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, true));
    WaitForFrames(frames);
    EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, false));
}

void ProgramHarness::TapKey(unsigned long keysym, int looks) {
    EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, true));
    LetLooksPass(looks);
    EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, false));
    LetLooksPass(looks);
}

void ProgramHarness::ClickAt(int x, int y) {
    // A failed step returns from ClickAt only; the calling case goes on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", x, y));
    LetLooksPass(3);
    ASSERT_TRUE(mScreen.PressButton(true));
    LetLooksPass(3);
    ASSERT_TRUE(mScreen.PressButton(false));
    LetLooksPass(3);
}

void ProgramHarness::NoteWaitFailure(bool answered, int64_t frames, const WindowPicture* last) {
    const std::string presented = std::to_string(frames) + " frames presented";
    // Tested first because an ended program also makes the wait count as answered.
    if (mPid == 0) {
        mWaitFailure = "the program ended (status " + std::to_string(mStatus) + ") before the picture came";
    } else if (!answered) {
        mWaitFailure = "the program stood still for the stall guard before the picture came";
    } else if (last == nullptr) {
        mWaitFailure = "no window of the program showed in " + presented;
    } else {
        mWaitFailure = "the picture never came in " + presented;
    }
    // Shared by all cases of the process, so several timeouts in one case keep separate pictures.
    static int kept = 0;
    const std::string path = ScreenshotPath("timeout-" + std::to_string(++kept) + ".png");
    if (last != nullptr && last->Save(path)) {
        mWaitFailure += "; the last look is " + path;
    }
}

bool ProgramHarness::WaitForLog(const std::string& text) {
    return WaitForAnyLog({ text });
}

bool ProgramHarness::WaitForAnyLog(const std::vector<std::string>& texts) {
    const auto logged = [&] {
        const std::string log = ReadFile("logs/Quorvane.log");
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return log.find(text) != std::string::npos; });
    };
    // The log is read before Ended(), so a text already there counts even if the program has just
    // exited. When Ended() is what stops the wait, mPid is 0 and the result is false.
    return WaitUntil([&] { return logged() || Ended(); }, [&] { return CpuTicks(mPid); }, kPollInterval) && mPid > 0;
}

int ProgramHarness::WaitForExit() {
    return WaitUntil([&] { return Ended(); }, [&] { return CpuTicks(mPid); }, kPollInterval) ? mStatus : -1;
}

ProgramHarness::Ending ProgramHarness::SignalAndWaitForExit(int signal) {
    Ending ending;
    const int64_t framesBefore = FramesPresented();
    // Multiplying before dividing keeps the precision: at 100 ticks a second, 7 ticks are 70 ms.
    const int64_t cpuMsBefore = CpuTicks(mPid) * 1000 / sysconf(_SC_CLK_TCK);
    if (mPid <= 0 || kill(mPid, signal) != 0) {
        return ending;
    }
    ending.status = WaitForExit();
    // mCpuMsAtEnd is set by Ended() inside WaitForExit, so this must follow it.
    ending.cpuMs = mCpuMsAtEnd - cpuMsBefore;
    // The window's last reports are in once the program has gone.
    ending.frames = FramesPresented() - framesBefore;
    return ending;
}

bool ProgramHarness::Ended() {
    siginfo_t ended {};
    // WNOWAIT leaves the ended child unreaped, so its /proc entry can still be read below. With
    // WNOHANG a running child also returns 0, but with si_pid 0, hence the comparison.
    if (mPid <= 0 || waitid(P_PID, static_cast<id_t>(mPid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        ended.si_pid != mPid) {
        // True for a child reaped by an earlier call, and also before any Start.
        return mPid == 0;
    }
    // Its own threads' time, read before it is taken: what the system reports when it
    // takes it adds that of the processes it started and took itself.
    mCpuMsAtEnd = CpuTicks(mPid) * 1000 / sysconf(_SC_CLK_TCK);
    // The status is kept undecoded, as waitpid gives it: on Linux an exit code of 1 reads 256, an
    // end by SIGKILL 9.
    waitpid(mPid, &mStatus, 0);
    // Once reaped, the number may be given to another process, so it must not be signalled or
    // waited for again.
    mPid = 0;
    return true;
}

} // namespace qztest
