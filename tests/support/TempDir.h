#pragma once
// A fresh temporary directory for one test, made the working directory while it
// lives; the previous working directory comes back and the folder is removed
// when it goes.
#include <filesystem>

namespace qztest {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

  private:
    std::filesystem::path mPath;
    std::filesystem::path mPrevious;
};

} // namespace qztest
