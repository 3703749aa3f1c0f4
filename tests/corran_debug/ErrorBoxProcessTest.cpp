// The error box process: the message it is handed, a program that cannot start, and
// its ends, by its parent's death and by a termination signal its parent ignores. A
// recording box program (support/errorbox) tells what reached it.
#include "corran/utils/ErrorBoxProcess.h"
#include "corran/utils/ErrorBoxMessage.h"
#include "support/Files.h"
#include "support/ProjectPaths.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace error_box_process_test {

namespace {

namespace fs = std::filesystem;

const std::string kRecordingBox = qztest::BuildPath("tests/qz-recording-error-box");

// What the box program wrote into the record file: its process id in decimal and a newline, the
// title and a zero byte, then the text up to the end of the file.
struct BoxRecord {
    pid_t pid;
    std::string title;
    std::string text;
};

// Turns a box process that never comes or never goes into a failure.
bool WaitFor(const std::function<bool()>& condition) {
    return qztest::WaitUntil(
        condition, [] { return int64_t { 0 }; }, std::chrono::milliseconds(5));
}

class ErrorBoxProcessTest : public testing::Test {
  protected:
    void SetUp() override {
        // The box gets these variables through the inherited environment. QZTEST_BOX_HOLD starts
        // out unset, and a test that needs the box to stay up sets it itself.
        setenv("QZTEST_BOX_RECORD", mRecord.c_str(), 1);
        unsetenv("QZTEST_BOX_HOLD");
    }
    void TearDown() override {
        unsetenv("QZTEST_BOX_RECORD");
        unsetenv("QZTEST_BOX_HOLD");
    }

    // Gives nothing while the file is absent or lacks the zero byte after the title, so it can be
    // polled while the box is still writing.
    std::optional<BoxRecord> Record() const {
        if (!fs::exists(mRecord)) {
            return std::nullopt;
        }
        const std::string bytes = qztest::ReadFile(mRecord);
        const size_t line = bytes.find('\n');
        const size_t titleEnd = bytes.find('\0', line);
        if (line == std::string::npos || titleEnd == std::string::npos) {
            return std::nullopt;
        }
        // With the id 42 and the title Crash the newline is at 2 and the zero byte at 8: the title
        // is the 5 bytes from 3, and the text begins at 9.
        return BoxRecord { std::stoi(bytes.substr(0, line)), bytes.substr(line + 1, titleEnd - line - 1),
                           bytes.substr(titleEnd + 1) };
    }

    qztest::TempDir mTemp;
    // Built from mTemp, so it has to be declared after it: members are initialised in order of
    // declaration.
    fs::path mRecord = mTemp.Path() / "box";
};

struct MessageCase {
    const char* name;
    std::string title;
    std::string text;
    std::string shownTitle;
    std::string shownText;
};

// Adds whole lines until at least bytes are there, so the result can run over: the first two lines
// have 55 bytes each, and Lines(100) gives 110.
std::string Lines(size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; line++) {
        text += "    frame " + std::to_string(line) + " [0x00007FF612345678] in some_function+0x1c\n";
    }
    return text;
}

class ErrorBoxMessageTest : public ErrorBoxProcessTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(ErrorBoxMessageTest, TheTitleAndTheTextReachTheBoxProcessWithinTheirLimits) {
    const MessageCase& message = GetParam();
    ASSERT_TRUE(Corran::ShowErrorBoxProcess(kRecordingBox.c_str(), message.title.c_str(), message.text.c_str()));
    const auto record = Record();
    ASSERT_TRUE(record.has_value()) << "the box process was handed no whole message";
    EXPECT_EQ(record->title, message.shownTitle);
    EXPECT_EQ(record->text.size(), message.shownText.size());
    EXPECT_TRUE(record->text == message.shownText);
}

