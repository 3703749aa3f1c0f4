#pragma once
// A language pack's asset overrides: the game's asset ids that the pack's entries
// replace, without those whose entries match the game's own in size and CRC-32.
#include "port/ResourceHelpers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corran {
class Archive;
}

namespace Quorvane {

// Base: the pack stands in for the base game's assets; romhack: for the active
// romhack overlay's.
enum class PackOverrideMode { Base, Romhack };

// Every entry path of a pack that carries an asset id, per id, in file-table order.
using PackCandidates = std::unordered_map<uint32_t, std::vector<std::string>>;

// Fills out with the pack's id-to-entry table (each id's shortest entry). False, with
// out untouched and the reason logged, when the pack is refused: a version-1 pack
// made for another release than US 1.0 (base mode), or an asset entry outside
// "assets/lang/".
bool BuildPackOverride(const std::shared_ptr<Corran::Archive>& pack, const std::string& languageName,
                       PackOverrideMode mode, LanguageOverrideTable& out);

} // namespace Quorvane

// The asset id a path carries, read by the naming contract's rule (AssetIdOf in
// factories/qz64/AssetNames.h); false, with id untouched, when it carries none.
bool ParseAssetIdString(const std::string& path, uint32_t& id);

// Removes from table the ids whose pack entries (every candidate) equal the entries
// they replace in size and CRC-32; dialog and quiz texts are always kept. Answers how
// many were removed. Compares directory records only, never entry data.
size_t Language_PruneIdenticalOverrides(const std::string& packPath, Quorvane::PackOverrideMode mode,
                                        LanguageOverrideTable& table, const Quorvane::PackCandidates& candidates);
