#pragma once
// The archive entries of a sound bank: the bank descriptor ("QZSB") with every bank,
// its instruments and the archive paths of their sounds, and one sound resource
// ("QZSN") per distinct sound, queued as extra files of the asset.
#include "factories/BaseFactory.h"
#include "factories/qz64/SoundfontData.h"
#include "factories/qz64/SoundfontNaming.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QZ64 {

class SoundfontBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// What the descriptor's writer carries from instrument to instrument.
struct SoundExportContext {
    SoundfontNaming naming;
    const SoundfontData& data;
    // Sound key → archive path of its resource, so each sound is written once.
    std::map<uint32_t, std::string> paths;
    size_t written = 0;
    // The asset file's output directory, '/' separators.
    std::string directory;
};

// One archive path per entry of the instrument's sound list (empty for key 0 or a
// key without a sound record), writing each sound's resource the first time.
std::vector<std::string> CollectSoundPaths(SoundExportContext& context, const std::vector<uint32_t>& sounds,
                                           uint32_t instrument);

// Builds the sound resource of sound and queues it as an extra file named name.
void WriteSoundResource(const SoundfontData& data, const SoundfontSound& sound, const std::string& name, uint32_t user);

// The sample bytes of a wave table: its range of the sample area, or nothing when the
// length is not positive or the range ends past the sample area.
std::vector<uint8_t> ExtractSampleBytes(const SoundfontData& data, const SoundfontWaveTable& table);

} // namespace QZ64
