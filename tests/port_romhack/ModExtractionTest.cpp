// The in-game ROM extraction: the ROM picked through the file dialog, the refusals,
// the worker with the extractor's custom-code question, the progress pop-up and the
// result pop-ups, drawn by the modal window of a headless GUI shell.
#include "port/Extractor/FileDialog.h"
#include "port/Extractor/GameExtractor.h"
#include "port/Romhack/ModExtraction.h"
#include "port/Romhack/KnownHacks.h"
#include "port/Romhack/ModManagerState.h"
#include "port/Romhack/ModMenu.h"
#include "port/UI/QuorvaneModalWindow.h"
#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "utils/Sha1.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace mod_extraction_test {

namespace {

namespace fs = std::filesystem;

// 16 * 1024 * 1024. The tests add one byte to it to get an image larger than the game.
constexpr size_t kSixteenMiB = 16777216;

// A retail image of the game whose country is that: one the extraction configuration
// names.
void WriteRetailRom(const fs::path& path, char country) {
    qztest::SyntheticRom::Options options;
    // The country is what separates the cases: E is the base game's own region, J another language
    // and X one that is not known.
    options.country = country;
    qztest::WriteExtractableRom(qztest::SyntheticRom(options), path);
}

// A romhack image: larger than the game, its digest given to the known-hack table's
// first row (cleared by the fixture).
void WriteHackRom(const fs::path& path) {
    // One byte past 16 MiB is enough to count as larger than the game, and the zero filling keeps
    // the image simple to build.
    std::string bytes(kSixteenMiB + 1, '\0');
    // 0x80 is the first byte of an N64 image in big-endian (.z64) order, and offset 0x3E holds the
    // country code.
    bytes[0] = static_cast<char>(0x80);
    bytes[0x3E] = 'E';
    qztest::WriteFile(path, bytes);
    // The image is recognised by its SHA-1, so the digest is taken after the last byte is set. A
    // failed assertion here ends this helper and not the calling test.
    ASSERT_TRUE(KnownHacks_SetDigest(KnownHacks[0].name, sha1::HashHex(bytes.data(), bytes.size()).c_str()));
}

std::string Variable(const char* name) {
    const char* value = CVarGetString(name, "");
    // Building a std::string from a null pointer is undefined, hence the check.
    return value != nullptr ? value : "";
}

// Runs an extraction from the menu request to the result pop-up. The dialog, the runner and the
// custom-code scanner can be replaced, and all three are global, so TearDown puts them back.
class ModExtractionTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind({ std::make_shared<QuorvaneModalWindow>("gOpenWindows.ModalWindow", true, "Modal") });
        mShell.Context().Get()->InitResourceManager({ "./base" }, {}, 1, true);
        ModManager_Reset();
        QuorvaneModalWindow::ClearPopups();
        // Stands in for the native dialog: an unset mChosen is a cancelled one. The count shows
        // whether a request got as far as asking for a file.
        FileDialog_SetHandler([this](const FileDialogRequest&) -> std::optional<std::string> {
            ++mDialogs;
            return mChosen;
        });
        // Both texts are global results of an extraction, so one left by an earlier test would be
        // taken for this one's.
        ExtractionErrorText.Set("");
        LastArchivePath.Set("");
    }
    void TearDown() override {
        // Must come first. A fake runner loops until this is set, so a test that ended early would
        // leave the worker running while the extraction is being finished.
        mRelease = true;
        ModMenu_FinishExtraction();
        mShell.Step();
        // The handler and the fake runner capture this fixture, so they have to be gone before it
        // is destroyed.
        FileDialog_SetHandler(nullptr);
        ModExtraction_SetRunner(nullptr);
        GameExtractor::SetCustomCodeScanner(nullptr);
        // Takes back the digest given by WriteHackRom, so that the next test starts with an
        // unknown hack.
        KnownHacks_SetDigest(KnownHacks[0].name, "");
        QuorvaneModalWindow::ClearPopups();
        ModManager_Reset();
    }

    // Steps GUI frames until the extraction has ended and its result was shown.
    void StepUntilFinished() {
        // Bounded at 2000 rounds of 2 ms, at least 4 seconds, so a worker that never ends fails
        // the test instead of hanging it. The frames have to go on meanwhile, because the GUI side
        // shows the questions and the result.
        for (int i = 0; i < 2000 && ModMenu_IsExtractionRunning(); ++i) {
            mShell.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(ModMenu_IsExtractionRunning());
        mShell.Step();
    }

    // Whether the last frame drew the progress pop-up.
    static bool ProgressShown() {
        const ImGuiWindow* popup = ImGui::FindWindowByName("ROM Extraction");
        // ImGui keeps a window's record after it was last drawn, so finding it by name is not
        // enough; Active tells whether it was submitted in the last frame.
        return popup != nullptr && popup->Active;
    }

    // The titles of the queued pop-ups, first shown first.
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const ModalPopup& popup : QuorvaneModalWindow::GetPopups()) {
            titles.push_back(popup.title);
        }
        return titles;
    }

    // Clicks the first or second button of the open pop-up of that title.
    void Press(const char* title, const char* firstButton, int button) {
        // A new ImGui window finds its size in its first frame, so the position is read after the
        // second.
        mShell.Steps(2);
        ImGuiWindow* popup = ImGui::FindWindowByName(title);
        ASSERT_NE(popup, nullptr) << title;
        ASSERT_TRUE(popup->Active) << title;
        const ImGuiStyle& style = ImGui::GetStyle();
        // The buttons are the last row: from the lower edge, go up past the padding and 8 pixels
        // more to land inside them.
        const float rowY = popup->Pos.y + popup->Size.y - style.WindowPadding.y - 8.0f;
        float x = popup->Pos.x + style.WindowPadding.x + 6.0f;
        if (button == 2) {
            // The first button is as wide as its label plus 20, so the second begins after that
            // width and the item spacing. This is why the first label is needed even to press the
            // second button.
            x += ImGui::CalcTextSize(firstButton).x + 20.0f + style.ItemSpacing.x;
        }
        mShell.Click(ImVec2(x, rowY));
    }

    // A runner standing for the extractor: counts, waits for mRelease, then writes the
    // archive at output (a romhack overlay unless plain) and names it.
    void FakeRunner(const fs::path& output, bool overlay = true) {
        // Made absolute before the worker starts, so the test and the runner mean the same path.
        mOutput = fs::absolute(output);
        // This body runs on the worker thread, which is why the counters and the release flag it
        // shares with the test are atomic.
        ModExtraction_SetRunner([this, overlay](GameExtractor&, std::atomic<uint64_t>& done,
                                                std::atomic<uint64_t>& total) {
            ++mRuns;
            total = 4;
            // Holds the extraction open, so a test can look at the running state for as long as it
            // needs. A test that does not care sets mRelease beforehand.
            while (!mRelease) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            done = 4;
            std::vector<qztest::ZipEntry> entries = { qztest::CurrentPortVersionEntry(), { "marks/new.txt", "new" } };
            if (overlay) {
                // This entry makes the archive a romhack overlay; without it the archive serves as
                // a language pack.
                entries.push_back({ "assets/aGameConfig", "config" });
            }
            fs::create_directories(mOutput.parent_path());
            qztest::WriteZip(mOutput, entries);
            // Named once the archive is fully written, since this path is how the menu learns what
            // to install.
            LastArchivePath.Set(mOutput.string());
            return true;
        });
    }

    qztest::HeadlessShell mShell;
    qztest::LogCapture mLog;
    // Empty until a test picks a file, so by default the dialog is cancelled.
    std::optional<std::string> mChosen;
    int mDialogs = 0;
    std::atomic<int> mRuns { 0 };
    std::atomic<bool> mRelease { false };
    fs::path mOutput;
};

