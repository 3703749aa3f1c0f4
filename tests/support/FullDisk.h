#pragma once
// A folder on a small file system of its own, filled up: the full disk a player's home
// may stand on. Mounting needs the rights of the system's administrator; where the test
// has none, the folder stays as it was and Why() says so.
#include <filesystem>
#include <string>

namespace qztest {

class FullDisk {
  public:
    // Mounts a file system of kBytes over folder, hiding what it held, and makes it the
    // working directory when it was.
    explicit FullDisk(const std::filesystem::path& folder);
    // Detaches the file system (and one mounted by KeepWritable) from the folder.
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mMounted; }
    // Why the file system could not be mounted; empty when it was.
    const std::string& Why() const { return mWhy; }

    // Mounts a writable folder from elsewhere at the folder's sub-folder name, so that
    // what is written there (the program's log) is kept while the rest stays full.
    bool KeepWritable(const std::string& name, const std::filesystem::path& elsewhere);
    // Fills the file system with one file until no byte more fits; false when it
    // could not be filled.
    bool Fill();

    static constexpr size_t kBytes = 1u << 20;

  private:
    std::filesystem::path mFolder;
    std::filesystem::path mKept;
    bool mMounted = false;
    std::string mWhy;
};

} // namespace qztest
