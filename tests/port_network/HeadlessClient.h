#pragma once
// kelsto-headless (tools/kelsto_headless.cpp) run as a child process for the co-op tests.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ProjectPaths.h"

namespace qztest {

// One kelsto-headless process: its standard input to write commands to, its output
// read line by line on a thread of its own.
class HeadlessClient {
  public:
    // extra: further options of the program.
    HeadlessClient(uint16_t port, const std::string& name, const std::string& room = "pair",
                   const std::vector<std::string>& extra = {}) {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
            return;
        }
        const std::string program = qztest::BuildPath("tests/kelsto-headless");
        const std::string portText = std::to_string(port);
        // Made before the fork: the child of a threaded process may only exec.
        std::vector<const char*> argv = { program.c_str(), "--port", portText.c_str(), "--room",
                                          room.c_str(),    "--name", name.c_str() };
        for (const std::string& option : extra) {
            argv.push_back(option.c_str());
        }
        argv.push_back(nullptr);
        mPid = ::fork();
        if (mPid == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        mInput = toChild[1];
        mOutput = fromChild[0];
        mReader = std::thread([this] { ReadOutput(); });
    }

    ~HeadlessClient() {
        Quit();
        if (mReader.joinable()) {
            mReader.join();
        }
    }

    bool Started() const { return mPid > 0; }

    void Command(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t written = ::write(mInput, text.data(), text.size());
    }

    // Stops the process as SIGSTOP does, threads and all; true once it stands stopped.
    bool Stop() {
        int status = 0;
        return mPid > 0 && ::kill(mPid, SIGSTOP) == 0 && ::waitpid(mPid, &status, WUNTRACED) == mPid &&
               WIFSTOPPED(status);
    }
    // Lets a stopped process run again.
    void Continue() {
        if (mPid > 0) {
            ::kill(mPid, SIGCONT);
        }
    }

    // Ends the program through its own quit and waits for it; its exit status.
    int Quit() {
        if (mPid <= 0) {
            return mStatus;
        }
        Command("quit");
        ::close(mInput);
        Continue(); // a stopped one quits too
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = 0;
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return mStatus;
    }

    // Output lines equal to line, or holding fragment.
    size_t Lines(const std::string& line) {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::count(mLines.begin(), mLines.end(), line);
    }
    size_t LinesWith(const std::string& fragment) {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::count_if(mLines.begin(), mLines.end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    // The lines that begin with prefix, in order.
    std::vector<std::string> LinesStarting(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> found;
        for (const std::string& line : mLines) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Everything it printed, for a failure's message.
    std::string Output() {
        std::lock_guard<std::mutex> lock(mMutex);
        std::string text;
        for (const std::string& line : mLines) {
            text += line + "\n";
        }
        return text;
    }

  private:
    void ReadOutput() {
        std::string pending;
        char block[4096];
        for (;;) {
            const ssize_t count = ::read(mOutput, block, sizeof(block));
            if (count <= 0) {
                break;
            }
            pending.append(block, static_cast<size_t>(count));
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::lock_guard<std::mutex> lock(mMutex);
                mLines.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        ::close(mOutput);
    }

    pid_t mPid = -1;
    int mStatus = -1;
    int mInput = -1;
    int mOutput = -1;
    std::thread mReader;
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace qztest
