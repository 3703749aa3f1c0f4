// The check tracker's window state from a preset: any bytes parsed as JSON (a parse
// failure is a null block), handed to the tracker; it refuses what it cannot place.
// fuzz-links: qzgame quillon_bridge
#include "Rando/CheckTracker.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json block = nlohmann::json::parse(data, data + size, nullptr, false);
    Rando::CheckTracker::LoadWindowState(block.is_discarded() ? nlohmann::json() : block);
    return 0;
}
