// The extraction at start-up, driven through the real engine start-up over a
// screenless window, with the synthetic ROM as the user's ROM and scripted answers to
// its questions. Each scenario runs in a child process, since the flow may end the
// process; the child reports at exit what it was asked and which archive it left.
#include "Extractor/ExtractionFlow.h"
#include "Extractor/GameExtractor.h"
#include "ScriptedPrompts.h"
#include "port/Engine.h"
#include "port_engine/TestGameWindow.h"
#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "support/TemporaryNames.h"
#include "support/ZipFixture.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/Yarro3dWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>

namespace extraction_flow_test {

namespace {

namespace fs = std::filesystem;

// Runs whole start-ups in child processes and judges them by exit status and by what they print. A
// test builds a FlowScenario inside EXPECT_EXIT, scripts an answer for each question title and the
// files the chooser returns, then calls StartUp, which never returns. Whether the flow ends the
// process itself or StartUp does, the exit handlers run and Report prints the questions, the
// archive and the refusals to stderr. The parent matches that text against a regular expression,
// so the wording and line order of Report are part of each expectation.
constexpr const char* kRomPath = "roms/game.z64";

// Copies by range rather than as a C string, so zero bytes inside the image are kept.
std::string ImageText(const std::vector<uint8_t>& image) {
    return std::string(image.begin(), image.end());
}

// The one scenario of this process; read by the report at exit.
qztest::ScriptedPrompts* sPrompts = nullptr;

// "none", "unreadable" or the archive's "portVersion" as "major.minor.patch".
std::string ArchiveState() {
    if (!fs::exists("qz.v2k")) {
        return "none";
    }
    const auto entries = qztest::ReadZipByName("qz.v2k");
    const auto version = entries.find("portVersion");
    // Six bytes make three 16-bit numbers. With any other length the part() calls below could read
    // past the end or leave bytes unread.
    if (version == entries.end() || version->second.size() != 6) {
        return "unreadable";
    }
    const auto& bytes = version->second;
    // Reads the big-endian number at byte i: the bytes 00 01 00 02 00 02 give 1, 2 and 2, printed
    // as "1.2.2". The casts to uint8_t keep a byte of 0x80 or more from turning negative where
    // char is signed.
    const auto part = [&](size_t i) {
        return (static_cast<uint8_t>(bytes[i]) << 8) | static_cast<uint8_t>(bytes[i + 1]);
    };
    return fmt::format("{}.{}.{}", part(0), part(2), part(4));
}

// Runs as an exit handler, which takes no arguments, hence the global sPrompts. std::exit does not
// destroy local objects, so a scenario on the stack, with its prompts and its folder, is still
// there when this reads them. Handlers run in reverse order of registration: one that a test adds
// after building its scenario prints before these lines.
void Report() {
    std::string titles;
    for (const std::string& title : sPrompts->Titles()) {
        // Titles are joined in the order asked, as in "No V2K Files | ROMs found". The brackets
        // and the bar have to be escaped in the expected patterns.
        titles += (titles.empty() ? "" : " | ") + title;
    }
    std::fprintf(stderr, "questions: [%s]\narchive: %s\ntemporary file: %s\nfile choices: %d\n", titles.c_str(),
                 ArchiveState().c_str(), fs::exists("qz.v2k.tmp") ? "left" : "none", sPrompts->fileChoices);
    // A start-up that asked nothing has no last message, and back() on an empty list would be
    // undefined.
    if (!sPrompts->asked.empty()) {
        std::fprintf(stderr, "last message: %s\n", sPrompts->asked.back().message.c_str());
    }
    // The log's lines of refused ROMs.
    std::ifstream log("logs/Quorvane.log");
    for (std::string line; std::getline(log, line);) {
        if (line.find(" refused: ") != std::string::npos) {
            // Cuts off whatever the logger puts before "ROM ", such as its time stamp, so the
            // tests can match the line from a fixed start.
            std::fprintf(stderr, "logged: %s\n", line.substr(line.find("ROM ")).c_str());
        }
    }
    const auto& named = sPrompts->logFileWhenNamed;
    if (!named.empty()) {
        // A single false entry is enough for "missing". With no entries the line is left out
        // altogether instead of claiming "present".
        const bool present = std::find(named.begin(), named.end(), false) == named.end();
        std::fprintf(stderr, "log file when named: %s\n", present ? "present" : "missing");
    }
}

// An installation in a fresh folder: the port archive, the extractor's "config.yml"
// (naming the synthetic ROM, its archive "qz.v2k") beside its "assets" folder, and the
// ROM under "roms/", where no scan looks.
class FlowScenario {
  public:
    // The members, the temporary folder first among them, are already built when this body runs,
    // so the relative paths here have a folder to go to. Everything is put in place before
    // StartUp, and a test can still change files or script answers in between.
    FlowScenario() {
        qztest::WriteZip("quorvane.v2k", { { "manifest.json", R"({"name": "Quorvane"})" } });
        qztest::WriteExtractableRom(mRom, kRomPath);
        // A plain pointer for Report. The scenario keeps the prompts alive through its shared
        // pointer.
        sPrompts = mPrompts.get();
        ExtractionFlow::SetPrompts(mPrompts);
        // The factory captures this scenario, which therefore has to stay alive as long as the
        // engine may ask for a window. It does, because StartUp ends the process instead of
        // returning.
        GameEngine::SetWindowFactory([this] { return mWindow; });
        // Registered in the constructor so that the report also appears when the flow ends the
        // process from inside GameEngine::Create.
        std::atexit(Report);
    }

