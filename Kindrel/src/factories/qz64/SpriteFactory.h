#pragma once
// The sprite asset kind "QZ64:SPRITE": its factory reads a console sprite (frames cut
// into chunks) into a SpriteData and declares each frame's palette and chunks as
// texture assets of their own; it reads an edited sprite back from the modder's
// descriptor with its pictures, or from the layout-only file. Its exporters write the
// "QZSP" entry (SpriteData.h), C initialisers, the modding files and the shared
// declaration.
#include "factories/BaseFactory.h"
#include "factories/qz64/SpriteData.h"

#include <memory>
#include <string>
#include <vector>

namespace QZ64 {

// The header, chunk-count and chunk-position initialisers; returns the node's
// required "offset".
class SpriteCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The descriptor (SpriteModding.h) with one PNG per frame, or per chunk where a
// frame's chunks disagree, stored beside it under the symbol's directory; the
// layout-only file for a sprite without frames.
class SpriteModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class SpriteFactory : public BaseFactory {
  public:
    // The sprite at the node's "offset" (required "symbol"). Its palettes and chunks
    // are declared as "TEXTURE" assets, except in a Modding run of a sprite that reads
    // whole; the frames with their pictures are kept when it reads whole. An unknown
    // format code is logged and gives nothing.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // A sprite from a descriptor with pictures, or a layout-only file that extends a
    // sprite of the ROM (or, for an "additive" asset, stands alone); throws
    // "Sprite modding: ..." on failure.
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    bool ParseWithoutExporter() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// A console sprite read whole, frames with palettes and texels, tables rebuilt; null
// when the bytes are not a sprite (over 256 frames, an unknown format) or end before
// any part of it does.
std::shared_ptr<SpriteData> ReadConsoleSprite(const std::vector<uint8_t>& bytes);

// The C initialisers of the Code export.
std::string SpriteToCode(const SpriteData& sprite, const std::string& symbol);

} // namespace QZ64
