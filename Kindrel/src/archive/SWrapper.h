#pragma once
// The writer of the older MPQ-based archive kind, which this build cannot write:
// every operation throws.
#include "archive/BinaryWrapper.h"

namespace QZ64 {

class SWrapper : public BinaryWrapper {
  public:
    explicit SWrapper(const std::string& path) : BinaryWrapper(path) {}

    int32_t CreateArchive() override;
    bool AddFile(const std::string& name, std::vector<char> data) override;
    int32_t Close() override;
};

} // namespace QZ64
