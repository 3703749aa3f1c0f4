#pragma once
// The program itself started in a test's own folder with synthetic "quorvane.v2k" and
// "qz.v2k", watched through its log, its window on the X server and its exit.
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
    // A manifest archive and a game archive with an empty asset table: the game finds
    // none of its assets, which the asset layer reports as warnings.
    void SetUp() override;
    void TearDown() override;

    static void WriteGameArchive(const std::vector<AssetTableRow>& rows, std::vector<ZipEntry> assets);

    // Starts the program with its home in the test's folder. The software OpenGL driver
    // that compiles the program's shaders is unloaded at exit and leaves allocations
    // the leak checker can no longer attribute, so the program's leak check is off here;
    // the headless runs of the whole program (port_engine) keep it.
    void Start(std::vector<std::string> arguments = {});

    // True once the program's log holds text; false when the program ended first or
    // stood still (used no CPU time) for the guard.
    bool WaitForLog(const std::string& text);

    // A picture that never answers ends a wait after this many looks.
    static constexpr int kMaxLooks = 400;

    // The window's picture once every pixel of it has the colour; nothing when it never
    // came (see WaitForPicture below).
    std::optional<WindowPicture> WaitForPicture(Rgb colour) {
        return WaitForPicture(
            [&](const WindowPicture& picture) { return picture.Count(colour) == picture.pixels.size(); });
    }

    // The first picture that shows what the test expects, within maxLooks. Nothing when
    // it never came: the program ended, stood still for the guard or showed something
    // else for maxLooks looks. WaitFailure() then says which, and the last capture is
    // kept beside the test's screenshots.
    template <typename Shows> std::optional<WindowPicture> WaitForPicture(Shows shows, int maxLooks = kMaxLooks) {
        std::optional<WindowPicture> last;
        bool shown = false;
        int looks = 0;
        const bool answered = WaitUntil(
            [&] {
                if (Ended() || looks >= maxLooks) {
                    return true;
                }
                looks++;
                last = mScreen.Capture("Quorvane");
                shown = last.has_value() && shows(*last);
                if (!shown) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                return shown;
            },
            [&] { return CpuTicks(mPid); });
        if (shown) {
            mWaitFailure.clear();
            return last;
        }
        NoteWaitFailure(answered, looks, last);
        return std::nullopt;
    }

    // The picture after looks looks, whatever it shows: lets the program run on a while
    // (after a click or a key) and shows where it got to; nothing when it has no window.
    std::optional<WindowPicture> CaptureAfter(int looks);

    // Why the last wait for a picture came back empty ("" after one that succeeded).
    const std::string& WaitFailure() const { return mWaitFailure; }

    // Holds a key down until the picture shows what the test expects (or the wait
    // gives up as above), then lets it go: a frame sees the key down whatever the pace
    // of the program. The picture that showed it, or nothing.
    template <typename Shows> std::optional<WindowPicture> HoldKeyUntil(unsigned long keysym, Shows shows) {
        EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, true));
        auto picture = WaitForPicture(shows);
        EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, false));
        return picture;
    }

    // The exit status, or -1 when the program stood still for the guard without ending.
    int WaitForExit();

    // Whether the program has ended (its status then in mStatus).
    bool Ended();

    XScreen mScreen;
    TempDir mDir;
    // The display the program is started on; empty for the test's own.
    std::string mDisplayName;
    pid_t mPid = 0;
    int mStatus = 0;

  private:
    void NoteWaitFailure(bool answered, int looks, const std::optional<WindowPicture>& last);

    std::string mWaitFailure;
};

} // namespace qztest
