// Notices that stand at once, at the window sizes a player meets, in one start whose
// window the player resizes from 640 by 480 to 1280 by 720 and then to 1920 by 1080: a
// mods folder of three large texture packs, each of more files than one pack may bring,
// tells its cuts, and a save folder linked to a folder outside the home is refused with
// a notice of its own, nothing of that folder touched. Each notice stands whole on the
// screen, clear of the others, one under another, with its text inside it; one that
// has no room yet waits until the window has it.
#include "BootMapModel.h"
#include "NoticePicture.h"
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "port/Romhack/ModFiles.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace notices_stack_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kYellow { 255, 255, 0 };
// The three packs' cuts, the scan's and the refused save folder's.
constexpr size_t kNotices = 5;
// The notices' right edge stands this far from the window's.
constexpr int kCornerMargin = 30;

void WritePack(const fs::path& folder, size_t files) {
    fs::create_directories(folder);
    for (size_t i = 0; i < files; i++) {
        const int descriptor =
            ::open((folder / ("t" + std::to_string(i) + ".png")).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(descriptor, 0);
        ::close(descriptor);
    }
}

// A notice's opaque box over the game's yellow, its rows top and bottom included.
struct NoticeBox {
    int top, bottom;
    int textRows;
};

bool IsBox(Rgb pixel) {
    return pixel.r < 128 || pixel.b > 64;
}

// The notices' boxes down the column just inside their right edge, which every box
// reaches; a box counts only with text in it and the game's yellow right of it.
std::vector<NoticeBox> NoticeBoxes(const WindowPicture& picture) {
    const int column = picture.width - kCornerMargin - 10;
    std::vector<NoticeBox> boxes;
    for (int y = 0; y < picture.height; y++) {
        if (!IsBox(picture.At(column, y))) {
            continue;
        }
        if (boxes.empty() || boxes.back().bottom != y - 1) {
            boxes.push_back({ y, y, 0 });
        }
        boxes.back().bottom = y;
        for (int x = 0; x < column; x++) {
            if (qztest::IsNoticeText(picture.At(x, y))) {
                boxes.back().textRows++;
                break;
            }
        }
    }
    std::erase_if(boxes, [&](const NoticeBox& box) {
        return box.textRows == 0 ||
               picture.At(picture.width - kCornerMargin + 5, (box.top + box.bottom) / 2) != kYellow;
    });
    return boxes;
}

// Every box whole on the screen, between the window's top and bottom edges.
bool AllWhole(const WindowPicture& picture, const std::vector<NoticeBox>& boxes) {
    return !boxes.empty() && boxes.front().top > 0 && boxes.back().bottom < picture.height - 1;
}

std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = qztest::ReadFile(entry.path());
    }
    return files;
}

class ProgramNoticesStackTest : public qztest::SizedDisplayHarness {
  protected:
    qztest::ScreenSize Size() const override { return { 1920, 1080 }; }
};

TEST_F(ProgramNoticesStackTest, NoticesThatStandAtOnceStandWholeOneUnderAnotherAtEachSize) {
    // The game fills its whole screen with yellow.
    WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
                     qztest::BootMapModelEntries("assets/models/BOOT_MAP", { 0, 0, 291, 215, 255, 255, 0 }));
    for (const char* pack : { "mods/pack1", "mods/pack2", "mods/pack3" }) {
        WritePack(pack, ModFiles::kMaxEntries + 1);
    }
    qztest::TempDir synced;
    fs::current_path(mDir.Path());
    const std::map<std::string, std::string> users = {
        { "report.tmp", "the user's report" },
        { "file1.json.tmp", "the user's draft" },
        { "global.json", R"({"dorrelsBonusCompleted": [1, 1, 1]})" },
    };
    for (const auto& [name, bytes] : users) {
        qztest::WriteFile(synced.Path() / name, bytes);
    }
    fs::create_directory_symlink(synced.Path(), "saves");
    // The longest the menu allows, fully opaque: the three sizes are seen while the
    // notices stand.
    qztest::WriteFile("quorvane.cfg.json", R"({"Window": {"Width": 640, "Height": 480, "PositionX": 0,
        "PositionY": 0}, "CVars": {"gSettings":
        {"Notifications": {"Duration": 30.0, "BgOpacity": 1.0}}}})");

    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    for (const qztest::ScreenSize size : qztest::kPlayerScreenSizes) {
        if (size.width != 640) {
            ASSERT_TRUE(mScreen.ResizeWindow("Quorvane", size.width, size.height));
        }
        // The small window has room for some; the others wait for it.
        const bool small = size.width == 640;
        const auto shown = WaitForPicture([&](const WindowPicture& picture) {
            const std::vector<NoticeBox> boxes = NoticeBoxes(picture);
            const bool counted = small ? boxes.size() >= 2 && boxes.size() < kNotices : boxes.size() == kNotices;
            return picture.width == size.width && picture.height == size.height && counted && AllWhole(picture, boxes);
        });
        ASSERT_GT(mPid, 0) << "the program ended";
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        if (!shown.has_value()) {
            const auto seen = mScreen.Capture("Quorvane");
            ASSERT_TRUE(seen.has_value());
            EXPECT_TRUE(seen->Save(qztest::ScreenshotPath(name + "-not-laid-out.png")));
            FAIL() << "the notices never stood whole, clear of each other, at " << name << ": "
                   << NoticeBoxes(*seen).size() << " boxes; " << WaitFailure();
        }
        EXPECT_TRUE(shown->Save(qztest::ScreenshotPath(name + ".png")));
    }
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("SaveManager: refusing the save folder \"./saves\": it is a link to " + synced.Path().string()),
              std::string::npos)
        << log;

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(FilesOf(synced.Path()), users);
    EXPECT_EQ(fs::symlink_status("saves").type(), fs::file_type::symlink);
}

} // namespace

} // namespace notices_stack_program_test
