#pragma once
// The element types of typed arrays in the asset descriptions: a name ("u8", "Vec3f",
// ...) gives a type id; the id gives the number of components of one element and the
// element's size in bytes.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace QZ64 {

extern const std::unordered_map<std::string, uint32_t> ArrayTypeNames;
extern const std::unordered_map<uint32_t, uint32_t> ArrayTypeComponentCounts;
extern const std::unordered_map<uint32_t, uint32_t> ArrayTypeByteSizes;

} // namespace QZ64
