/*
 * Writes a sprite's tables as C source text: a header, the chunk counts per frame, then the chunk
 * positions grouped by frame. The exporter supplies the symbol and passes the text to the stream.
 */
#include "factories/qz64/SpriteFactory.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

std::string SpriteToCode(const SpriteData& sprite, const std::string& symbol) {
    std::string code =
        fmt::format("QZSpriteHeader {}_Header = {{ {}, {} }};\n\n", symbol, sprite.frameCount, sprite.formatCode);
    if (!sprite.chunkCounts.empty()) {
        code += fmt::format("u16 {}_ChunkCounts[] = {{\n    {}\n}};\n\n", symbol, fmt::join(sprite.chunkCounts, ", "));
    }
    if (sprite.chunkPositions.empty()) {
        return code;
    }
    code += fmt::format("QZSpriteChunk {}_Chunks[] = {{\n", symbol);
    // Runs on across frames while k restarts: counts of 2 and 1 give frame 0 positions 0 and 1,
    // and frame 1 position 2. The second loop condition stops counts that promise more positions
    // than exist.
    size_t next = 0;
    for (size_t frame = 0; frame < sprite.chunkCounts.size(); frame++) {
        code += fmt::format("    // Frame {}\n", frame);
        for (uint16_t k = 0; k < sprite.chunkCounts[frame] && next < sprite.chunkPositions.size(); k++, next++) {
            const SpriteChunkPosition& position = sprite.chunkPositions[next];
            const bool last = next + 1 == sprite.chunkPositions.size();
            code += fmt::format("    {{ {}, {} }}, // {}_{}_{}{}\n", position.x, position.y, symbol, frame, k,
                                last ? "" : ",");
        }
    }
    code += "};\n\n";
    return code;
}

ExportResult SpriteCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                        YAML::Node& node, std::string*) {
    // Read before anything is written, since it is the result handed back to the caller.
    const auto offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    write << SpriteToCode(static_cast<const SpriteData&>(*data), GetYamlValueOr(node, "symbol", entryName));
    return static_cast<size_t>(offset);
}

} // namespace QZ64
