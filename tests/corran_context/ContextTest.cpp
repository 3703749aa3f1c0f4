/*
 * These tests drive the lifetime of the one Context object: creating it, installing its services,
 * looking up file paths and destroying it. The fixture destroys the instance around every test, so
 * each starts with none, and swaps the error box handler for one that stores the title and text in
 * two file-level strings. Tests then check returned values, lines caught by a LogCapture, and
 * files addressed relative to the working directory. Order matters: a context has no config until
 * InitConfiguration, and a log capture must exist before the call whose lines it checks.
 */
#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/controller/SdlMappingsFile.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/resource/ResourceManager.h"
#include "corran/utils/ErrorBox.h"
#include "corran/window/Window.h"

#include "support/DeckFixtures.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WindowFixtures.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace context_test {

namespace {

using Corran::Context;

using qztest::FakeWindow;

// Both strings keep their text from one test to the next, so a test that expects no box must clear
// them first.
std::string sBoxTitle;
std::string sBoxText;

// The texts are copied into strings, so the checks can read them after the call that raised the
// box has returned.
void RecordErrorBox(const char* title, const char* text) {
    sBoxTitle = title;
    sBoxText = text;
}

class ContextTest : public testing::Test {
  protected:
    // An instance left from before would be handed back by Create under its old names, so it goes
    // first.
    void SetUp() override {
        Context::DestroyInstance();
        mPreviousBox = Corran::SetErrorBoxHandler(RecordErrorBox);
    }
    // mDir is a member and is destroyed only after TearDown, so what the context saves on
    // destruction is written while the directory object still exists. The recording handler also
    // stays in place until the context is gone.
    void TearDown() override {
        Context::DestroyInstance();
        Corran::SetErrorBoxHandler(mPreviousBox);
    }
    // The pointer is not the caller's to delete; DestroyInstance ends its life. If an instance
    // exists already, that one is returned and these names are ignored.
    Context* Create() { return Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json"); }

    qztest::TempDir mDir;
    Corran::ErrorBoxHandler mPreviousBox = nullptr;
};

// The second call passes different names, yet gives back the first object with its names unchanged
// and leaves only a debug line.
TEST_F(ContextTest, CreatedOnceAndReturnedAfterwards) {
    EXPECT_EQ(Context::GetInstance(), nullptr);
    Context* first = Create();
    EXPECT_EQ(Context::GetInstance(), first);
    qztest::LogCapture log;
    EXPECT_EQ(Context::CreateUninitializedInstance("Other", "o", "other.json"), first);
    EXPECT_TRUE(log.Contains("debug|Trying to create an uninitialized context when it already exists."));
    EXPECT_EQ(first->GetName(), "Quorvane");
    EXPECT_EQ(first->GetShortName(), "qz");
    EXPECT_EQ(first->GetConfig(), nullptr);
}

TEST_F(ContextTest, SecondInitChangesNothing) {
    Context* context = Create();
    ASSERT_TRUE(context->InitConfiguration());
    const auto config = context->GetConfig();
    EXPECT_TRUE(context->InitConfiguration());
    EXPECT_EQ(context->GetConfig(), config);

    auto window = std::make_shared<FakeWindow>(nullptr, nullptr);
    EXPECT_TRUE(context->InitWindow(window));
    // A second window counts as success but is dropped: the first stays installed and its Init is
    // not run again, hence initCalls stays 1.
    EXPECT_TRUE(context->InitWindow(std::make_shared<FakeWindow>(nullptr, nullptr)));
    EXPECT_EQ(context->GetWindow(), window);
    EXPECT_EQ(window->initCalls, 1);
}

// A null service is the failing case, unlike a repeated one, which returns true.
TEST_F(ContextTest, InstallingNothingFails) {
    Context* context = Create();
    qztest::LogCapture log;
    EXPECT_FALSE(context->InitWindow(nullptr));
    EXPECT_FALSE(context->InitControlDeck(nullptr));
    EXPECT_TRUE(log.Contains("error|Failed to initialize window"));
    EXPECT_TRUE(log.Contains("error|Failed to initialize control deck"));
}

TEST_F(ContextTest, ControlDeckWithoutMappingsFileStillStarts) {
    Context* context = Create();
    qztest::LogCapture log;
    EXPECT_TRUE(context->InitControlDeck(std::make_shared<qztest::TestDeck>()));
    EXPECT_TRUE(log.Contains("info|No SDL game controller mappings at \"./gamecontrollerdb.txt\"; using SDL's built-in "
                             "ones"))
        << log.Text();
}

TEST_F(ContextTest, TheControllerDatabaseIsHandedToSdl) {
    // SDL takes only mapping lines for the platform it runs on, so this record must say Linux. The
    // comment line is not counted, which gives the 1 in the log.
    qztest::WriteFile("gamecontrollerdb.txt", "# a comment\n"
                                              "03000000aa1100000100000001000000,Fixture Pad,a:b0,b:b1,platform:Linux,\n");
    Context* context = Create();
    qztest::LogCapture log;
    EXPECT_TRUE(context->InitControlDeck(std::make_shared<qztest::TestDeck>()));
    EXPECT_TRUE(log.Contains("info|Added SDL game controller mappings from \"./gamecontrollerdb.txt\" (1)"))
        << log.Text();
}

// A controller database that is no regular file, or larger than its cap, is refused
// with one line before SDL sees it; start-up goes on.
TEST_F(ContextTest, AControllerDatabaseThatIsAPipeOrTooLargeIsRefusedWithOneLine) {
    // Each lay function puts one unacceptable file in place. The ASSERT inside the first leaves
    // only that lambda, not the test. The second file is one byte over the cap, 2097153 bytes.
    const struct {
        const char* name;
        std::function<void()> lay;
        const char* line;
    } cases[] = {
        { "pipe", [] { ASSERT_EQ(mkfifo("gamecontrollerdb.txt", 0600), 0); },
          "error|Could not read \"./gamecontrollerdb.txt\": not a regular file" },
        { "large",
          [] { qztest::WriteFile("gamecontrollerdb.txt", std::string(Corran::kMaxControllerDatabaseBytes + 1, '#')); },
          "error|\"./gamecontrollerdb.txt\" is larger than 2097152 bytes; it is not read" },
    };
    for (const auto& entry : cases) {
        // The pipe of the first case must go before the second writes its file, since opening a
        // pipe for writing normally waits for a reader. On the first pass there is nothing to
        // remove, which is no error.
        std::filesystem::remove("gamecontrollerdb.txt");
        entry.lay();
        Context* context = Create();
        qztest::LogCapture log;
        EXPECT_TRUE(context->InitControlDeck(std::make_shared<qztest::TestDeck>())) << entry.name;
        EXPECT_TRUE(log.Contains(entry.line)) << log.Text();
        // Counts every log line naming the file, so a second message about the same refusal would
        // fail the test as well.
        size_t lines = 0;
        for (const std::string& text : log.Texts()) {
            lines += text.find("gamecontrollerdb.txt") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1u) << log.Text();
        // Without this, Create would return the same context in the next pass, with its deck
        // already installed.
        Context::DestroyInstance();
    }
}

TEST_F(ContextTest, MissingMainArchiveIsReportedButTheManagerStays) {
    Context* context = Create();
    // GetConfig is null until this has run, and the archive paths below are set through it.
    context->InitConfiguration();
    // Archive paths where nothing exists ("." would serve the working directory as a folder).
    context->GetConfig()->SetString("Game.Main Archive", "./missing-main.v2k");
    context->GetConfig()->SetString("Game.Patches Archive", "./missing-mods");
    qztest::LogCapture log;
    EXPECT_FALSE(context->InitResourceManager({}, {}, 3, false));
    EXPECT_EQ(sBoxTitle, "VRK file not found");
    EXPECT_EQ(sBoxText, "Main VRK file not found. Please generate one");
    EXPECT_TRUE(log.Contains("error|Main VRK file not found!"));
    EXPECT_NE(context->GetResourceManager(), nullptr);
    // The manager exists since the failed call, so a repeat returns true even though the archive
    // is still missing. True here does not mean that the archive was found.
    EXPECT_TRUE(context->InitResourceManager({}, {}, 3, false));
}

TEST_F(ContextTest, SkippedArchiveCheckSucceeds) {
    Context* context = Create();
    sBoxTitle.clear();
    EXPECT_TRUE(context->InitResourceManager({ "quorvane.v2k" }, {}, 3, true));
    EXPECT_TRUE(sBoxTitle.empty());
}

TEST_F(ContextTest, DestructionSavesTheWindowStateIntoTheFile) {
    Context* context = Create();
    context->InitConfiguration();
    context->InitConsoleVariables();
    auto window = std::make_shared<FakeWindow>(nullptr, nullptr);
    window->width = 1234;
    context->InitWindow(window);
    // Drops the test's own reference, so that it does not keep the window alive past the context.
    window.reset();
    Context::DestroyInstance();
    // A new Config reads the file again, so 1234 must have reached the disk; the default 0 would
    // show that it had not.
    EXPECT_EQ(Corran::Config("./quorvane.cfg.json").GetInt("Window.Width", 0), 1234);
}

TEST_F(ContextTest, ServiceHandlesOutliveTheContext) {
    Context* context = Create();
    context->InitConfiguration();
    const auto config = context->GetConfig();
    Context::DestroyInstance();
    // The handle taken before destruction keeps the config alive, so writing and reading still
    // work.
    config->SetInt("Still.Alive", 1);
    EXPECT_EQ(config->GetInt("Still.Alive", 0), 1);
}

// The path is simply appended to "./", with no clean-up: "/abs" gives ".//abs" and an empty path
// gives "./".
TEST_F(ContextTest, PathsNeedNoInstance) {
    EXPECT_EQ(Context::MakePathInAppDirectory("a/b.txt"), "./a/b.txt");
    EXPECT_EQ(Context::MakePathInAppDirectory("/abs"), ".//abs");
    EXPECT_EQ(Context::MakePathInAppDirectory(""), "./");
    EXPECT_EQ(Context::GetDefaultAppDirectory("qz"), ".");
    EXPECT_EQ(Context::GetExecutableDirectory(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
    EXPECT_EQ(Context::MakePathInExecutableDirectory("x"), Context::GetExecutableDirectory() + "/x");
}

TEST_F(ContextTest, FindFileLooksInTheWorkingDirectoryThenBesideTheProgram) {
    // A file found in neither place still yields the working directory path, so the result does
    // not prove that the file exists.
    EXPECT_EQ(Context::FindFileInAppDirectories("nowhere.txt"), "./nowhere.txt");

    // The program's directory is shared by test processes running at once; the process id keeps
    // their files apart.
    const std::string name = "context-test-" + std::to_string(getpid()) + ".txt";
    const std::string besideProgram = Context::MakePathInExecutableDirectory(name);
    qztest::WriteFile(besideProgram, "x");
    EXPECT_EQ(Context::FindFileInAppDirectories(name), besideProgram);
    // Now both places hold the file, and the working directory wins.
    qztest::WriteFile(name, "y");
    EXPECT_EQ(Context::FindFileInAppDirectories(name), "./" + name);
    // This copy lies beside the program, not in the working directory, so it is removed by hand.
    std::filesystem::remove(besideProgram);
}

} // namespace

}  // namespace context_test