// Covers both menus, because the same image can be right for one and wrong for the other, and the
// message then points to the menu that takes it.
TEST_F(ModExtractionTest, TheWrongKindOfRomIsRefusedBeforeAnyWorkerStarts) {
    enum class Rom { Retail, Hack, Zeros, Tiny, Swapped };
    struct Case {
        const char* label;
        bool languagePack;
        Rom rom;
        char country;
        const char* title;
        // A part of the message; empty for none.
        const char* says;
    };
    const Case cases[] = {
        { "retail ROM from the romhack menu", false, Rom::Retail, 'E', "Not a Romhack",
          "Settings -> General -> Languages -> \"Add Language Pack from ROM\"" },
        { "romhack ROM from the languages", true, Rom::Hack, 'E', "Not a Retail ROM",
          "Settings -> Romhack Menu -> \"Generate Romhack from ROM\"" },
        { "the base game's own region", true, Rom::Retail, 'E', "Already Have This Language", "" },
        { "an unknown country", true, Rom::Retail, 'X', "Unrecognized ROM", "" },
        { "20 MiB of zeros from the romhack menu", false, Rom::Zeros, 'E', "Not a Known ROM",
          "\"rom.z64\" is not a known ROM" },
        { "20 MiB of zeros from the languages", true, Rom::Zeros, 'E', "Not a Known ROM",
          "\"rom.z64\" is not a known ROM" },
        { "five bytes from the romhack menu", false, Rom::Tiny, 'E', "Not a Known ROM",
          "\"rom.z64\" is not a known ROM" },
        { "five bytes from the languages", true, Rom::Tiny, 'J', "Not a Known ROM", "\"rom.z64\" is not a known ROM" },
        { "a byte-swapped dump", false, Rom::Swapped, 'E', "Not a .z64 ROM", "byte-swapped (.v64)" },
    };
    // Never meant to run: it is here so that a worker started by mistake would show in mRuns.
    FakeRunner("out/never.v2k");
    for (const Case& c : cases) {
        // Each case expects exactly one pop-up, so the previous refusal has to go first.
        QuorvaneModalWindow::ClearPopups();
        switch (c.rom) {
            case Rom::Retail:
                WriteRetailRom("rom.z64", c.country);
                break;
            case Rom::Hack:
                WriteHackRom("rom.z64");
                break;
            case Rom::Zeros:
                // Larger than the game, as a romhack would be, but size alone does not make an
                // image known.
                qztest::WriteFile("rom.z64", std::string(20u << 20, '\0'));
                break;
            case Rom::Tiny:
                qztest::WriteFile("rom.z64", "\x80\0\0\0\0");
                break;
            case Rom::Swapped:
                // The first two bytes of the header are exchanged, 37 80 in place of 80 37, which
                // is the mark of a .v64 dump.
                qztest::WriteFile("rom.z64", "\x37\x80" + std::string(kSixteenMiB + 1, '\0'));
                break;
        }
        mChosen = fs::absolute("rom.z64").string();
        StartInlineRomExtraction(c.languagePack);
        // The refusal is complete when the call returns; no frame has to be stepped for it.
        EXPECT_FALSE(ModMenu_IsExtractionRunning()) << c.label;
        const auto popups = QuorvaneModalWindow::GetPopups();
        ASSERT_EQ(popups.size(), 1u) << c.label;
        EXPECT_EQ(popups[0].title, c.title) << c.label;
        EXPECT_NE(popups[0].message.find(c.says), std::string::npos) << c.label << ": " << popups[0].message;
        EXPECT_EQ(popups[0].message.find("Settings -> Languages"), std::string::npos) << "no such page";
        EXPECT_EQ(popups[0].button1, "OK") << c.label;
        EXPECT_EQ(popups[0].button2, "") << c.label;
    }
    EXPECT_EQ(mRuns, 0);
}

