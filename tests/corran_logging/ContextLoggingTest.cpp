/*
 * Starts the context's logging against real files and checks what ends up in them. A test takes a
 * context that has no logger yet, calls InitLogging with a numeric level, logs through the spdlog
 * macros and, where it needs the text, ends the context before reading logs/Quorvane.log. That
 * order is required because the logger writes from a queue. spdlog's registry and default logger
 * belong to the whole process, so the fixture resets them on both sides of a test. The failure
 * cases check the return value, the missing logger and the message printed to the console.
 */
#include "corran/Context.h"
#include "corran/EarlyLog.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sys/stat.h>

namespace context_logging_test {

namespace {

namespace fs = std::filesystem;

// 10 * 1024 * 1024 bytes, the size at which the log rotates. The rotation test fills a file to
// just under it, so the two limits must agree.
constexpr size_t kMaxFileSize = 10485760;

// Puts the library back as a process starts: no registered logger, a console default.
void ResetLoggingLibrary() {
    // drop_all also lets go of the default logger, and the SPDLOG macros use that one without a
    // null check, so a new default has to follow at once. Its empty name leaves "Quorvane" free
    // for the context to register.
    spdlog::drop_all();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stdout_color_sink_mt>()));
}

class ContextLoggingTest : public testing::Test {
  protected:
    // The reset comes first: a "Quorvane" logger left registered by an earlier test would make
    // InitLogging fail.
    void SetUp() override {
        ResetLoggingLibrary();
        mContext = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    }
    // Tests that call FinishAndReadLog have already ended the context, so this relies on
    // DestroyInstance accepting a second call.
    void TearDown() override {
        Corran::Context::DestroyInstance();
        ResetLoggingLibrary();
    }

    // Ends the context, which drains the logger's queue into the file, and reads the file.
    std::string FinishAndReadLog() {
        // mContext keeps its old value after this, so a test must not use it again without
        // creating a new instance.
        Corran::Context::DestroyInstance();
        return qztest::ReadFile("logs/Quorvane.log");
    }

    qztest::TempDir mTemp;
    // Not owned: the instance ends through the static DestroyInstance and is never deleted here.
    Corran::Context* mContext = nullptr;
};

TEST_F(ContextLoggingTest, WritesTheLinePatternWithSourceLocationIntoTheLogFile) {
    ASSERT_TRUE(mContext->InitLogging(2));
    ASSERT_NE(mContext->GetLogger(), nullptr);
    EXPECT_EQ(spdlog::default_logger(), mContext->GetLogger());
    EXPECT_EQ(spdlog::get("Quorvane"), mContext->GetLogger());

    // This line and the next must stay adjacent, with nothing put between them: __LINE__ - 1
    // stands for the line of this macro, which the pattern expects in the log.
    SPDLOG_INFO("hello {}", 42);
    const int line = __LINE__ - 1;
    const std::string log = FinishAndReadLog();

    const std::regex pattern(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[[^\]]*ContextLoggingTest\.cpp:)" +
                             std::to_string(line) + R"(\] \[info\] hello 42\n)");
    // regex_match has to cover the whole text, so this also proves that the file holds this one
    // line and nothing else.
    EXPECT_TRUE(std::regex_match(log, pattern)) << log;
}

// What went wrong before the log file existed is found in it, above what came after,
// within the logger's level; held messages are written once.
TEST_F(ContextLoggingTest, MessagesHeldBeforeTheLogFileAreWrittenFirst) {
    Corran::HoldEarlyLogMessages();
    SPDLOG_ERROR("early trouble {}", 1);
    SPDLOG_WARN("early warning");
    SPDLOG_INFO("early news");
    // Level 3 is spdlog's warn, so of the three held messages the error and the warning pass and
    // the info message is dropped.
    ASSERT_TRUE(mContext->InitLogging(3));
    SPDLOG_ERROR("later trouble");
    const std::string log = FinishAndReadLog();

    const std::string troubleLine = "[error] early trouble 1\n";
    const size_t trouble = log.find(troubleLine);
    const size_t warning = log.find("[warning] early warning\n");
    const size_t later = log.find("[error] later trouble\n");
    ASSERT_NE(trouble, std::string::npos) << log;
    ASSERT_NE(warning, std::string::npos) << log;
    ASSERT_NE(later, std::string::npos) << log;
    EXPECT_LT(trouble, warning);
    EXPECT_LT(warning, later);
    EXPECT_EQ(log.find("early news"), std::string::npos) << "below the level: " << log;
    // The search starts just past the first occurrence, so a hit means the held message was
    // written twice.
    EXPECT_EQ(log.find("early trouble", trouble + troubleLine.size()), std::string::npos) << "written once: " << log;
    EXPECT_NE(log.find("ContextLoggingTest.cpp:"), std::string::npos) << "with its source location: " << log;
}

// A level as given to InitLogging, on spdlog's scale from 0 (trace) to 6 (off), and which messages
// should then be in the file. Level 2, for example, drops trace and debug and keeps info and
// critical.
struct LevelCase {
    int32_t level;
    bool trace, debug, info, critical;
};