    qztest::ScriptedPrompts& Prompts() { return *mPrompts; }
    const qztest::SyntheticRom& Rom() const { return mRom; }

    // The whole start-up with these arguments after the program's name; ends the
    // process with 0 when it came through with the game archive mounted, else 2.
    [[noreturn]] void StartUp(std::vector<std::string> arguments = {}) {
        // The name goes in before any pointer is taken: inserting moves the strings, and pointers
        // from data() could then dangle. For the same reason the vector is left alone once argv is
        // filled.
        arguments.insert(arguments.begin(), "quorvane");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        GameEngine::Create(static_cast<int>(argv.size()), argv.data());
        // Printed only when Create returned. Tests that expect this line thereby rule out that the
        // flow ended the process on its own.
        std::fprintf(stderr, "start-up went on\n");
        // Status 2 keeps a start-up that came through without the game archive apart from the
        // flow's own exits, for which the tests expect 0 or 1.
        std::exit(GameArchiveMounted() ? 0 : 2);
    }

  private:
    static bool GameArchiveMounted() {
        const auto archives = Corran::Context::GetInstance()->GetResourceManager()->GetArchiveManager()->GetArchives();
        for (const auto& archive : *archives) {
            // Compares only the end, since the stored path may carry a folder in front, as in
            // "./qz.v2k".
            if (archive->GetPath().ends_with("qz.v2k")) {
                return true;
            }
        }
        return false;
    }

    // Must stay the first member: members are built in declaration order, and the folder has to
    // exist before anything is written.
    qztest::TempDir mDir;
    qztest::SyntheticRom mRom;
    std::shared_ptr<qztest::ScriptedPrompts> mPrompts = std::make_shared<qztest::ScriptedPrompts>();
    std::shared_ptr<qztest::TestGameWindow> mWindow = std::make_shared<qztest::TestGameWindow>();
};

class ExtractionFlowTest : public testing::Test {
  protected:
    // In this style the child starts the test program afresh and runs only this test up to its
    // EXPECT_EXIT, instead of continuing from a fork of the parent. Each scenario thus begins
    // without an engine, context or exit handlers from earlier tests.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ExtractionFlowTest, WithoutAnArchiveTheChosenRomIsExtractedAndStartUpGoesOn) {
    // The answers are button numbers, and here 1 agrees to generate an archive. The pattern runs
    // from "start-up went on" through the report without a gap, so an extra question or a
    // temporary file left behind would break the match. 1.2.2 is the version that a fresh
    // extraction writes.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().ChooseFiles({ kRomPath });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        "start-up went on\nquestions: \\[No V2K Files\\]\narchive: 1.2.2\ntemporary file: none\nfile choices: 1");
}

TEST_F(ExtractionFlowTest, AFirstStartPreparesTheModsFolder) {
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().ChooseFiles({ kRomPath });
            std::atexit([] {
                // Checked at exit, when the start-up is over. The handler has no captures, as
                // atexit requires, and looks at the folder directly.
                const bool prepared = fs::is_regular_file("mods/custom_mod_files_go_here.txt") &&
                                      fs::is_directory("mods/~romhacks") && fs::is_directory("mods/~lang") &&
                                      fs::is_directory("mods/~shared");
                std::fprintf(stderr, "mods prepared: %s\n", prepared ? "yes" : "no");
            });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0), "mods prepared: yes");
}

