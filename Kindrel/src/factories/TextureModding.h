#pragma once
// Textures as editable PNG pictures: the modding export writes one picture per
// texture (colour-indexed textures through their palette), and the import turns an
// edited picture back into texels, re-indexing CI textures against their palette.
#include "factories/TextureFactory.h"

#include <functional>

namespace QZ64 {

// The texture's picture as PNG bytes; CI textures go through the palette that the
// node's "tlut_symbol" or "tlut" names, or become a grey picture of their indices
// when it names none. Throws when the palette is not found (notFoundMessage builds
// the text from the symbol and the tlut symbol, or an empty tlut symbol for a lookup
// by address) or the PNG cannot be written.
std::vector<uint8_t> TexturePicture(const TextureData& texture, YAML::Node& node,
                                    const std::function<std::string(const std::string&, const std::string&)>& notFoundMessage);

// Appends "." and the lower-cased format and ".png" to the path.
void AppendPictureSuffix(std::string& path, YAML::Node& node);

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
