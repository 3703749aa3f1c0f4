/*
 * Creates a directory under a name built from the process id and a counter, and undoes it on
 * destruction.
 */
#include "support/TempDir.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace qztest {

TempDir::TempDir() : mPrevious(std::filesystem::current_path()) {
    static std::atomic<int> counter { 0 };
    const auto base = std::filesystem::temp_directory_path();
    do {
        mPath = base / ("qztest-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    } while (!std::filesystem::create_directory(mPath));
    std::filesystem::current_path(mPath);
}

TempDir::~TempDir() {
    // The folder is left before it is removed, and the error code keeps filesystem failures from
    // being thrown out of the destructor.
    std::error_code ec;
    std::filesystem::current_path(mPrevious, ec);
    std::filesystem::remove_all(mPath, ec);
}

} // namespace qztest
