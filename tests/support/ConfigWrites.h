#pragma once
// Counts how often a file in the working directory is replaced (written beside it and
// moved into place), as the file system reports it.
#include <string>

namespace qztest {

class ConfigWrites {
  public:
    explicit ConfigWrites(std::string fileName = "quorvane.cfg.json");
    ~ConfigWrites();
    ConfigWrites(const ConfigWrites&) = delete;
    ConfigWrites& operator=(const ConfigWrites&) = delete;

    // Replacements since the last call.
    int Take();

  private:
    std::string mFileName;
    int mFd;
};

} // namespace qztest
