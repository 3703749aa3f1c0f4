/*
 * Keeps one process-wide map from address to vertex overlap, which the three functions fill, query
 * and empty.
 */
#include "factories/DisplayListOverrides.h"

#include "utils/ExtractorLog.h"

#include <unordered_map>

namespace GFXDOverride {

namespace {

std::unordered_map<uint32_t, VtxOverlap>& Overlaps() {
    // Built on first use, so no other static initialiser can reach it too early.
    static std::unordered_map<uint32_t, VtxOverlap> overlaps;
    return overlaps;
}

} // namespace

void RegisterVTXOverlap(uint32_t address, const VtxOverlap& entry) {
    KINDREL_LOG_INFO("Register overlap for ptr 0x{:X}", address);
    Overlaps()[address] = entry;
}

std::optional<VtxOverlap> GetVtxOverlap(uint32_t address) {
    const auto found = Overlaps().find(address);
    if (found == Overlaps().end()) {
        return std::nullopt;
    }
    KINDREL_LOG_INFO("Found overlap for ptr 0x{:X}", address);
    // The entry is copied out, but a copied YAML::Node still refers to the same underlying node.
    return found->second;
}

void ClearVtxOverlaps() {
    Overlaps().clear();
}

} // namespace GFXDOverride
