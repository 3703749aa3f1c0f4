// A case's own X server ends with the case's process, also when that process is killed
// outright: no server outlives its case.
#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace private_display_test {

namespace {

// Only turns a server that stays into a failure: one signalled ends at once.
constexpr auto kHangGuard = std::chrono::seconds(30);

TEST(PrivateDisplayTest, TheServerEndsWithATestProcessKilledOutright) {
    // The server, once its process is gone, comes to this one, which sees it end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t test = fork();
    if (test == 0) {
        const qztest::PrivateDisplay display(320, 240);
        const pid_t server = display.Name().empty() ? 0 : display.Server();
        if (write(report[1], &server, sizeof(server)) != sizeof(server)) {
            _exit(1);
        }
        for (;;) {
            pause();
        }
    }
    close(report[1]);
    pid_t server = 0;
    const bool told = read(report[0], &server, sizeof(server)) == sizeof(server);
    close(report[0]);
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    const auto killed = std::chrono::steady_clock::now();
    bool ended = false;
    while (server > 0 && !ended && std::chrono::steady_clock::now() - killed < kHangGuard) {
        ended = waitpid(server, nullptr, WNOHANG) == server;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (server > 0 && !ended) {
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_TRUE(told) << "the test process did not tell its server";
    if (server == 0) {
        GTEST_SKIP() << "no X server of the case's own could start: install Xvfb";
    }
    EXPECT_TRUE(ended) << "the server outlived its test process";
}

} // namespace

} // namespace private_display_test
