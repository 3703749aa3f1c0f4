#pragma once
// Names that share a path hash with another name. The hash is a CRC, linear over the
// bits of a name of fixed length, so the low bits of 64 appended letters can be chosen
// to reach any hash.
#include <cstdint>
#include <string>

namespace qztest {

// prefix, 64 letters from '`' to 'o' (no separator, no NUL), then suffix: a path whose
// hash is target.
std::string PathWithHash(const std::string& prefix, uint64_t target, const std::string& suffix = "");

} // namespace qztest
