// A case's own X server ends with the case's process, also when that process is killed
// outright, and with the case itself, also when it misses the first termination
// signal: no server outlives its case.
#include "PrivateDisplay.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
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

// A server that takes a termination signal just before it waits with nothing to serve
// notes it and sleeps on: the case's server here ends only at its second one.
constexpr const char* kServerMissingItsFirstSignal = R"(#!/bin/sh
echo 97 >&3
signals=0
trap 'signals=$((signals + 1))' TERM
while [ "$signals" -lt 2 ]; do
  sleep 0.01 &
  wait $!
done
)";

TEST(PrivateDisplayTest, AServerThatMissesTheFirstTerminationSignalStillEndsWithItsCase) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("qz-private-display-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    qztest::WriteFile(folder / "Xvfb", kServerMissingItsFirstSignal);
    std::filesystem::permissions(folder / "Xvfb", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
    auto display = std::make_unique<qztest::PrivateDisplay>(320, 240);
    setenv("PATH", path.c_str(), 1);
    const pid_t server = display->Server();
    ASSERT_EQ(display->Name(), ":97");

    auto ended = std::async(std::launch::async, [&] { display.reset(); });
    const bool endedInTime = ended.wait_for(kHangGuard) == std::future_status::ready;
    if (!endedInTime) {
        kill(server, SIGKILL);
        ended.wait();
    }
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(endedInTime) << "the case's end waited on a server that noted its signal and slept on";
}

} // namespace

} // namespace private_display_test
