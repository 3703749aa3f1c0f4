/*
 * Owns a UDP socket on port 53 whose reader thread counts and drops what arrives, and runs a
 * caller's work on another thread that sees generated files in /etc. Start comes first, since it
 * creates the folder that WriteHosts and RunWhereNamesGoToIt work from. A pipe carries the order
 * to stop from the destructor to the reader, and a step that gives up leaves its reason in mError.
 */
#include "SilentNameServer.h"

#include "support/Files.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qztest {

namespace {

// Call it right after the failure, before another library call can change errno.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

SilentNameServer::~SilentNameServer() {
    // Descriptors stay -1 until Start gets to them, so this also cleans up after a Start that
    // failed halfway. The byte wakes the reader, the join waits for it, and only then are the
    // descriptors it polls closed.
    if (mStopWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(mStopWrite, &byte, 1);
    }
    if (mReader.joinable()) {
        mReader.join();
    }
    for (const int fd : { mSocket, mStopRead, mStopWrite }) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (!mFiles.empty()) {
        std::error_code error;
        std::filesystem::remove_all(mFiles, error);
    }
}

bool SilentNameServer::Start() {
    // An address of this process's own under 127.0.0.0/8, which the loopback device
    // serves whole: cases of other processes run beside it on theirs.
    const unsigned pid = static_cast<unsigned>(::getpid());
    // The last part runs from 1 to 254: pid 70000 gives 273 & 0xFF = 17 and 1 + 150 = 151, so
    // 127.53.17.151.
    mAddress = "127.53." + std::to_string((pid >> 8) & 0xFF) + "." + std::to_string(1 + pid % 254);
    mSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (mSocket < 0) {
        mError = SystemError("socket");
        return false;
    }
    const int one = 1;
    ::setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    ::inet_pton(AF_INET, mAddress.c_str(), &address.sin_addr);
    if (::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        mError = SystemError("binding " + mAddress + ":53 (needs root)");
        return false;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        mError = SystemError("pipe");
        return false;
    }
    mStopRead = ends[0];
    mStopWrite = ends[1];

    std::string folder = (std::filesystem::temp_directory_path() / "qz-silent-names-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        mError = SystemError("mkdtemp");
        return false;
    }
    // Set only once the folder exists, so the destructor never removes a path that was not made.
    mFiles = folder;
    WriteFile((mFiles / "resolv.conf").string(),
              "nameserver " + mAddress + "\noptions timeout:30 attempts:1\n");
    // With files before dns, a name found in hosts is answered without a query.
    WriteFile((mFiles / "nsswitch.conf").string(), "hosts: files dns\n");
    WriteHosts();
    mReader = std::thread([this] { ReadAndDrop(); });
    return true;
}

void SilentNameServer::WriteHosts(const std::string& lines) {
    // Written over in place: the namespace's bind mount shows the file, not its name.
    WriteFile((mFiles / "hosts").string(), "127.0.0.1 localhost\n" + lines);
}

bool SilentNameServer::RunWhereNamesGoToIt(const std::function<void()>& work) {
    bool ran = false;
    // unshare changes the calling thread alone, so a fresh thread takes the new namespace and the
    // rest of the process keeps its mounts.
    std::thread inside([&] {
        // The thread's own mount namespace, kept from sharing its mounts with the
        // machine's, and the three files over the machine's.
        if (::unshare(CLONE_NEWNS) != 0) {
            mError = SystemError("unshare(CLONE_NEWNS) (needs root)");
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            mError = SystemError("making / private");
            return;
        }
        for (const char* name : { "resolv.conf", "nsswitch.conf", "hosts" }) {
            const std::string target = std::string("/etc/") + name;
            if (::mount((mFiles / name).c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                mError = SystemError("bind-mounting " + target);
                return;
            }
        }
        ran = true;
        // work must not throw: an exception leaving a thread's function ends the process.
        work();
    });
    inside.join();
    return ran;
}

void SilentNameServer::ReadAndDrop() {
    char query[1024];
    for (;;) {
        pollfd entries[2] = { { mSocket, POLLIN, 0 }, { mStopRead, POLLIN, 0 } };
        if (::poll(entries, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        // Checked before the socket, so queries still waiting at the stop are not counted.
        if (entries[1].revents != 0) {
            return;
        }
        if (entries[0].revents != 0 && ::recv(mSocket, query, sizeof(query), 0) >= 0) {
            mQueries++;
        }
    }
}

} // namespace qztest