TEST_F(ExtractionFlowTest, ACurrentArchiveIsTakenWithoutAQuestion) {
    // The archive's patch number is 7, whereas an extraction writes 2. The 1.2.7 in the report
    // therefore shows that the file was kept and not made again. The ".*" in the pattern skips
    // whole lines of the report, here the one about the temporary file.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteZip("qz.v2k", { { "portVersion", qztest::PortVersionBytes(1, 2, 7) } });
            // A mods folder of the user's own stays as it is.
            fs::create_directories("mods");
            std::atexit([] { std::fprintf(stderr, "lang folder: %d\n", fs::exists("mods/~lang") ? 1 : 0); });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0), "lang folder: 0\n.*questions: \\[\\]\narchive: 1.2.7\n.*file choices: 0");
}

// The files a start replaces or may replace (but the GUI layout, which a start without
// a screen has none of), each left by writes killed before their move at every
// temporary name, and files of the player's beside them.
const char* const kKilledWrites[] = { "qz.v2k",
                                      "quorvane.cfg.json",
                                      "usergamepadmappings.txt",
                                      "saves/global.json",
                                      "saves/file1.json",
                                      "saves/file2_before_team.json",
                                      "presets/Mine.json",
                                      "randomizer/5.json" };
// Names that come close to the temporary ones: they end in .tmp, and some begin with the name of a
// file that is replaced. A clean-up that went by the ending or by the beginning alone would delete
// them.
const char* const kPlayersFiles[] = { "notes.tmp",
                                      "qz.v2k.bak.tmp",
                                      "saves/notes.tmp",
                                      "saves/file1.json.bak.tmp",
                                      "presets/Mine.json.bak.tmp",
                                      "randomizer/probe.json.3.tmp" };

// The start's every owner removes what the killed writes left at its files' names, and
// nothing of the player's.
TEST_F(ExtractionFlowTest, AStartRemovesWhatWritesKilledBeforeTheirMoveLeftAndNothingElse) {
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteZip("qz.v2k", { { "portVersion", qztest::PortVersionBytes(1, 2, 7) } });
            for (const char* target : kKilledWrites) {
                // Temporary names are numbered from 1, and the last number is included.
                for (int index = 1; index <= qztest::kTemporaryNameCount; index++) {
                    qztest::WriteFile(qztest::TemporaryName(target, index), "left by a killed write");
                }
            }
            for (const char* file : kPlayersFiles) {
                qztest::WriteFile(file, "the player's");
            }
            std::atexit([] {
                // Collects the surviving temporary files by name, so a failure shows which ones
                // were missed. With none left the line is exactly "left:", which the pattern
                // demands by putting the line break straight after the colon.
                std::string left;
                for (const char* target : kKilledWrites) {
                    for (int index = 1; index <= qztest::kTemporaryNameCount; index++) {
                        const fs::path at = qztest::TemporaryName(target, index);
                        left += fs::exists(at) ? " " + at.string() : "";
                    }
                }
                int kept = 0;
                for (const char* file : kPlayersFiles) {
                    // Compares the content, so a file that was emptied or rewritten does not count
                    // as kept. The 6 in the expected text is the length of kPlayersFiles and has
                    // to change with that list.
                    kept += qztest::ReadFile(file) == "the player's" ? 1 : 0;
                }
                std::fprintf(stderr, "left:%s\nthe player's files kept: %d\n", left.c_str(), kept);
            });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0), "left:\nthe player's files kept: 6\n");
}

struct OutdatedCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::vector<qztest::ZipEntry> entries;
};

// Takes SetUp, and with it the death test style, from the plain fixture and adds the parameter.
class OutdatedArchive : public ExtractionFlowTest, public testing::WithParamInterface<OutdatedCase> {};

TEST_P(OutdatedArchive, IsRemovedAndTheRomExtractedAgain) {
    // Two questions come in a row: agreeing to the first removes the old archive, after which the
    // flow goes on as if there had never been one. The final 1.2.2 differs from the version in
    // each case, so it can only come from the new extraction.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteZip("qz.v2k", GetParam().entries);
            scenario.Prompts().Answer("Outdated ROM Archives", { 1 });
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().ChooseFiles({ kRomPath });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        "questions: \\[Outdated ROM Archives \\| No V2K Files\\]\narchive: 1.2.2\ntemporary file: none");
}

