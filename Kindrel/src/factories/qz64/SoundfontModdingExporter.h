#pragma once
// A sound bank as files a modder edits: the bank file (YAML: the bank's settings and
// each instrument with the names of its sounds) and per sound N: "N.yaml" with its
// parameters, "N.bin" with the exact book, loop state and ADPCM bytes, and "N.wav",
// the sample decoded for listening and editing.
#include "factories/BaseFactory.h"
#include "factories/qz64/SoundfontData.h"

#include <cstdint>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

class SoundfontModdingExporter : public BaseExporter {
  public:
    // Names the bank file by appending ".yaml" to *replacement (or entryName).
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Queues name + ".yaml", ".bin" and, when the sound has a book and sample bytes
// that decode, ".wav".
void WriteSoundModdingFiles(const SoundfontData& data, const SoundfontSound& sound, const std::string& name);

// Little-endian: order, predictor count and coefficients of the book (zeros without
// one), the loop's state words (none without a loop), the sample bytes, each list
// behind its u32 count.
std::vector<uint8_t> BuildSampleSideFile(const SoundfontAdpcmBook* book, const SoundfontAdpcmLoop* loop,
                                         const std::vector<uint8_t>& sample);

// The whole 9-byte frames of the sample decoded from silence; empty when the book is
// not of order 2 with 16 coefficients per predictor.
std::vector<int16_t> DecodeSampleToPcm(const std::vector<uint8_t>& sample, const SoundfontAdpcmBook& book);

// "key": {Type, Rate, Depth, Delay}, left out when all four are 0.
void EmitModulation(YAML::Emitter& out, const char* key, uint8_t type, uint8_t rate, uint8_t depth, uint8_t delay);

// The low count bytes of value, least significant first.
void AppendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, size_t count);

} // namespace QZ64
