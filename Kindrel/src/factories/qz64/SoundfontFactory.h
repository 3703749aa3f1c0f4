#pragma once
// The factory of the game's sound banks ("QZ64:SOUNDFONT"): finds the bank file in the
// ROM (also when a modified ROM moved it), walks it, copies the sample area its wave
// tables point into and checks that the records rebuild the bank file's bytes.
#include "factories/BaseFactory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

class SoundfontFactory : public BaseFactory {
  public:
    // The bank at the node's "offset" ("size" bytes, samples at "tbl_offset"), or at
    // the nearest plausible bank file. Failures throw with their message.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // The bank rebuilt from its modding files, which lie in the modding directory under
    // the asset file's output directory. Failures throw with their message.
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// Whether length bytes look like a bank file: revision "B1", 1 to 16 banks, a first
// bank offset behind the bank list, a walk without error and at least one wave table
// that references sample bytes.
bool IsPlausibleBankFile(const uint8_t* bytes, size_t length);

// Every offset, a multiple of 8, at which a plausible bank file of up to size bytes
// starts, ascending.
std::vector<uint32_t> FindSoundfontCtlCandidates(const std::vector<uint8_t>& rom, uint32_t size);

// vanillaOffset when a plausible bank file lies there; else the candidate nearest to
// it (the lower of two as near), with a warning. Throws "SoundfontCtl: soundfont ctl
// not found in ROM" when there is none.
uint32_t LocateSoundfontCtl(const std::vector<uint8_t>& rom, uint32_t vanillaOffset, uint32_t size);

} // namespace QZ64