// The first two archives have a readable but incompatible version, one of them newer than the
// supported one. The other two have no usable version, for lack of the entry or because it holds
// two bytes instead of six, and are treated the same way.
INSTANTIATE_TEST_SUITE_P(
    Versions, OutdatedArchive,
    testing::Values(OutdatedCase { "NewerMinor", { { "portVersion", qztest::PortVersionBytes(1, 3, 0) } } },
                    OutdatedCase { "OtherMajor", { { "portVersion", qztest::PortVersionBytes(2, 2, 0) } } },
                    OutdatedCase { "NoPortVersion", { { "entry", "bytes" } } },
                    OutdatedCase { "ShortPortVersion", { { "portVersion", std::string("\x00\x01", 2) } } }),
    [](const testing::TestParamInfo<OutdatedCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractionFlowTest, WithoutTheAssetsFolderTheProgramEndsWithStatusOne) {
    // The archive itself is compatible, so the missing folder is the only reason to stop. The
    // 1.2.2 in the report shows that it is not deleted on the way out.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteZip("qz.v2k", { { "portVersion", qztest::PortVersionBytes(1, 2, 2) } });
            fs::remove_all("assets");
            scenario.Prompts().Answer("Extractor assets not found", { 1 });
            scenario.StartUp();
        },
        testing::ExitedWithCode(1), "questions: \\[Extractor assets not found\\]\narchive: 1.2.2");
}

TEST_F(ExtractionFlowTest, WithoutThePortArchiveTheProgramEndsWithStatusOne) {
    // Takes away the port archive that the scenario's constructor has just written. Unlike the
    // refusals over the program's folder, which end with status 0, this one ends with 1.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            fs::remove("quorvane.v2k");
            scenario.Prompts().Answer("Missing quorvane.v2k", { 1 });
            scenario.StartUp();
        },
        testing::ExitedWithCode(1),
        "questions: \\[Missing quorvane.v2k\\]\narchive: none\n.*last message: Please extract the quorvane.v2k");
}

TEST_F(ExtractionFlowTest, AProgramInsideTheTemporaryFolderIsRefused) {
    // Points TEMP at the parent of the program's own folder, so the program lies inside the
    // temporary folder wherever the tests are run from. The change is made in the child and does
    // not reach other tests.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            const fs::path executableDirectory = Corran::Context::GetExecutableDirectory();
            setenv("TEMP", executableDirectory.parent_path().c_str(), 1);
            scenario.Prompts().Answer("Quorvane Path Error", { 1 });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        "questions: \\[Quorvane Path Error\\]\narchive: none\n.*last message: Quorvane is running in a temp folder.");
}

TEST_F(ExtractionFlowTest, AFolderWithoutWritePermissionIsRefusedAndTheUsersFileStays) {
    // The blocked probe stands in for a missing write permission, with no need to change the
    // rights of any folder. The handler then confirms that the probe's clean-up did not take the
    // user's file of the same name.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            // The probe's folder cannot be made where a file of that name stands.
            qztest::WriteFile("test", "mine");
            scenario.Prompts().Answer("Quorvane Permissions Error", { 1 });
            std::atexit([] { std::fprintf(stderr, "file kept: %d\n", qztest::ReadFile("test") == "mine" ? 1 : 0); });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0), "file kept: 1\n.*questions: \\[Quorvane Permissions Error\\]");
}

TEST_F(ExtractionFlowTest, ACancelledChoiceAsksAgainAndNoEndsTheProgramWithoutAnArchive) {
    // The two answers are used in turn: 1 opens the file chooser, where std::nullopt stands for a
    // cancelled dialog, and 2 declines when the question returns. One file choice in the report
    // shows that declining does not open the chooser again.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            scenario.Prompts().Answer("No V2K Files", { 1, 2 });
            scenario.Prompts().ChooseFiles({ std::nullopt });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        "questions: \\[No V2K Files \\| No V2K Files\\]\narchive: none\ntemporary file: none\nfile choices: 1");
}

