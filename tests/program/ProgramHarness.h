#pragma once
// The program itself started in a test's own folder with synthetic "quorvane.v2k" and
// "qz.v2k", watched through its log, its window on an X server of the case's own and
// its exit.
#include "PrivateDisplay.h"
#include "WindowPicture.h"

#include "support/AssetTable.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace qztest {

// The CPU time a process has used, in clock ticks (its progress); 0 once it is gone.
int64_t CpuTicks(pid_t pid);

// The smallest box around the pixels of a colour, right and bottom included; empty
// (left past right) when there are none.
struct Box {
    int left, top, right, bottom;
    int Area() const { return left > right ? 0 : (right - left + 1) * (bottom - top + 1); }
    bool operator==(const Box&) const = default;
};

Box BoxOf(const WindowPicture& picture, Rgb colour);

// A run of consecutive rows that hold a colour, top and bottom rows included.
struct RowBand {
    int top, bottom;
};
// The runs of rows holding any pixel of the colour, top to bottom.
std::vector<RowBand> RowBandsOf(const WindowPicture& picture, Rgb colour);

// Where a test leaves its screenshots: a folder of the build named after the test,
// which outlives the test's temporary folder.
std::string ScreenshotPath(const std::string& name);

class ProgramHarness : public testing::Test {
  protected:
    // A display of the case's own, a manifest archive and a game archive with an empty
    // asset table: the game finds none of its assets, which the asset layer reports as
    // warnings. No case shares its display, so cases may run side by side.
    void SetUp() override;
    void TearDown() override;

    // The size of the case's display: the shared test display's unless the case names
    // one.
    virtual ScreenSize DisplaySize() const { return { 1280, 1024 }; }
    // The display's server, which a case may stop to stand for a display that no longer
    // answers.
    pid_t DisplayServer() const { return mPrivate.has_value() ? mPrivate->Server() : 0; }
    // Ends the display's server under the program, the case's own connection first: the
    // X library would end the case's process too.
    void EndDisplay();

    static void WriteGameArchive(const std::vector<AssetTableRow>& rows, std::vector<ZipEntry> assets);

    // Starts the program with its home in the test's folder. The software OpenGL driver
    // that compiles the program's shaders is unloaded at exit and leaves allocations
    // the leak checker can no longer attribute, so the program's leak check is off here;
    // the headless runs of the whole program (port_engine) keep it.
    void Start(std::vector<std::string> arguments = {});
    // When set before Start, the file in the test's folder that the program's standard
    // output and error go to (what it logs before its log file exists).
    std::string mConsoleFile;
    // Entries ("NAME=value") the program's environment gets before the harness's own
    // and the test's, when set before Start.
    std::vector<std::string> mEnvironment;

    // True once the program's log holds text; false when the program ended first or
    // stood still (used no CPU time) for the guard.
    bool WaitForLog(const std::string& text);
    // The same for the first of several texts.
    bool WaitForAnyLog(const std::vector<std::string>& texts);

    // The waits below are bounded by the program's own progress, the frames it has
    // presented, counted in looks of kFramesPerLook frames each (about what a look
    // every 50 ms saw on an idle machine): a loaded machine that slows the program gives
    // it as many frames. The stall guard ends a wait on a program that used no CPU time
    // for a whole guard, and kWaitSafetyNet only keeps a program that neither presents
    // nor stands still from holding the test forever.
    static constexpr int kFramesPerLook = 3;
    // The least time between two looks of a wait for a picture: about six frames of a
    // program that presents sixty a second, and one of a program slowed by a loaded
    // machine.
    static constexpr auto kLookInterval = std::chrono::milliseconds(100);
    static constexpr int kMaxLooks = 400;
    static constexpr auto kWaitSafetyNet = std::chrono::minutes(10);
    // How often the waits for the log and for the exit ask: each look reads the log or
    // the program's state, and at the default pace (every 200 us) the case would read
    // them thousands of times a second beside the program it waits for.
    static constexpr auto kPollInterval = std::chrono::milliseconds(5);

    // The frames the program's window has presented since the test first looked for
    // it; without the server's damage reports, the looks the harness took instead.
    int64_t FramesPresented();

    // The window's picture once every pixel of it has the colour; nothing when it never
    // came (see WaitForPicture below).
    std::optional<WindowPicture> WaitForPicture(Rgb colour) {
        return WaitForPicture(
            [&](const WindowPicture& picture) { return picture.Count(colour) == picture.pixels.size(); });
    }

