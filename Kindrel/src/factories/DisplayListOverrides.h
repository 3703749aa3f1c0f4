#pragma once
// Vertex loads of display lists that point into the middle of a vertex asset, by
// address. The registry holds the entries of the asset file being processed: it is
// filled while the file's display lists are parsed and only read while they are
// exported (possibly from several threads), so it takes no lock.
#include <cstdint>
#include <optional>
#include <string>
#include <yaml-cpp/yaml.h>

namespace GFXDOverride {

// The vertex asset that holds an address: its own node, its symbol (or entry name)
// and its archive path.
struct VtxOverlap {
    YAML::Node node;
    std::string symbol;
    std::string path;
};

// Stores the entry under the address, replacing one stored there before.
void RegisterVTXOverlap(uint32_t address, const VtxOverlap& entry);
// The entry stored under the address.
std::optional<VtxOverlap> GetVtxOverlap(uint32_t address);
// Forgets every entry; the driver calls it when it begins an asset file.
void ClearVtxOverlaps();

} // namespace GFXDOverride