TEST_F(ExtractionFlowTest, CancellingAtTheCustomCodeQuestionEndsWithTheRunsReason) {
    // Answer 2 cancels the run that is already under way. The reason has to reach the error
    // message, and neither an archive nor a temporary file may remain. The last line of the
    // pattern checks that the log the message points to was there when it was named.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            GameExtractor::SetCustomCodeScanner([](const std::vector<uint8_t>&) {
                // The scanner is replaced so that an ordinary ROM counts as modified. Here found
                // and kind are set, while the test for continuing sets only romClass, and the same
                // question is expected from both.
                CustomCodeScan scan;
                scan.found = true;
                scan.kind = 2;
                return scan;
            });
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().Answer("Code-Modified Romhack Detected", { 2 });
            scenario.Prompts().Answer("Extraction Error", { 1 });
            scenario.Prompts().ChooseFiles({ kRomPath });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        "questions: \\[No V2K Files \\| Code-Modified Romhack Detected \\| Extraction Error\\]\narchive: none\n"
        "temporary file: none\n.*last message: ROM extraction failed:\n\nExtraction cancelled by user "
        "\\(custom-code romhack warning\\).\n\nCheck logs/Quorvane.log for full details.\n"
        "log file when named: present");
}

TEST_F(ExtractionFlowTest, ContinuingAtTheCustomCodeQuestionExtracts) {
    // Same question as in the cancelling test, but answer 1 lets the run finish, so no error
    // follows and the archive is written.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            GameExtractor::SetCustomCodeScanner([](const std::vector<uint8_t>&) {
                CustomCodeScan scan;
                scan.romClass = 2;
                return scan;
            });
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().Answer("Code-Modified Romhack Detected", { 1 });
            scenario.Prompts().ChooseFiles({ kRomPath });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0), "questions: \\[No V2K Files \\| Code-Modified Romhack Detected\\]\narchive: 1.2.2");
}

// A ROM image that no configuration names.
qztest::SyntheticRom::Options OtherCountry() {
    qztest::SyntheticRom::Options options;
    // Another country changes the image and with it its SHA-1, by which ROMs are recognised.
    options.country = 'P';
    return options;
}

// Files chosen in the GUI that are no known ROM are refused as those named on the
// command line are: the ROM error names the file, the log gives the reason, and the
// question of generating an archive comes back; "No" then ends with nothing written.
struct BadChoice {
    const char* name;
    std::string bytes;
    // A piece of a regular expression, appended to the expected pattern as it is. The hash is
    // given only as 40 hex digits, so the cases need no fixed values.
    const char* reason;
};

class BadChosenFile : public ExtractionFlowTest, public testing::WithParamInterface<BadChoice> {};

TEST_P(BadChosenFile, IsRefusedAndTheQuestionComesBack) {
    // The first 1 leads to the chooser and the bad file, the ROM error is acknowledged, and the 2
    // declines when the question returns. The order of the three titles in the pattern is the path
    // through the flow.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteFile("roms/bad.z64", GetParam().bytes);
            scenario.Prompts().Answer("No V2K Files", { 1, 2 });
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().ChooseFiles({ "roms/bad.z64" });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        std::string("questions: \\[No V2K Files \\| Quorvane ROM Error \\| No V2K Files\\]\narchive: none\n"
                    "temporary file: none\nfile choices: 1\n.*logged: ROM roms/bad.z64 refused: ") +
            GetParam().reason);
}

// The empty case still writes a file of zero bytes, so it is refused for its hash. For ROMs named
// on the command line an empty text instead means that no file is written at all.
INSTANTIATE_TEST_SUITE_P(
    Files, BadChosenFile,
    testing::Values(BadChoice { "ByteSwapped", std::string("\x37\x80\x40\x12", 4) + std::string(0x2000, '\0'),
                                "its SHA-1 [0-9a-f]{40} is not one of a supported ROM" },
                    BadChoice { "NotARom", "just some text", "its SHA-1 [0-9a-f]{40} is not one of a supported ROM" },
                    BadChoice { "UnknownRom", ImageText(qztest::SyntheticRom(OtherCountry()).Image()),
                                "its SHA-1 [0-9a-f]{40} is not one of a supported ROM" },
                    BadChoice { "Empty", "", "its SHA-1 [0-9a-f]{40} is not one of a supported ROM" }),
    [](const testing::TestParamInfo<BadChoice>& info) { return std::string(info.param.name); });

