// The trial process on POSIX hosts: posix_spawn with pipes for its standard streams and
// every other descriptor closed, the program's own process id as its argument (the
// helper asks the system to kill it when that process ends). Writes to a pipe it no
// longer reads fail rather than raise SIGPIPE in the program.
#ifndef _WIN32

#include "yarro/backends/gfx_shader_trial_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is passed on below so that the helper gets the
// same environment.
extern char** environ;

namespace Yarro {

namespace {

// What is kept of the helper's standard error.
constexpr size_t kMaxChatter = 4096;

struct Pipe {
    int read = -1;
    int write = -1;
};

// Both ends are valid or both are -1. Close-on-exec keeps them out of other programs that the
// process may start meanwhile.
Pipe MakePipe() {
    int ends[2] = { -1, -1 };
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    return { ends[0], ends[1] };
}

// Resetting the number makes a second call harmless; otherwise it could close a descriptor that
// has since been given the same number.
void CloseEnd(int& end) {
    if (end >= 0) {
        close(end);
        end = -1;
    }
}

// A negative timeout makes poll wait without end, so it is raised to 0.
int64_t Milliseconds(std::chrono::milliseconds duration) {
    return std::max<int64_t>(0, duration.count());
}

// Writing to a pipe whose reader has gone raises SIGPIPE on the writing thread: it is
// held back over the write and taken if it came.
class SigpipeHeld {
  public:
    SigpipeHeld() {
        sigemptyset(&mPipe);
        sigaddset(&mPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &mPipe, &mBefore);
    }
    ~SigpipeHeld() {
        const timespec now {};
        // With a zero timeout this takes a pending SIGPIPE without waiting. It has to happen
        // before the old mask returns, or the signal would be delivered at that moment.
        while (sigtimedwait(&mPipe, nullptr, &now) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &mBefore, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  private:
    sigset_t mPipe {};
    sigset_t mBefore {};
};

// Owns the child and the three pipe ends. Once mEnd is set the child has been reaped and the
// system may reuse its id, so mPid is no longer signalled or waited on.
class PosixTrialProcess : public TrialProcess {
  public:
    PosixTrialProcess(pid_t pid, int input, int output, int error)
        : mPid(pid), mInput(input), mOutput(output), mError(error) {
        // A write to a full pipe then fails with EAGAIN instead of blocking, which is what lets
        // Write keep its timeout.
        fcntl(mInput, F_SETFL, fcntl(mInput, F_GETFL) | O_NONBLOCK);
    }

    ~PosixTrialProcess() override {
        // Also reaps the child, so no zombie stays behind.
        Kill();
        CloseEnd(mInput);
        CloseEnd(mOutput);
        CloseEnd(mError);
    }

    // Returns how many bytes went in, possibly 0 or fewer than given when the time runs out. Empty
    // means that the input is closed or has no reader left.
    std::optional<size_t> Write(std::string_view bytes, std::chrono::milliseconds timeout) override {
        const SigpipeHeld held;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        size_t taken = 0;
        while (taken < bytes.size()) {
            const ssize_t written = mInput >= 0 ? write(mInput, bytes.data() + taken, bytes.size() - taken) : -1;
            if (written > 0) {
                taken += static_cast<size_t>(written);
                continue;
            }
            // A full pipe or an interrupting signal is worth another round; other errors, such as
            // EPIPE, are final.
            if (mInput < 0 || (errno != EAGAIN && errno != EINTR)) {
                return std::nullopt;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd writable { mInput, POLLOUT, 0 };
            poll(&writable, 1, static_cast<int>(Milliseconds(left)));
        }
        return taken;
    }

    void CloseInput() override { CloseEnd(mInput); }

    // Waits until one of the streams has something, then reads each ready one once, at most 4096
    // bytes. A longer answer takes several calls, which is why callers collect it in a string.
    // poll skips a closed stream, as its descriptor is -1.
    void Read(std::chrono::milliseconds timeout, std::string& answers) override {
        std::array<pollfd, 2> streams { pollfd { mOutput, POLLIN, 0 }, pollfd { mError, POLLIN, 0 } };
        if (mOutput < 0 && mError < 0) {
            return;
        }
        if (poll(streams.data(), streams.size(), static_cast<int>(Milliseconds(timeout))) <= 0) {
            return;
        }
        std::array<char, 4096> buffer {};
        if (streams[0].revents != 0) {
            const ssize_t count = read(mOutput, buffer.data(), buffer.size());
            if (count > 0) {
                answers.append(buffer.data(), static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // A count of 0 is the end of the stream. Left open, it would make each later poll
                // return at once.
                CloseEnd(mOutput);
            }
        }
        if (streams[1].revents != 0) {
            const ssize_t count = read(mError, buffer.data(), buffer.size());
            if (count > 0) {
                // The first 4096 bytes are kept. Later ones are still read and dropped, so that a
                // talkative helper does not block on a full pipe.
                mChatter.append(buffer.data(), std::min(static_cast<size_t>(count), kMaxChatter - mChatter.size()));
            } else if (count == 0 || errno != EINTR) {
                CloseEnd(mError);
            }
        }
    }

    const std::string& Chatter() const override { return mChatter; }

    std::chrono::milliseconds ProcessorTime() override {
        if (mEnd.has_value()) {
            return mLastTime;
        }
        // Fields 14 and 15 of its stat line, after the name in parentheses: the user
        // and system time of all its threads, in clock ticks.
        std::ifstream stat("/proc/" + std::to_string(mPid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The name may itself contain spaces and parentheses, so the last one marks its end.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos || nameEnd + 2 > line.size()) {
            return mLastTime;
        }
        std::istringstream fields(line.substr(nameEnd + 2));
        std::string field;
        uint64_t user = 0;
        uint64_t system = 0;
        // Counting starts at 3 because the process id and the name, fields 1 and 2, are already
        // cut off.
        for (int index = 3; index <= 15 && fields >> field; index++) {
            if (index == 14) {
                user = std::strtoull(field.c_str(), nullptr, 10);
            } else if (index == 15) {
                system = std::strtoull(field.c_str(), nullptr, 10);
            }
        }
        const auto ticks = static_cast<int64_t>(sysconf(_SC_CLK_TCK));
        // With 100 ticks a second, 150 user and 50 system ticks give 200 * 1000 / 100 = 2000 ms.
        mLastTime = std::chrono::milliseconds(static_cast<int64_t>(user + system) * 1000 / std::max<int64_t>(ticks, 1));
        return mLastTime;
    }

    // Does not block. A child can be waited for only once, so the result is kept for later calls
    // and for Kill.
    std::optional<TrialProcessEnd> Ended() override {
        if (!mEnd.has_value()) {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mEnd = EndOf(status);
            }
        }
        return mEnd;
    }

    void Kill() override {
        if (mEnd.has_value()) {
            return;
        }
        // An ended but unreaped child still holds its id, so the signal cannot hit another
        // process. If it had ended by itself, the status below tells that end and not the kill.
        kill(mPid, SIGKILL);
        int status = 0;
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mEnd = EndOf(status);
    }

    uint64_t Id() const override { return static_cast<uint64_t>(mPid); }

  private:
    // A signal counts as a crash and gives its number, so a segmentation fault on Linux becomes
    // true and 11; a normal exit gives false and its status.
    static TrialProcessEnd EndOf(int status) {
        if (WIFSIGNALED(status)) {
            return { true, static_cast<uint32_t>(WTERMSIG(status)) };
        }
        return { false, static_cast<uint32_t>(WEXITSTATUS(status)) };
    }

    pid_t mPid;
    int mInput;
    int mOutput;
    int mError;
    std::string mChatter;
    std::optional<TrialProcessEnd> mEnd;
    std::chrono::milliseconds mLastTime { 0 };
};

} // namespace

// On success the returned object takes over the program's three pipe ends. On failure all ends are
// closed, error is filled and the result is null.
std::unique_ptr<TrialProcess> StartTrialProcess(const std::filesystem::path& helper, std::string& error) {
    Pipe input = MakePipe();
    Pipe output = MakePipe();
    Pipe chatter = MakePipe();
    const auto closeAll = [&] {
        for (int* end : { &input.read, &input.write, &output.read, &output.write, &chatter.read, &chatter.write }) {
            CloseEnd(*end);
        }
    };
    if (input.read < 0 || output.read < 0 || chatter.read < 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        closeAll();
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added, so the streams are put in place
    // before everything from 3 up is closed. dup2 clears close-on-exec on the copies.
    posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, chatter.write, STDERR_FILENO);
    // Nothing else the program holds open (its home's lock, its log) reaches the helper.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The default action for every signal, so that the helper's own faults end it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // A signal mask survives exec, so signals blocked in the calling thread would stay blocked in
    // the helper.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::string path = helper.string();
    std::string parent = std::to_string(getpid());
    char* const arguments[] = { const_cast<char*>(path.c_str()), parent.data(), nullptr };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The program has to drop the child's ends: while it held the write ends, reading would never
    // reach the end of the stream, and while it held the read end, writing to a dead helper would
    // not fail.
    CloseEnd(input.read);
    CloseEnd(output.write);
    CloseEnd(chatter.write);
    if (spawned != 0) {
        // posix_spawn returns the error number itself and does not report it through errno.
        error = std::strerror(spawned);
        closeAll();
        return nullptr;
    }
    return std::make_unique<PosixTrialProcess>(pid, input.write, output.read, chatter.read);
}

} // namespace Yarro

#endif