    // The first picture that shows what the test expects, while the program presents
    // the frames of at most maxLooks looks. Nothing when it never came: the program
    // ended, stood still for the guard or presented those frames showing something else. WaitFailure()
    // then says which, and the last capture is kept beside the test's screenshots.
    // Once the window showed, each look waits for a frame presented since the one
    // before: two equal looks in a row are a picture that a new frame kept. Looks are
    // kLookInterval apart at least: reading and sifting the window at every frame would
    // cost the case as much as the program it watches.
    template <typename Shows> std::optional<WindowPicture> WaitForPicture(Shows shows, int maxLooks = kMaxLooks) {
        // One picture for every look, its memory kept.
        WindowPicture last;
        bool captured = false;
        bool shown = false;
        int64_t frames = 0;
        int64_t lookedAt = -1;
        auto lastLook = std::chrono::steady_clock::time_point {};
        const int64_t start = FramesPresented();
        const auto giveUp = std::chrono::steady_clock::now() + kWaitSafetyNet;
        const bool answered = WaitUntil(
            [&] {
                frames = FramesPresented() - start;
                if (Ended() || frames >= int64_t { maxLooks } * kFramesPerLook ||
                    std::chrono::steady_clock::now() > giveUp) {
                    return true;
                }
                if (captured && (frames == lookedAt || std::chrono::steady_clock::now() - lastLook < kLookInterval)) {
                    NextLook();
                    return false;
                }
                lookedAt = frames;
                lastLook = std::chrono::steady_clock::now();
                captured = mScreen.Capture("Quorvane", last);
                shown = captured && shows(last);
                if (!shown) {
                    NextLook();
                }
                return shown;
            },
            [&] { return CpuTicks(mPid); });
        if (shown) {
            mWaitFailure.clear();
            return last;
        }
        NoteWaitFailure(answered, frames, captured ? &last : nullptr);
        return std::nullopt;
    }

    // The picture once the program has presented the frames of looks more looks,
    // whatever it shows:
    // lets the program run on a while (after a click or a key, so that frames see it)
    // and shows where it got to; nothing when it has no window.
    std::optional<WindowPicture> CaptureAfter(int looks);
    // The same wait without the picture: lets the program present the frames of that
    // many looks.
    void LetLooksPass(int looks);
    // The picture once the program has presented that many more frames: a step whose
    // input the program's next frame shows needs no whole look.
    std::optional<WindowPicture> CaptureAfterFrames(int frames);
    // Waits until the program has presented that many frames more (or ended).
    void WaitForFrames(int64_t frames);

    // Holds the key down while the program presents that many frames, then lets it go,
    // looking at no picture meanwhile: a short press for a control that repeats while a
    // key stays down. A press so short that no game frame saw it moves nothing.
    void PressKeyForFrames(unsigned long keysym, int frames);

    // Why the last wait for a picture came back empty ("" after one that succeeded).
    const std::string& WaitFailure() const { return mWaitFailure; }

    // Presses a key, lets the program present the frames of looks looks, then lets it
    // go and lets as many more pass: a tap that the program's frames see whatever its
    // pace.
    void TapKey(unsigned long keysym, int looks = 3);

    // Moves the pointer to (x, y) in the program's window, then presses and lets go of
    // the left button, each step held over the frames of three looks so that the GUI
    // sees the pointer before the press.
    void ClickAt(int x, int y);

    // Holds a key down until the picture shows what the test expects (or the wait
    // gives up as above), then lets it go: a frame sees the key down whatever the pace
    // of the program. The picture that showed it, or nothing.
    template <typename Shows>
    std::optional<WindowPicture> HoldKeyUntil(unsigned long keysym, Shows shows, int maxLooks = kMaxLooks) {
        EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, true));
        auto picture = WaitForPicture(shows, maxLooks);
        EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, false));
        return picture;
    }

    // The exit status, or -1 when the program stood still for the guard without ending.
    int WaitForExit();

    // What the program did from a signal to its end: a clean stop takes a little CPU
    // time and presents at most the frame it was drawing, however long a loaded
    // machine makes it wait for a processor in between.
    struct Ending {
        // The exit status, or -1 when it did not end (see WaitForExit).
        int status = -1;
        // The CPU time its threads used after the signal, in milliseconds.
        int64_t cpuMs = 0;
        // The frames it presented after the signal.
        int64_t frames = 0;
    };
    Ending SignalAndWaitForExit(int signal);

    // Whether the program has ended (its status then in mStatus).
    bool Ended();

    XScreen mScreen;
    TempDir mDir;
    // The display the program is started on.
    std::string mDisplayName;
    pid_t mPid = 0;
    int mStatus = 0;

  private:
    std::optional<PrivateDisplay> mPrivate;

    void NoteWaitFailure(bool answered, int64_t frames, const WindowPicture* last);
    // Sleeps a little between looks; without damage reports each look counts as a frame.
    void NextLook();

    std::string mWaitFailure;
    // Whether the server reports damage, and the looks counted in its place otherwise.
    bool mDamageReported = true;
    int64_t mLooks = 0;
    // The CPU time, in milliseconds, that the program used in its whole run; set once
    // it ended.
    int64_t mCpuMsAtEnd = 0;
};

} // namespace qztest