// After a refused choice the user may choose again, and a good ROM is extracted.
TEST_F(ExtractionFlowTest, AGoodRomChosenAfterARefusedOneIsExtracted) {
    // The question about generating an archive comes up twice but has a single scripted answer, so
    // the same 1 has to serve both times. The chooser returns the bad file first and the good one
    // second, which makes two file choices.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteFile("roms/bad.z64", "just some text");
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().ChooseFiles({ "roms/bad.z64", kRomPath });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        "start-up went on\nquestions: \\[No V2K Files \\| Quorvane ROM Error \\| No V2K Files\\]\narchive: 1.2.2\n"
        "temporary file: none\nfile choices: 2");
}

// A ROM under a default name is checked too; refused, it is not taken again and the
// file browser is offered instead.
TEST_F(ExtractionFlowTest, ARefusedRomUnderADefaultNameLeadsToTheFileBrowser) {
    // Answer 2 to "ROMs found" passes over the offered list and takes the default name, which is
    // refused. On the second round that question is absent from the expected titles, since the
    // refused file no longer counts as found, and the chooser supplies the good ROM.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteFile("baserom.z64", "just some text");
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().Answer("ROMs found", { 2 });
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().ChooseFiles({ kRomPath });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0),
        "start-up went on\nquestions: \\[No V2K Files \\| ROMs found \\| Quorvane ROM Error \\| No V2K Files\\]\n"
        "archive: 1.2.2\ntemporary file: none\nfile choices: 1");
}

// A name from outside cannot split or garble the ROM error's text, whichever way the
// file came.
TEST_F(ExtractionFlowTest, TheRomErrorShowsAForgedNameEscaped) {
    // Both routes lead to the same message, so one expected text serves for the chooser and the
    // command line.
    for (const bool chosen : { false, true }) {
        // The first answer depends on the route. A chosen file needs a 1 to reach the chooser and
        // a 2 after the refusal, while a file from the command line is refused before the question
        // is first asked, so that gets a 2 at once. In the pattern a doubled backslash before the
        // n stands for the two visible characters of the escape, and the single one for a real
        // line break, which may occur only around the name.
        EXPECT_EXIT(
            {
                FlowScenario scenario;
                const std::string forged = "roms/forged\n[error] fake\x1b[2J.z64";
                qztest::WriteFile(forged, "just some text");
                scenario.Prompts().Answer("No V2K Files", { chosen ? 1 : 2, 2 });
                scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
                scenario.Prompts().ChooseFiles({ forged });
                std::atexit([] {
                    // Searches all questions, because the ROM error is not the last one: the
                    // question of generating an archive follows it.
                    for (const auto& question : sPrompts->asked) {
                        if (question.title == "Quorvane ROM Error") {
                            std::fprintf(stderr, "rom error: [%s]\n", question.message.c_str());
                        }
                    }
                });
                scenario.StartUp(chosen ? std::vector<std::string> {} : std::vector<std::string> { forged });
            },
            testing::ExitedWithCode(0),
            "rom error: \\[File\nroms/forged\\\\n\\[error\\] fake\\\\x1B\\[2J\\.z64\nis not a ROM or does not match "
            "supported ROMs\\.\\]\n")
            << (chosen ? "chosen" : "on the command line");
    }
}

// A ROM named on the command line that is not there is called missing, not "not a ROM".
TEST_F(ExtractionFlowTest, TheRomErrorCallsAMissingFileMissing) {
    // The same name is tried with and without a file behind it, and only the wording of the
    // message may differ.
    for (const bool present : { false, true }) {
        EXPECT_EXIT(
            {
                FlowScenario scenario;
                if (present) {
                    qztest::WriteFile("given.z64", "just some text");
                }
                scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
                scenario.Prompts().Answer("No V2K Files", { 2 });
                std::atexit([] {
                    // The command line is handled before anything else is asked, so the ROM error
                    // is the first question.
                    std::fprintf(stderr, "rom error: [%s]\n", sPrompts->asked.front().message.c_str());
                });
                scenario.StartUp({ "given.z64" });
            },
            testing::ExitedWithCode(0),
            present ? "rom error: \\[File\ngiven\\.z64\nis not a ROM or does not match supported ROMs\\.\\]\n"
                    : "rom error: \\[File\ngiven\\.z64\ndoes not exist\\.\\]\n");
    }
}

// ROMs named on the command line that are not taken: each is refused by name, with
// its reason in the log, and, nothing having been processed, start-up goes on as
// without a ROM: "No" to generating an archive ends the program with nothing written.
struct RefusedArgument {
    const char* name;
    // Empty means that the file is not created, which is how the "Missing" case comes about.
    std::string bytes;
    // Part of a regular expression, as in BadChoice.
    const char* reason;
};

