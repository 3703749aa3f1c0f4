#pragma once
// The game-config blob of a romhack ROM, or of the edited "assets/aGameConfig" modding
// file, handed to the driver as the entry "aGameConfig" beside the asset table.
#include <cstdint>
#include <string>
#include <vector>

namespace QZ64 {

// The output archive's file name without directory and extension.
std::string ArchiveStem(const std::string& outputPath);

// Builds (or reads back from the modding file) the blob and queues it; in a Modding
// export also writes its document. Throws std::runtime_error for a modding file that
// cannot be read or is refused.
void HandOffGameConfig(const std::vector<uint8_t>& rom);

} // namespace QZ64