// A file that cannot be read as a ROM at all, picked from either menu, is told on the
// screen with its reason; no worker starts.
TEST_F(ModExtractionTest, AFileThatIsNoReadableRomIsToldWithItsReason) {
    struct Case {
        const char* label;
        bool languagePack;
        // Puts the case's file, folder or pipe in place, or nothing at all for a file that has
        // gone.
        std::function<void()> lay;
        const char* reason;
    };
    const Case cases[] = {
        { "a file over 64 MiB from the romhack menu", false,
          [] {
              qztest::WriteFile("rom.z64", "");
              // One byte over the limit. Growing an empty file saves writing 64 MiB of content.
              fs::resize_file("rom.z64", (64u << 20) + 1);
          },
          "the file is larger than any known ROM (64 MiB)." },
        { "a file over 64 MiB from the languages", true,
          [] {
              qztest::WriteFile("rom.z64", "");
              fs::resize_file("rom.z64", (64u << 20) + 1);
          },
          "the file is larger than any known ROM (64 MiB)." },
        { "a folder in the file's place", false, [] { fs::create_directory("rom.z64"); },
          "the file cannot be opened." },
        { "a named pipe in the file's place", true, [] { ASSERT_EQ(mkfifo("rom.z64", 0644), 0); },
          "the file cannot be opened." },
        { "a file gone once picked", false, [] {}, "the file does not exist." },
    };
    FakeRunner("out/never.v2k");
    for (const Case& c : cases) {
        QuorvaneModalWindow::ClearPopups();
        std::error_code error;
        // The folder or pipe of an earlier case would get in the way of the next one. The error
        // code form keeps a failed removal from throwing.
        fs::remove_all("rom.z64", error);
        c.lay();
        mChosen = fs::absolute("rom.z64").string();
        // Opening a named pipe for reading normally blocks until a writer comes, so for that case
        // returning at all is part of what is tested.
        StartInlineRomExtraction(c.languagePack);
        EXPECT_FALSE(ModMenu_IsExtractionRunning()) << c.label;
        const auto popups = QuorvaneModalWindow::GetPopups();
        ASSERT_EQ(popups.size(), 1u) << c.label;
        EXPECT_EQ(popups[0].title, "ROM Not Read") << c.label;
        EXPECT_EQ(popups[0].message, std::string("The chosen file cannot be used:\n") + c.reason) << c.label;
        EXPECT_EQ(popups[0].button1, "OK") << c.label;
    }
    EXPECT_EQ(mRuns, 0);
}