class RefusedCommandLineRom : public ExtractionFlowTest, public testing::WithParamInterface<RefusedArgument> {};

TEST_P(RefusedCommandLineRom, IsNamedInTheRomErrorAndLoggedAndNothingIsWritten) {
    // The ROM error comes before the question of generating an archive, the reverse of a file
    // picked in the chooser. Acknowledging it does not end the program; only the 2 that follows
    // does.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            if (!GetParam().bytes.empty()) {
                qztest::WriteFile("given.z64", GetParam().bytes);
            }
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().Answer("No V2K Files", { 2 });
            scenario.StartUp({ "given.z64" });
        },
        testing::ExitedWithCode(0),
        std::string("questions: \\[Quorvane ROM Error \\| No V2K Files\\]\narchive: none\ntemporary file: none\n.*"
                    "logged: ROM given.z64 refused: ") +
            GetParam().reason);
}

// The byte-swapped image is built by a lambda called on the spot, since a parameter has to be a
// single expression. Unlike the short text it is a complete image of the supported ROM, and it is
// still refused because its hash differs.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedCommandLineRom,
    testing::Values(
        RefusedArgument { "ByteSwapped",
                          [] {
                              std::string image = ImageText(qztest::SyntheticRom().Image());
                              // Swaps the bytes within each pair, so "ABCD" becomes "BADC". The
                              // check on i + 1 leaves the last byte of an odd length in place
                              // instead of reading beyond the end.
                              for (size_t i = 0; i + 1 < image.size(); i += 2) {
                                  std::swap(image[i], image[i + 1]);
                              }
                              return image;
                          }(),
                          "its SHA-1 [0-9a-f]{40} is not one of a supported ROM" },
        RefusedArgument { "NotARom", "just some text", "its SHA-1 [0-9a-f]{40} is not one of a supported ROM" },
        RefusedArgument { "UnknownRom", ImageText(qztest::SyntheticRom(OtherCountry()).Image()),
                          "its SHA-1 [0-9a-f]{40} is not one of a supported ROM" },
        RefusedArgument { "Missing", "", "the file does not exist" }),
    [](const testing::TestParamInfo<RefusedArgument>& info) { return std::string(info.param.name); });

TEST_F(ExtractionFlowTest, TheRomErrorNamesTheFileAndHackOptionsAreNoRoms) {
    // "-hack" takes the argument after it as its value, while "--romhack=other" carries its own.
    // If either value were taken for a ROM, it would be refused as well and the title "Quorvane
    // ROM Error" would show up more than once.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteFile("given.z64", "just some text");
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().Answer("No V2K Files", { 2 });
            scenario.StartUp({ "-hack", "somehack", "--romhack=other", "given.z64" });
        },
        testing::ExitedWithCode(0),
        "questions: \\[Quorvane ROM Error \\| No V2K Files\\]\n.*last message: No V2K files found. Generate one now\\?");
}

// The refused ROM's forged name stays on the one line of the log that refuses it.
TEST_F(ExtractionFlowTest, ARefusedRomWithAForgedNameIsLoggedOnOneEscapedLine) {
    // The pattern covers the log line from "ROM " to its line break, so name and reason must stand
    // together on it. Written raw, the break inside the name would split the line in two.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteFile("forged\n[error] fake\x1b[2J.z64", "just some text");
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().Answer("No V2K Files", { 2 });
            scenario.StartUp({ "forged\n[error] fake\x1b[2J.z64" });
        },
        testing::ExitedWithCode(0),
        "logged: ROM forged\\\\n\\[error\\] fake\\\\x1B\\[2J\\.z64 refused: its SHA-1 [0-9a-f]{40} is not one of a "
        "supported ROM\n");
}

// A refused file is not offered again by the folder's scan; one good file among the
// listed ones is enough for the question of running the game.
TEST_F(ExtractionFlowTest, ARefusedRomIsNotOfferedAgainByTheScan) {
    // given.z64 lies in the folder that is scanned, yet the expected titles contain no "ROMs
    // found". The 1 therefore opens the chooser directly, where the choice is cancelled, and the 2
    // then ends the program.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteFile("given.z64", "just some text");
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().Answer("No V2K Files", { 1, 2 });
            scenario.Prompts().ChooseFiles({ std::nullopt });
            scenario.StartUp({ "given.z64" });
        },
        testing::ExitedWithCode(0),
        "questions: \\[Quorvane ROM Error \\| No V2K Files \\| No V2K Files\\]\narchive: none\n.*file choices: 1");
}

