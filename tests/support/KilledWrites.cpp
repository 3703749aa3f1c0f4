/*
 * Forks a child that runs the caller's write over a file layer whose Replace ends the process,
 * while the parent polls for the child's end and judges it by its exit status. That status is the
 * only word back: 73 comes from Replace, 74 from a write that returned without reaching it. The
 * other steps go on to the disk layer, so the temporary file is really created.
 */
#include "KilledWrites.h"

#include "WaitUntil.h"

#include "bytestream/ReplaceFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace qztest {

namespace {

constexpr int kEndedAtTheMove = 73;
constexpr int kWroteWithoutAMove = 74;

// The disk's steps, but the move, where the process ends.
class EndingAtTheMove final : public Bytestream::FileLayer {
  public:
    std::unique_ptr<Bytestream::WritableFile> CreateBeside(const std::filesystem::path& target,
                                                           std::filesystem::path& temporary,
                                                           std::error_code& error) override {
        return Bytestream::DiskFileLayer().CreateBeside(target, temporary, error);
    }
    std::error_code Replace(const std::filesystem::path&, const std::filesystem::path&) override {
        // _exit runs no destructors or exit handlers, so nothing unwinds to remove the temporary
        // file, and output buffered before the fork is not flushed a second time.
        _exit(kEndedAtTheMove);
    }
    std::error_code SyncFolder(const std::filesystem::path& folder) override {
        return Bytestream::DiskFileLayer().SyncFolder(folder);
    }
    void Remove(const std::filesystem::path& path) override { Bytestream::DiskFileLayer().Remove(path); }
};

// CPU time used so far, in microseconds, or -1 when the child's clock cannot be read; 2 s and
// 345,678,900 ns give 2,345,678.
int64_t ChildCpuUs(pid_t child) {
    clockid_t clock {};
    timespec time {};
    if (clock_getcpuclockid(child, &clock) != 0 || clock_gettime(clock, &time) != 0) {
        return -1;
    }
    return static_cast<int64_t>(time.tv_sec) * 1'000'000 + time.tv_nsec / 1000;
}

} // namespace

bool WriteKilledBeforeItsMove(const std::function<void()>& write) {
    const pid_t child = fork();
    if (child == 0) {
        static EndingAtTheMove layer;
        // Set in the child's copy of memory alone, so the parent keeps its own layer and has
        // nothing to put back.
        Bytestream::UseFileLayer(&layer);
        write();
        _exit(kWroteWithoutAMove);
    }
    EXPECT_GT(child, 0);
    if (child <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child runs, so the condition holds on the one call
    // that reaps it and fills status.
    const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; },
                                 [&] { return ChildCpuUs(child); }, std::chrono::milliseconds(2));
    if (!ended) {
        kill(child, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie until the test program ends.
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the write stood still";
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kEndedAtTheMove)
        << (WIFEXITED(status) ? "the write ended with status " + std::to_string(WEXITSTATUS(status))
                              : "the write ended by signal " + std::to_string(WTERMSIG(status)));
    return WIFEXITED(status) && WEXITSTATUS(status) == kEndedAtTheMove;
}

} // namespace qztest