// 204800 bytes or a little more, over the 131072 that Linux allows for a single argument; it is
// expected back uncut.
const std::string kLongText = Lines(200 * 1024);
// One byte short of the limit: of the two-byte character appended in the case below, the first
// byte would fit and the second would not, so both are dropped.
const std::string kTextAtTheLimit = std::string(Corran::kErrorBoxTextLimit - 1, 'a');
const std::string kTitleAtTheLimit = std::string(Corran::kErrorBoxTitleLimit, 't');

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxMessageTest,
    testing::Values(MessageCase { "Short", "Crash", "Quorvane has crashed.", "Crash", "Quorvane has crashed." },
                    MessageCase { "Empty", "", "", "", "" },
                    // Past what one argument of a program may hold.
                    MessageCase { "LongText", "Crash", kLongText, "Crash", kLongText },
                    // A character across the limit goes whole.
                    MessageCase { "TextPastTheLimit", "Crash", kTextAtTheLimit + "\xC3\xA9 and more", "Crash",
                                  kTextAtTheLimit },
                    MessageCase { "TitlePastTheLimit", kTitleAtTheLimit + "more", "text", kTitleAtTheLimit, "text" }),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(ErrorBoxProcessTest, AProgramThatCannotStartShowsNothing) {
    qztest::WriteFile("not-a-program", "neither a program nor a script");
    for (const std::string& program :
         { std::string(), qztest::BuildPath("tests/no-such-box"), (mTemp.Path() / "not-a-program").string() }) {
        EXPECT_FALSE(Corran::ShowErrorBoxProcess(program.c_str(), "Crash", "text")) << program;
    }
    EXPECT_FALSE(Record().has_value());
}

TEST_F(ErrorBoxProcessTest, TheBoxProcessEndsWhenItsParentIsKilledOutright) {
    setenv("QZTEST_BOX_HOLD", "1", 1);
    // The box process, once its parent is gone, comes to this one, which sees it end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // Output still buffered at the fork would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t parent = fork();
    if (parent == 0) {
        Corran::ShowErrorBoxProcess(kRecordingBox.c_str(), "Crash", "held");
        _exit(0);
    }
    std::optional<BoxRecord> record;
    const bool up = WaitFor([&] { return (record = Record()).has_value(); });
    kill(parent, SIGKILL);
    waitpid(parent, nullptr, 0);
    int status = 0;
    // The box is a grandchild; waiting for it works because the subreaper setting makes it a child
    // of this process once its parent is gone.
    const bool gone = up && WaitFor([&] { return waitpid(record->pid, &status, WNOHANG) == record->pid; });
    // Clears away a box that stayed. Its status is not stored, so this kill cannot satisfy the
    // SIGKILL check at the end.
    if (up && !gone) {
        kill(record->pid, SIGKILL);
        waitpid(record->pid, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_TRUE(up) << "no box process";
    EXPECT_TRUE(gone) << "the box process outlived its parent";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST_F(ErrorBoxProcessTest, TheBoxProcessEndsOnATerminationSignalThatItsParentBlocksAndIgnores) {
    setenv("QZTEST_BOX_HOLD", "1", 1);
    struct sigaction ignore {};
    // An ignored signal and a blocked signal mask both survive exec, so a box started without
    // resetting them would not react to SIGTERM.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGTERM, &ignore, &previous), 0);
    std::atomic<bool> returned { false };
    bool started = false;
    // The call lasts as long as the box is up, so it runs on a thread of its own, and the signal
    // is blocked in that thread alone.
    std::thread shower([&] {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        started = Corran::ShowErrorBoxProcess(kRecordingBox.c_str(), "Crash", "held");
        returned = true;
    });
    std::optional<BoxRecord> record;
    // returned also ends the wait, so a box that failed to start is noticed early; the record
    // tells the two apart.
    const bool up = WaitFor([&] { return (record = Record()).has_value() || returned; }) && record.has_value();
    const bool ended = up && kill(record->pid, SIGTERM) == 0 && WaitFor([&] { return returned.load(); });
    // Without this the join below would wait for as long as the box stayed.
    if (up && !ended) {
        kill(record->pid, SIGKILL);
    }
    shower.join();
    // The disposition belongs to the whole process and is put back before an assertion can leave
    // the test.
    sigaction(SIGTERM, &previous, nullptr);
    ASSERT_TRUE(up) << "no box process";
    EXPECT_TRUE(ended) << "the box process stayed after its termination signal";
    EXPECT_TRUE(started);
}

} // namespace

} // namespace error_box_process_test