TEST_F(ExtractionFlowTest, AGoodRomAfterARefusedOneIsExtractedAndRunIsAsked) {
    // The refused file costs one acknowledgement and does not stop the next argument from being
    // processed. Since one ROM was extracted, the question at the end is whether to run the game,
    // not whether to generate an archive.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteFile("given.z64", "just some text");
            scenario.Prompts().Answer("Quorvane ROM Error", { 1 });
            scenario.Prompts().Answer("Run Quorvane", { 1 });
            scenario.StartUp({ "given.z64", kRomPath });
        },
        testing::ExitedWithCode(0),
        "start-up went on\nquestions: \\[Quorvane ROM Error \\| Run Quorvane\\]\narchive: 1.2.2");
}

TEST_F(ExtractionFlowTest, ARomOnTheCommandLineIsExtractedAndYesGoesOn) {
    // A ROM on the command line replaces both the question of generating an archive and the
    // chooser, so only "Run Quorvane" is left to ask. Answer 1 lets the start-up go on.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            scenario.Prompts().Answer("Run Quorvane", { 1 });
            scenario.StartUp({ kRomPath });
        },
        testing::ExitedWithCode(0), "start-up went on\nquestions: \\[Run Quorvane\\]\narchive: 1.2.2\ntemporary file: none");
}

TEST_F(ExtractionFlowTest, AnExistingArchiveIsExtractedAgainOnlyWhenConfirmed) {
    // The same ROM is given twice to get the question twice. The 2 keeps the existing 1.2.0, and
    // the 1 lets the second run replace it, which gives the 1.2.2 in the report. Running the game
    // is asked once after both, not after each.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            qztest::WriteZip("qz.v2k", { { "portVersion", qztest::PortVersionBytes(1, 2, 0) } });
            scenario.Prompts().Answer("Confirm Re-extract", { 2, 1 });
            scenario.Prompts().Answer("Run Quorvane", { 1 });
            scenario.StartUp({ kRomPath, kRomPath });
        },
        testing::ExitedWithCode(0),
        "questions: \\[Confirm Re-extract \\| Confirm Re-extract \\| Run Quorvane\\]\narchive: 1.2.2");
}

TEST_F(ExtractionFlowTest, RomsFoundInTheFolderAreOfferedAndTheFirstDefaultNameIsTakenOtherwise) {
    // Answer 2 declines the list, and the flow takes a default name by itself. Trying
    // baserom.pal.z64 first would bring up a ROM error, since its text is no ROM, so the two
    // expected titles prove that the other file came first. No file choice is made.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            // Both are default names; the list's order, not the region, decides.
            fs::copy_file(kRomPath, "baserom.us.v11.z64");
            qztest::WriteFile("baserom.pal.z64", "not the one");
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().Answer("ROMs found", { 2 });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0), "questions: \\[No V2K Files \\| ROMs found\\]\narchive: 1.2.2\n.*file choices: 0");
}

TEST_F(ExtractionFlowTest, ClosingTheWindowDuringARunEndsTheProgramOnceTheRunIsOver) {
    // The scanner is called in the middle of a run, which makes it a handy place to close the
    // window. It then reports nothing found, so no question about custom code comes up. The run
    // still finishes, leaving a complete archive and no temporary file, before the program ends
    // with status 0.
    EXPECT_EXIT(
        {
            FlowScenario scenario;
            GameExtractor::SetCustomCodeScanner([](const std::vector<uint8_t>&) {
                // The run goes on after the window has closed.
                if (auto engineWindow = GameEngine::GetWindow()) {
                    // Goes through the engine's current window, because the lambda captures
                    // nothing and cannot reach the scenario's own.
                    engineWindow->Close();
                }
                return CustomCodeScan {};
            });
            scenario.Prompts().Answer("No V2K Files", { 1 });
            scenario.Prompts().ChooseFiles({ kRomPath });
            scenario.StartUp();
        },
        testing::ExitedWithCode(0), "questions: \\[No V2K Files\\]\narchive: 1.2.2\ntemporary file: none");
}

} // namespace

}  // namespace extraction_flow_test
