/*
 * Turns ROM bytes or an edited modding document into a MapData and offers the exporters that write
 * it out again. The two inputs fail differently: a ROM map that cannot be read is logged and
 * yields no data, while a refused document throws.
 */
#include "factories/qz64/MapFactory.h"

#include "factories/qz64/MapRom.h"
#include "factories/qz64/MapYaml.h"
#include "factories/qz64/ModdingYaml.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

namespace QZ64 {

std::optional<std::shared_ptr<IParsedData>> MapFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    // Read outside the try, so an exception from this lookup reaches the caller, and the handler
    // below can name the symbol.
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    try {
        const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
        if (chunk.data == nullptr || chunk.size == 0) {
            KINDREL_LOG_ERROR("Decompression returned null for symbol: {}", symbol);
            return std::nullopt;
        }
        // Copies just the decoded chunk, so offsets in ReadMapRom count from the map's own start.
        const std::vector<uint8_t> bytes(chunk.data, chunk.data + chunk.size);
        return ReadMapRom(bytes, symbol);
    } catch (const std::exception& error) {
        KINDREL_LOG_ERROR("MapFactory parse error for {}: {}", symbol, error.what());
        return std::nullopt;
    }
}

std::optional<std::shared_ptr<IParsedData>> MapFactory::parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    auto map = std::make_shared<MapData>();
    std::string error;
    // The map is filled in place and returned only when the whole document was accepted.
    if (!MapFromYaml(std::string(buffer.begin(), buffer.end()), *map, error)) {
        ThrowModdingError(symbol, error);
    }
    return map;
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> MapFactory::GetExporter() {
    return {
        { ExportType::Code, std::make_shared<MapCodeExporter>() },
        { ExportType::Header, std::make_shared<MapHeaderExporter>() },
        { ExportType::Binary, std::make_shared<MapBinaryExporter>() },
        { ExportType::Modding, std::make_shared<MapModdingExporter>() },
    };
}

} // namespace QZ64
