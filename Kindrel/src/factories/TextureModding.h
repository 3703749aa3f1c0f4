#pragma once
// Textures as editable PNG pictures: the modding export writes one picture per
// texture (colour-indexed textures through their palette), and the import turns an
// edited picture back into texels, re-indexing CI textures against their palette.
#include "factories/TextureFactory.h"

namespace QZ64 {

// Writes the texture's picture as PNG bytes and appends "." and the lower-cased format
// and ".png" to the path. CI textures go through the palette that the node's
// "tlut_symbol" or "tlut" names, or become a grey picture of their indices when it
// names none. Throws when the palette is not found (namePalette puts the tlut symbol
// into that message) or the PNG cannot be written.
void WriteTexturePicture(std::ostream& write, const TextureData& texture, YAML::Node& node, std::string& path,
                         bool namePalette);

// The texels of an edited picture, of the picture's own size. Gives nothing, with the
// reason logged, when the format is unusable, the picture cannot be read or converted,
// or a CI palette cannot be found; CI formats are refused when allowPalette is false.
std::optional<TextureData> ImportTexturePicture(const std::vector<uint8_t>& file, YAML::Node& node, bool allowPalette);

class TextureModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
