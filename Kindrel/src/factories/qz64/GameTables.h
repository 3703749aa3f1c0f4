#pragma once
// Names and numbers of the game's own data: map object categories, asset-table entry
// types, the asset-table slots that language packs always keep, and the commands of
// geometry layouts.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace QZ64 {

// Map object category id to its name in map YAML (3 "Warp" ... 10 "CollectibleZone").
extern const std::unordered_map<uint32_t, std::string> MapObjectCategoryNames;
// Asset-table entry type id to its name (0 "ANIM" ... 9 "QUIZQ").
extern const std::unordered_map<uint32_t, std::string> AssetTableTypeNames;
// Slots that a language pack keeps whatever their type.
extern const std::set<uint32_t> AssetTableSpecialSlots;
// Geometry-layout command id to its name in layout YAML, in id order.
extern const std::map<uint32_t, std::string> GeoLayoutCommandNames;

} // namespace QZ64
