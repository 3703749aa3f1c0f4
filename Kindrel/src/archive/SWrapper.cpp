#include "archive/SWrapper.h"

#include <stdexcept>

namespace QZ64 {

int32_t SWrapper::CreateArchive() {
    throw std::runtime_error("StormLib is not enabled. Cannot create archive");
}

// The entry's bytes are released as the call leaves.
bool SWrapper::AddFile(const std::string&, std::vector<char>) {
    throw std::runtime_error("StormLib is not enabled. Cannot create file");
}

int32_t SWrapper::Close() {
    throw std::runtime_error("StormLib is not enabled. Cannot close archive");
}

} // namespace QZ64
