/*
 * Drives the console through a context built afresh for each test: commands are registered, lines
 * are run, and the results, output and log are compared. The fixture makes recording handlers that
 * note the words and the console they receive, so a test sees both what reached a handler and what
 * the caller got back. Word splitting and argument descriptions run from tables on fixtures
 * derived from the same base.
 */
#include "corran/debug/Console.h"
#include "corran/Context.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace console_test {

namespace {

using Corran::CommandArgument;
using Corran::Console;
using Corran::ConsoleCommand;

class ConsoleTest : public testing::Test {
  protected:
    // A failed assertion here makes gtest skip the test body, so no test runs with a null
    // mConsole. TearDown still runs.
    void SetUp() override {
        auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        ASSERT_TRUE(context->InitConsole());
        mConsole = context->GetConsole();
    }
    void TearDown() override {
        mConsole.reset();
        Corran::Context::DestroyInstance();
    }

    // A command that keeps the words it was called with and answers result.
    ConsoleCommand Recording(int32_t result, const std::string& output = "") {
        // The handler holds the fixture by pointer but the result and output by copy, so it must
        // not run once the fixture is gone.
        return ConsoleCommand { [this, result, output](std::shared_ptr<Console> console,
                                                       const std::vector<std::string>& words, std::string* out) {
                                   mCalls.push_back(words);
                                   mCalledWith = console;
                                   // Tests may run a line without an output string. Otherwise the
                                   // text is appended, which keeps what the caller had already put
                                   // there.
                                   if (out != nullptr) {
                                       *out += output;
                                   }
                                   return result;
                               },
                                "Records its words.",
                                {} };
    }

    // Being the first member, it is destroyed last, so it is still there when mCalledWith lets go
    // of a console in the fixture's destructor.
    qztest::LogCapture mLog;
    std::shared_ptr<Console> mConsole;
    std::vector<std::vector<std::string>> mCalls;
    std::shared_ptr<Console> mCalledWith;
};

struct SplitCase {
    std::string line;
    std::vector<std::string> words;
};

// Takes its parameter through WithParamInterface because ConsoleTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ConsoleSplitTest : public ConsoleTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(ConsoleSplitTest, HandsTheHandlerEveryWordBetweenSingleSpaces) {
    mConsole->AddCommand("set", Recording(0));
    EXPECT_EQ(mConsole->Run(GetParam().line, nullptr), 0);
    // Stops the test if no call was recorded, since the next line reads the first entry.
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0], GetParam().words);
    EXPECT_EQ(mCalledWith, mConsole);
}

// Each single space ends a word, so a double space gives an empty word and a trailing space an
// empty last one. Quotes do not group: "a b" in quotes arrives as two words, each with its quote
// mark.
INSTANTIATE_TEST_SUITE_P(Lines, ConsoleSplitTest,
                         testing::Values(SplitCase { "set", { "set" } },
                                         SplitCase { "set gVar 1", { "set", "gVar", "1" } },
                                         SplitCase { "set  gVar 1", { "set", "", "gVar", "1" } },
                                         SplitCase { "set gVar ", { "set", "gVar", "" } },
                                         SplitCase { "set \"a b\"", { "set", "\"a", "b\"" } }));

TEST_F(ConsoleTest, ReturnsTheHandlersResultAndLogsItWithTheOutput) {
    mConsole->AddCommand("fail", Recording(3, "went wrong"));
    std::string output = "> ";
    EXPECT_EQ(mConsole->Run("fail now", &output), 3);
    // The earlier "> " survives, and the log line shows the whole string rather than only the part
    // the command added.
    EXPECT_EQ(output, "> went wrong");
    EXPECT_TRUE(mLog.Has("info", "Command \"fail now\" returned 3 with output: > went wrong")) << mLog.Text();

    EXPECT_EQ(mConsole->Run("fail", nullptr), 3);
    EXPECT_TRUE(mLog.Has("info", "Command \"fail\" returned 3")) << mLog.Text();
}