class ContextLoggingLevelTest : public ContextLoggingTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(ContextLoggingLevelTest, WritesOnlyMessagesAtOrAboveTheLevel) {
    const LevelCase& c = GetParam();
    ASSERT_TRUE(mContext->InitLogging(c.level));
    // The trace and debug macros compile to nothing unless SPDLOG_ACTIVE_LEVEL lets them through,
    // so the cases for levels 0 and 1 depend on the build setting as well.
    SPDLOG_TRACE("a trace message");
    SPDLOG_DEBUG("a debug message");
    SPDLOG_INFO("an info message");
    SPDLOG_CRITICAL("a critical message");
    const std::string log = FinishAndReadLog();

    // Comparing presence with the flag fails both ways: on a message that is missing and on one
    // that should have been filtered.
    EXPECT_EQ(log.find("[trace] a trace message") != std::string::npos, c.trace) << log;
    EXPECT_EQ(log.find("[debug] a debug message") != std::string::npos, c.debug) << log;
    EXPECT_EQ(log.find("[info] an info message") != std::string::npos, c.info) << log;
    EXPECT_EQ(log.find("[critical] a critical message") != std::string::npos, c.critical) << log;
    // The context's own destruction is a trace message.
    EXPECT_EQ(log.find("[trace] destruct context") != std::string::npos, c.trace) << log;
    if (c.level == 6) {
        EXPECT_TRUE(log.empty()) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ContextLoggingLevelTest,
                         testing::Values(LevelCase { 0, true, true, true, true },
                                         LevelCase { 1, false, true, true, true },
                                         LevelCase { 2, false, false, true, true },
                                         LevelCase { 5, false, false, false, true },
                                         LevelCase { 6, false, false, false, false }));

TEST_F(ContextLoggingTest, LevelsOutsideTheScaleAreKeptWithinIt) {
    // 99 is lowered to 6, off; further down, -5 is raised to 0, trace.
    ASSERT_TRUE(mContext->InitLogging(99));
    EXPECT_EQ(mContext->GetLogger()->level(), spdlog::level::off);
    // A second InitLogging on the same context would keep the first logger, so a new context is
    // needed, and the reset frees the registered name for it.
    Corran::Context::DestroyInstance();
    ResetLoggingLibrary();

    mContext = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    ASSERT_TRUE(mContext->InitLogging(-5));
    EXPECT_EQ(mContext->GetLogger()->level(), spdlog::level::trace);
}

TEST_F(ContextLoggingTest, SecondInitKeepsTheLoggerAndItsLevel) {
    ASSERT_TRUE(mContext->InitLogging(2));
    const auto logger = mContext->GetLogger();
    // Succeeds but changes nothing: the level stays at info, not trace, and a second sink, which
    // would write each line twice, is not added.
    EXPECT_TRUE(mContext->InitLogging(0));
    EXPECT_EQ(mContext->GetLogger(), logger);
    EXPECT_EQ(logger->level(), spdlog::level::info);
    EXPECT_EQ(logger->sinks().size(), 1u);
}

TEST_F(ContextLoggingTest, AppendsToAnExistingLogFile) {
    qztest::WriteFile("logs/Quorvane.log", "earlier run\n");
    ASSERT_TRUE(mContext->InitLogging(2));
    SPDLOG_INFO("this run");
    const std::string log = FinishAndReadLog();
    // rfind from position 0 can only match at the very start, so this tests for a prefix.
    EXPECT_EQ(log.rfind("earlier run\n", 0), 0u) << log;
    EXPECT_NE(log.find("[info] this run"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists("logs/Quorvane.1.log"));
}

TEST_F(ContextLoggingTest, RotatesAFullFileAndKeepsTenOlderFiles) {
    for (int i = 1; i <= 10; i++) {
        qztest::WriteFile("logs/Quorvane." + std::to_string(i) + ".log", "rotated " + std::to_string(i) + "\n");
    }
    // Ten bytes of room are left, fewer than the message needs, so the file must rotate before the
    // line is written.
    qztest::WriteFile("logs/Quorvane.log", std::string(kMaxFileSize - 10, 'x'));
    ASSERT_TRUE(mContext->InitLogging(2));
    SPDLOG_INFO("a message that no longer fits");
    const std::string log = FinishAndReadLog();

    EXPECT_NE(log.find("a message that no longer fits"), std::string::npos);
    EXPECT_LT(log.size(), 1000u);
    EXPECT_EQ(fs::file_size("logs/Quorvane.1.log"), kMaxFileSize - 10);
    // Each older file moves up by one number: 1 becomes 2, 9 becomes 10, and the former 10 is
    // dropped instead of becoming 11.
    EXPECT_EQ(qztest::ReadFile("logs/Quorvane.2.log"), "rotated 1\n");
    EXPECT_EQ(qztest::ReadFile("logs/Quorvane.10.log"), "rotated 9\n");
    EXPECT_FALSE(fs::exists("logs/Quorvane.11.log"));
}

TEST_F(ContextLoggingTest, ReportsAFileThatCannotBeOpenedOnStandardOutput) {
    // A plain file where the log directory should be.
    qztest::WriteFile("logs", "not a directory");
    testing::internal::CaptureStdout();
    const bool initialised = mContext->InitLogging(2);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(initialised);
    EXPECT_EQ(mContext->GetLogger(), nullptr);
    EXPECT_EQ(output.rfind("Log initialization failed: ", 0), 0u) << output;
    EXPECT_EQ(output.back(), '\n');
    // A failed start must not leave a logger of this name as the default.
    EXPECT_NE(spdlog::default_logger()->name(), "Quorvane");
}

// The log is never written through a link, of its file or of its folder, nor opened
// as a named pipe: the start says so on standard error and runs on without the file.
TEST_F(ContextLoggingTest, RefusesALogFileThatIsALinkOrNoRegularFile) {
    const struct {
        // lay builds the obstacle in the working directory; fault is the part of the message that
        // names it.
        const char* name;
        std::function<void()> lay;
        const char* fault;
    } cases[] = {
        { "a link as the file",
          [] {
              fs::create_directories("logs");
              // The target is absolute because a relative one would be resolved from the link's
              // own folder, logs.
              fs::create_symlink(fs::absolute("outside/kept.txt"), "logs/Quorvane.log");
          },
          "./logs/Quorvane.log is a link" },
        { "a link as the folder", [] { fs::create_directory_symlink(fs::absolute("outside"), "logs"); },
          "./logs is a link" },
        { "a named pipe as the file",
          [] {
              fs::create_directories("logs");
              // Opening a pipe for writing normally waits for a reader, so a start that tried it
              // would hang here instead of failing.
              ASSERT_EQ(mkfifo("logs/Quorvane.log", 0600), 0);
          },
          "./logs/Quorvane.log is not a regular file" },
    };
    // One context serves all the cases: a refused start leaves no logger, so the next call tries
    // again from the beginning.
    for (const auto& entry : cases) {
        // remove_all deletes a link itself and does not follow it, so the outside folder is
        // cleared separately.
        fs::remove_all("logs");
        fs::remove_all("outside");
        qztest::WriteFile("outside/kept.txt", "kept\n");
        entry.lay();
        testing::internal::CaptureStderr();
        const bool initialised = mContext->InitLogging(2);
        const std::string output = testing::internal::GetCapturedStderr();
        SPDLOG_ERROR("a line for the log");

        EXPECT_FALSE(initialised) << entry.name;
        EXPECT_EQ(mContext->GetLogger(), nullptr) << entry.name;
        EXPECT_EQ(output, std::string("Log initialization failed: ") + entry.fault +
                              "; the program runs without its log file\n")
            << entry.name;
        EXPECT_EQ(qztest::ReadFile("outside/kept.txt"), "kept\n") << entry.name;
        // Writing through the linked folder would have created this file.
        EXPECT_FALSE(fs::exists("outside/Quorvane.log")) << entry.name;
    }
}

TEST_F(ContextLoggingTest, ReportsALoggerOfTheSameNameAlreadyRegistered) {
    // spdlog refuses a second logger under a registered name; InitLogging has to turn that into a
    // false return and a message.
    spdlog::register_logger(std::make_shared<spdlog::logger>("Quorvane"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mContext->InitLogging(2));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.rfind("Log initialization failed: ", 0), 0u) << output;
}

TEST_F(ContextLoggingTest, CreatesAMissingLogDirectory) {
    ASSERT_FALSE(fs::exists("logs"));
    ASSERT_TRUE(mContext->InitLogging(2));
    EXPECT_TRUE(fs::is_regular_file("logs/Quorvane.log"));
}

// The library keeps handing the logger out after the context, and with it the
// logger's worker pool, has gone: what is logged then, with or without arguments,
// goes to standard error and never throws into the code that logged it.
TEST_F(ContextLoggingTest, MessagesAfterTheLoggersShutdownGoToStandardError) {
    ASSERT_TRUE(mContext->InitLogging(2));
    SPDLOG_INFO("before the end");
    const std::string log = FinishAndReadLog();

    testing::internal::CaptureStderr();
    // The default logger is still the context's, now without its workers. Plain text and text with
    // arguments take different overloads in spdlog, so both are tried.
    EXPECT_NO_THROW(SPDLOG_INFO("a plain message after the end"));
    EXPECT_NO_THROW(SPDLOG_WARN("a message with {} after the end", "arguments"));
    // An asynchronous logger also hands its flush to the worker pool, so flushing must survive the
    // shutdown too.
    EXPECT_NO_THROW(spdlog::default_logger()->flush());
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_NE(errors.find("[info] a plain message after the end\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("[warning] a message with arguments after the end\n"), std::string::npos) << errors;
    EXPECT_NE(log.find("before the end"), std::string::npos) << log;
    EXPECT_EQ(log.find("after the end"), std::string::npos) << log;
}

} // namespace

}  // namespace context_logging_test
