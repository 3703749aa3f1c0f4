#pragma once
// A sound bank rebuilt from its modding files: the bank file names the instruments and
// their sounds; each sound's parameters come from its own YAML file, its sample either
// verbatim from its side file ("Sample: raw") or re-encoded from an audio file next to
// it. The rebuilt bank has one bank, no bank file bytes, keys handed out from 1, and
// its samples one after another (8-byte aligned) in the sample area.
#include "factories/qz64/SoundfontData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// Throws std::runtime_error ("Soundfont: ...") for a malformed bank file, a sound file
// that does not load, a missing or truncated side file, a missing or undecodable audio
// file; other malformed values raise the YAML library's errors. directory holds the
// sound files: a name that leads outside it, or to anything but a regular file, is
// refused like a missing file.
std::shared_ptr<SoundfontData> ImportSoundfontModding(const std::vector<uint8_t>& bankFile,
                                                      const std::filesystem::path& directory);

// A side file's book, loop state and sample bytes; false when it is 11 bytes or
// shorter or its sample bytes run past its end. Counts that run past the end read
// the missing values as 0.
bool ParseSampleSideFile(const std::vector<uint8_t>& bytes, SoundfontAdpcmBook& book, std::vector<int16_t>& loopState,
                         std::vector<uint8_t>& sample);

// The rate a sound is played at: rate × 2^((key base × 100 + detune - 6000) / 1200),
// rounded, halves away from zero; rate itself without a key map.
int32_t KeyMapSampleRate(uint32_t rate, const SoundfontKeyMap* keyMap);

// Cuts silence (magnitude up to 512) from both ends, keeping 2 ms of margin; the
// seconds cut at each end go to cutStart and cutEnd. An all-silent sample stays.
void TrimSampleSilence(std::vector<int16_t>& samples, int32_t rate, double& cutStart, double& cutEnd);

// node[key] as a 32-bit integer, or fallback when the key is absent.
int32_t GetYamlIntOr(const YAML::Node& node, const std::string& key, int32_t fallback);

} // namespace QZ64
