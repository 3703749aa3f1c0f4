/*
 * Covers a folder with a small tmpfs and writes to it until the system reports no space left. The
 * order is construct, check Mounted(), optionally KeepWritable, then Fill; the destructor detaches
 * whatever was mounted.
 */
#include "FullDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qztest {

namespace fs = std::filesystem;

// Made absolute because the path is used again after the working directory may have changed.
FullDisk::FullDisk(const fs::path& folder) : mFolder(fs::absolute(folder)) {
    std::error_code error;
    // Asked before the mount, which hides the folder that the working directory refers to.
    const bool working = fs::equivalent(fs::current_path(error), mFolder, error);
    const std::string options = "size=" + std::to_string(kBytes) + ",mode=0755";
    if (::mount("tmpfs", mFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        mWhy = "cannot mount a small file system over " + mFolder.string() + ": " + std::strerror(errno) +
               " (the test needs the administrator's rights to mount)";
        return;
    }
    mMounted = true;
    // Without this the process would stay in the covered folder and its relative paths would miss
    // the full disk.
    if (working && ::chdir(mFolder.c_str()) != 0) {
        mWhy = "cannot enter the mounted folder: " + std::string(std::strerror(errno));
    }
}

FullDisk::~FullDisk() {
    // The inner mount goes first, since it stands inside the other.
    if (!mKept.empty()) {
        ::umount2(mKept.c_str(), MNT_DETACH);
    }
    if (mMounted) {
        ::umount2(mFolder.c_str(), MNT_DETACH);
    }
}

bool FullDisk::KeepWritable(const std::string& name, const fs::path& elsewhere) {
    std::error_code error;
    const fs::path at = mFolder / name;
    // A bind mount needs an existing folder to land on.
    fs::create_directories(at, error);
    fs::create_directories(elsewhere, error);
    if (::mount(elsewhere.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return false;
    }
    mKept = at;
    return true;
}

bool FullDisk::Fill() {
    const int descriptor = ::open((mFolder / "filler").c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    const std::vector<char> block(4096, 'x');
    bool full = false;
    while (!full) {
        if (::write(descriptor, block.data(), block.size()) < 0) {
            // Running out of space is the one success; another write error ends the loop with
            // false.
            full = errno == ENOSPC;
            break;
        }
    }
    // The last bytes of a page the block did not fill.
    while (full && ::write(descriptor, block.data(), 1) == 1) {
    }
    ::close(descriptor);
    return full;
}

} // namespace qztest
