/*
 * Serialises a MusicData into one archive entry and passes it to the output stream at the end; the
 * length goes directly before the bytes to tell a reader how many follow, and the decoded tracks
 * are not written.
 */
#include "factories/qz64/MusicBinaryExporter.h"

#include "archive/ResourceHeader.h"
#include "factories/qz64/MusicData.h"
#include "streams/BinaryWriter.h"

namespace QZ64 {

ExportResult MusicBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                         YAML::Node&, std::string*) {
    const auto& music = static_cast<const MusicData&>(*data);
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Music, 0);
    writer.Write(music.slotVolume);
    writer.Write(static_cast<uint32_t>(music.sequence.size()));
    writer.Write(reinterpret_cast<const char*>(music.sequence.data()), music.sequence.size());
    writer.Finish(write);
    return std::nullopt;
}

} // namespace QZ64
