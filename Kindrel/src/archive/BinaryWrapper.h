#pragma once
// Archive writers: the driver opens one for the output path, adds every entry, and
// closes it at the end of the run. Failures throw std::runtime_error.
#include "RunStopped.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace QZ64 {

class BinaryWrapper {
  public:
    explicit BinaryWrapper(const std::string& path) : mPath(path) {}
    virtual ~BinaryWrapper() = default;

    virtual int32_t CreateArchive() = 0;
    // Adds one entry; may be called from several threads.
    virtual bool AddFile(const std::string& name, std::vector<char> data) = 0;
    virtual int32_t Close() = 0;

    // Told, while Close writes the archive, how many of its entries are written.
    using WriteProgress = std::function<void(uint64_t written, uint64_t total)>;
    void SetWriteProgress(WriteProgress progress) { mWriteProgress = std::move(progress); }
    // Asked while Close writes the archive; true gives the archive up with RunStopped.
    void SetStopCheck(StopCheck stopRequested) { mStopRequested = std::move(stopRequested); }

  protected:
    std::mutex mMutex;
    WriteProgress mWriteProgress;
    StopCheck mStopRequested;
    std::string mPath;
};

// Every entry below directory and then below extraDirectory (when not empty), files
// and folders, each once, in ascending path order. Errors of the walk throw
// std::filesystem::filesystem_error.
std::vector<std::filesystem::path> ListDirectoryRecursive(const std::filesystem::path& directory,
                                                          const std::filesystem::path& extraDirectory);

} // namespace QZ64