TEST_F(ModExtractionTest, ACancelledFileDialogDoesNothing) {
    FakeRunner("out/never.v2k");
    StartInlineRomExtraction(false);
    // The dialog was asked once and gave nothing; an empty answer is no error, so no pop-up
    // follows.
    EXPECT_EQ(mDialogs, 1);
    EXPECT_FALSE(ModMenu_IsExtractionRunning());
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 0u);
}

TEST_F(ModExtractionTest, CancellingTheCustomCodeQuestionFailsTheExtraction) {
    // Scan class 2 is what makes the extractor ask. No fake runner is set here, because the
    // question belongs to the extractor that a runner would replace.
    GameExtractor::SetCustomCodeScanner([](const std::vector<uint8_t>&) {
        CustomCodeScan scan;
        scan.romClass = 2;
        return scan;
    });
    WriteHackRom("hack.z64");
    mChosen = fs::absolute("hack.z64").string();
    StartInlineRomExtraction(false);
    ASSERT_TRUE(ModMenu_IsExtractionRunning());
    // The question comes up some time after the start, so frames are stepped until a title is
    // queued, within the same bound as StepUntilFinished.
    for (int i = 0; i < 2000 && Titles().empty(); ++i) {
        mShell.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(Titles(), std::vector<std::string> { "Custom Code Romhack Detected" });
    mShell.Steps(2);
    EXPECT_FALSE(ProgressShown()) << "the progress steps aside for the question";

    // The second button refuses. The worker waits for this answer, and the refusal reaches the
    // user as a failed extraction with its reason.
    Press("Custom Code Romhack Detected", "Continue", 2);
    StepUntilFinished();
    const auto popups = QuorvaneModalWindow::GetPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Extraction Failed");
    EXPECT_EQ(popups[0].message, "Extraction failed:\n\nExtraction cancelled by user (custom-code romhack warning).");
}

TEST_F(ModExtractionTest, AnExtractedOverlayIsMovedIntoRomhacksAndMadeTheSoleRomhack) {
    auto writeOverlay = [](const fs::path& path, const std::string& mark) {
        fs::create_directories(path.parent_path());
        qztest::WriteZip(path, { { "assets/aGameConfig", "config" }, { "marks/" + mark, mark } });
    };
    // The same name as the archive to be extracted, with a mark of its own so the two can be told
    // apart afterwards.
    writeOverlay("mods/~romhacks/Gloom.v2k", "older");
    writeOverlay("mods/~romhacks/Other.v2k", "other");
    // Another romhack is enabled at the start, to show that it gets switched off.
    CVarSetString("gSettings.EnabledMods", "Other");
    WriteHackRom("hack.z64");
    mChosen = fs::absolute("hack.z64").string();
    FakeRunner("out/Gloom.v2k");

    StartInlineRomExtraction(false);
    ASSERT_TRUE(ModMenu_IsExtractionRunning());
    // Ignored before the file dialog, so mDialogs stays at 1.
    StartInlineRomExtraction(false);
    EXPECT_EQ(mDialogs, 1) << "a second request while one runs is ignored";
    // The runner is still held, so the progress pop-up has to be there.
    mShell.Steps(2);
    EXPECT_TRUE(ProgressShown());
    mRelease = true;
    StepUntilFinished();

    EXPECT_EQ(mRuns, 1);
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "[ModMenu] Moved romhack overlay 'Gloom.v2k' into ~romhacks/"));
    // Moved and not copied: nothing is left in the output folder.
    EXPECT_FALSE(fs::exists(mOutput));
    // The new overlay has taken the name, and the older one is found under the same name with .bak
    // added.
    EXPECT_EQ(qztest::ReadZipByName("mods/~romhacks/Gloom.v2k").count("marks/new.txt"), 1u);
    EXPECT_EQ(qztest::ReadZipByName("mods/~romhacks/Gloom.v2k.bak").count("marks/older"), 1u)
        << "the overlay it replaces is kept";
    // Enabled now names the new overlay alone, and Other has gone over to the disabled list.
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "Gloom");
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "Other");
    EXPECT_NE(qztest::ReadFile("quorvane.cfg.json").find("Gloom"), std::string::npos) << "saved at once";
    const auto popups = QuorvaneModalWindow::GetPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Mod Installed");
    EXPECT_EQ(popups[0].button1, "Restart");
    EXPECT_EQ(popups[0].button2, "Later");

    // The backup is no mod: the next start sees one overlay named Gloom.
    UpdateModFiles(false, true);
    // Without its last extension the backup would be called "Gloom.v2k", the name to look for if
    // it had been taken for a mod.
    EXPECT_EQ(ModManager::ModPaths.count("Gloom.v2k"), 0u);
    EXPECT_TRUE(ModMenu_IsRomhackOverlay("Gloom"));
}