TEST_F(ConsoleTest, AnUnknownCommandIsLoggedAndAnswersZero) {
    mConsole->AddCommand("quit", Recording(5));
    std::string output;
    EXPECT_EQ(mConsole->Run("Quit", &output), 0);
    EXPECT_EQ(mConsole->Run("", &output), 0);
    // The leading space makes the first word empty, so no command matches although quit is
    // registered.
    EXPECT_EQ(mConsole->Run(" quit", &output), 0);
    EXPECT_TRUE(mCalls.empty());
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(mLog.Has("info", "Command handler not found: Quit")) << mLog.Text();
    EXPECT_TRUE(mLog.Has("info", "Command handler not found: ")) << mLog.Text();
}

// The two commands differ in result and help text, so either one would show which of them was
// kept.
TEST_F(ConsoleTest, ADuplicateNameKeepsTheFirstCommand) {
    mConsole->AddCommand("reset", Recording(1));
    ConsoleCommand second = Recording(2);
    second.help = "Another reset.";
    mConsole->AddCommand("reset", second);

    EXPECT_TRUE(mLog.Has("warning", "Attempting to add command reset that already exists")) << mLog.Text();
    EXPECT_EQ(mConsole->GetCommand("reset").help, "Records its words.");
    EXPECT_EQ(mConsole->Run("reset", nullptr), 1);
}

struct UsageCase {
    std::vector<CommandArgument> arguments;
    std::string usage;
};

class ConsoleUsageTest : public ConsoleTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(ConsoleUsageTest, DescribesTheArgumentsInOrder) {
    ConsoleCommand command = Recording(0);
    command.arguments = GetParam().arguments;
    EXPECT_EQ(mConsole->FormatArguments(command), GetParam().usage);
    mConsole->AddCommand("cmd", command);
    EXPECT_EQ(mConsole->GetCommandHelp("cmd"), GetParam().usage);
}

// Required names stand in angle brackets and optional ones in square brackets. Each is followed by
// a space, the last one too, and no arguments give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ConsoleUsageTest,
    testing::Values(UsageCase { {}, "" },
                    UsageCase { { { "varName", 0, false }, { "value", 0, true } }, "<varName> [value] " },
                    UsageCase { { { "a", 0, true }, { "b", 0, true }, { "c", 0, false } }, "[a] [b] <c> " }));

TEST_F(ConsoleTest, LooksUpCommandsByExactName) {
    mConsole->AddCommand("quit", Recording(0));
    mConsole->AddCommand("bind", Recording(0));
    mConsole->AddCommand("Bind", Recording(0));
    EXPECT_TRUE(mConsole->HasCommand("quit"));
    EXPECT_FALSE(mConsole->HasCommand("QUIT"));

    std::vector<std::string> names;
    for (const auto& [name, command] : mConsole->GetCommands()) {
        names.push_back(name);
    }
    // The names come in byte order, which puts "Bind" before "bind".
    EXPECT_EQ(names, (std::vector<std::string> { "Bind", "bind", "quit" }));
}

TEST_F(ConsoleTest, AskingForAnUnknownCommandThrowsOutOfRange) {
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one list.
    for (const auto& ask :
         { +[](Console& c) { c.GetCommand("nope"); }, +[](Console& c) { c.GetCommandHelp("nope"); } }) {
        try {
            ask(*mConsole);
            FAIL() << "no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Command not found: nope");
        }
    }
}

TEST_F(ConsoleTest, LogsItsDestructionAtTrace) {
    // The console is destroyed only when both this reference and the context's are gone. TearDown
    // then repeats both steps on what is already empty.
    mConsole.reset();
    Corran::Context::DestroyInstance();
    EXPECT_TRUE(mLog.Has("trace", "destruct console")) << mLog.Text();
}

} // namespace

}  // namespace console_test