TEST_F(ModExtractionTest, AnOverlayAlreadyInRomhacksStaysWhereItIs) {
    WriteHackRom("hack.z64");
    mChosen = fs::absolute("hack.z64").string();
    // The output is already in the romhack folder, so there is nothing to move and it must not be
    // treated as replacing itself.
    FakeRunner("mods/~romhacks/Fresh.v2k");
    // Set before the start, so the runner goes straight through.
    mRelease = true;
    StartInlineRomExtraction(false);
    StepUntilFinished();
    EXPECT_FALSE(mLog.Contains("Moved romhack overlay"));
    EXPECT_TRUE(fs::exists("mods/~romhacks/Fresh.v2k"));
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "Fresh");
    EXPECT_EQ(Titles(), std::vector<std::string> { "Mod Installed" });
}

TEST_F(ModExtractionTest, ALanguagePackIsAddedAtOnceOrItsRefusalShown) {
    WriteRetailRom("jp.z64", 'J');
    mChosen = fs::absolute("jp.z64").string();
    // False leaves out the config entry, so the archive is a plain one.
    FakeRunner("mods/~lang/jp.v2k", false);
    mRelease = true;
    StartInlineRomExtraction(true);
    StepUntilFinished();
    EXPECT_EQ(Titles(), std::vector<std::string> { "Language Pack Added" });
    // The pack's file can be found through the running resource manager: the archive was added
    // without a restart.
    EXPECT_TRUE(mShell.Context().Get()->GetResourceManager()->GetArchiveManager()->HasFile("marks/new.txt"));

    QuorvaneModalWindow::ClearPopups();
    // Reports success but names a file that is no archive, so the failure comes when the pack is
    // added and not in the extraction.
    ModExtraction_SetRunner([](GameExtractor&, std::atomic<uint64_t>&, std::atomic<uint64_t>&) {
        qztest::WriteFile("mods/~lang/broken.v2k", "not an archive");
        LastArchivePath.Set(fs::absolute("mods/~lang/broken.v2k").string());
        return true;
    });
    StartInlineRomExtraction(true);
    StepUntilFinished();
    const auto popups = QuorvaneModalWindow::GetPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Language Pack Not Added");
    EXPECT_NE(popups[0].message.find("could not be opened"), std::string::npos) << popups[0].message;
}

// Steps 0 to 3 are the start, the reading, the extraction and the end. A total of 0 must not be
// divided by; 15 of 10 is held at 100; and 2 of 3 is 66.67, which the label cuts to 66. At step 3
// the percentage is 100 even without counts, while the label still depends on them.
TEST(ModExtractionProgress, TheLabelStartsUpThenCountsToAtMostAHundred) {
    struct Case {
        int step;
        uint64_t done, total;
        const char* line;
        float percent;
        const char* label;
    };
    const Case cases[] = {
        { 0, 0, 0, "Starting up...", 0.0f, "Starting up..." },
        { 1, 0, 10, "Processing hack.z64... (Step 1/2)", 0.0f, "Reading ROM, please wait..." },
        { 1, 3, 0, "Processing hack.z64... (Step 1/2)", 0.0f, "Reading ROM, please wait..." },
        { 2, 5, 10, "Processing hack.z64... (Step 2/2)", 50.0f, "50%" },
        { 2, 2, 3, "Processing hack.z64... (Step 2/2)", 200.0f / 3.0f, "66%" },
        { 2, 15, 10, "Processing hack.z64... (Step 2/2)", 100.0f, "100%" },
        { 3, 0, 0, "Done!", 100.0f, "Reading ROM, please wait..." },
        { 3, 4, 4, "Done!", 100.0f, "100%" },
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.step) + " " + std::to_string(c.done) + "/" + std::to_string(c.total);
        // The step line shows the file name without its folder.
        EXPECT_EQ(ModExtraction_StepLine(c.step, "/roms/hack.z64"), c.line) << where;
        EXPECT_FLOAT_EQ(ModExtraction_Percent(c.step, c.done, c.total), c.percent) << where;
        EXPECT_EQ(ModExtraction_ProgressLabel(c.step, c.done, c.total), c.label) << where;
    }
}

// The ROM's file name is the user's: the progress pop-up shows a forged one on one line.
TEST(ModExtractionProgress, TheRomsNameIsShownEscaped) {
    // The line feed, the escape character and the byte 0xFF come out as visible escapes, so the
    // name can neither break the line nor start a terminal sequence. Printable characters, percent
    // signs included, pass unchanged.
    EXPECT_EQ(ModExtraction_StepLine(1, "/roms/h\n[error] x\x1b[2J%n%s\xFF.z64"),
              "Processing h\\n[error] x\\x1B[2J%n%s\\xFF.z64... (Step 1/2)");
}

} // namespace

}  // namespace mod_extraction_test
