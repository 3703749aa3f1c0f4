/*
 * Turns textures into PNG pictures for editing and edited pictures back into texels, with the
 * format id choosing the conversion in both directions. On the way out, WriteTexturePicture either
 * sends a CI texture through its palette or lets ConvertPicture expand the raw texels, and one PNG
 * goes to the stream. On the way back, ImportTexturePicture decodes the PNG to RGBA or
 * grey-and-alpha pixels, then packs them with PackPicture, matches them against a palette with
 * IndexPicture, or thresholds them for IA1. CI work in both directions needs the palette asset to
 * be resolvable through the Companion instance. Export reports failure by throwing, while import
 * logs it and returns an empty optional.
 */
#include "factories/TextureModding.h"

#include "Companion.h"
#include "codecs/RawTexture.h"
#include "utils/ExtractorLog.h"
#include "utils/TextCase.h"
#include "utils/YamlValues.h"

#include <cstdlib>

namespace QZ64 {

namespace {

// These values are compared with the format field of a TextureFormatInfo, so they must stay equal
// to the ids in TextureFormatNames.
enum TextureId : uint32_t {
    RGBA32 = 1,
    RGBA16 = 2,
    CI4 = 3,
    CI8 = 4,
    I4 = 5,
    I8 = 6,
    IA4 = 7,
    IA8 = 8,
    IA16 = 9,
    IA1 = 10,
    TLUT = 11,
};

// Pixel and PNG buffers here are malloc memory, which must go back through free; the default
// deleter of unique_ptr would call delete on them.
struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using MallocBytes = std::unique_ptr<uint8_t, FreeBytes>;

// TLUT belongs here because a palette is itself a row of 16-bit colours, so it converts like an
// RGBA16 texture.
bool IsRgbaId(uint32_t id) {
    return id == RGBA32 || id == RGBA16 || id == TLUT;
}

bool IsCiId(uint32_t id) {
    return id == CI4 || id == CI8;
}

bool IsIntensityId(uint32_t id) {
    return id == I4 || id == I8;
}

// The texture a palette reference names; null when it names nothing parsed or an
// asset of a kind whose record is no texture.
std::shared_ptr<TextureData> PaletteData(const std::optional<ParseResultData>& found) {
    // Three things can be absent: the lookup result, its parsed data, and the pointer inside that
    // data. They are tested from the outside in, so nothing empty is dereferenced.
    if (!found || !found->data || !*found->data) {
        return nullptr;
    }
    // The static cast at the end checks nothing at run time, so this type name is what guards it.
    // Upper-casing first makes "texture" and "TEXTURE" equal.
    const std::string type = ToUpperAscii(found->type);
    if (type != "TEXTURE" && type != "COMPRESSED_TEXTURE") {
        YAML::Node node = found->node;
        KINDREL_LOG_ERROR("Palette {} is a {} asset, not a texture", GetYamlValueOr(node, "symbol", found->name),
                          found->type);
        return nullptr;
    }
    return std::static_pointer_cast<TextureData>(*found->data);
}

// The PNG of a picture the conversion made (null when it failed), freed here.
std::vector<uint8_t> PictureToPng(uint8_t* picture, const TextureData& texture, bool rgba) {
    // Ownership is taken before the first test, so the picture is freed on every return, including
    // a failed encode. A null picture is fine, as unique_ptr skips its deleter then.
    const MallocBytes owned(picture);
    uint8_t* png = nullptr;
    int size = 0;
    // The null test comes first and short-circuits, so the encoders never see a missing picture.
    // They return 0 on success, and the caller reads an empty vector as failure.
    if (picture == nullptr || (rgba ? rgba_image_to_png(&png, &size, picture, texture.width, texture.height)
                                    : ia_image_to_png(&png, &size, picture, texture.width, texture.height)) != 0) {
        return {};
    }
    const MallocBytes ownedPng(png);
    return std::vector<uint8_t>(png, png + size);
}

// Both depths are passed on: the texture's gives the size of an index (4 or 8 bits), the palette's
// the size of a colour.
std::vector<uint8_t> PalettePicture(const TextureData& texture, const TextureData& palette) {
    uint8_t* png = nullptr;
    int size = 0;
    if (ci_palette_to_png(&png, &size, texture.buffer.data(), texture.buffer.size(), palette.buffer.data(),
                          palette.buffer.size(), texture.width, texture.height,
                          static_cast<int>(texture.format.bitsPerPixel),
                          static_cast<int>(palette.format.bitsPerPixel)) != 0) {
        return {};
    }
    const MallocBytes owned(png);
    return std::vector<uint8_t>(png, png + size);
}

// An IA1 texture keeps one byte per pixel (0 or not): the picture's grey and alpha
// follow it. Null when the buffer is short of the picture.
uint8_t* OneBytePixelsToIa(const TextureData& texture) {
    // The cast widens the product to size_t before multiplying, so large dimensions do not wrap in
    // 32 bits.
    const size_t pixels = static_cast<size_t>(texture.width) * texture.height;
    if (pixels == 0 || texture.buffer.size() < pixels) {
        KINDREL_LOG_ERROR("IA1 texture of {} x {} pixels holds {} bytes", texture.width, texture.height,
                          texture.buffer.size());
        return nullptr;
    }
    // Each pixel takes two bytes, grey then alpha, so 64 pixels need 128 bytes. A failed
    // allocation stops the loop at once and null goes back to PictureToPng.
    auto* ia = static_cast<uint8_t*>(std::malloc(pixels * 2));
    for (size_t i = 0; ia != nullptr && i < pixels; i++) {
        ia[i * 2] = ia[i * 2 + 1] = texture.buffer[i] != 0 ? 0xFF : 0x00;
    }
    return ia;
}

std::vector<uint8_t> ConvertPicture(const TextureData& texture) {
    const int depth = static_cast<int>(texture.format.bitsPerPixel);
    const uint8_t* raw = texture.buffer.data();
    const size_t size = texture.buffer.size();
    const uint32_t id = texture.format.format;
    // IA1 must be caught first: its buffer holds a byte per pixel while its listed depth is 1 bit,
    // so the depth passed to the converters below would not describe it.
    if (id == IA1) {
        return PictureToPng(OneBytePixelsToIa(texture), texture, false);
    }
    if (IsRgbaId(id)) {
        return PictureToPng(raw_rgba_to_rgba_image(raw, size, texture.width, texture.height, depth), texture, true);
    }
    // CI textures arrive here when their node names no palette; their indices are then read as
    // intensities. What remains after this branch is IA4, IA8 and IA16.
    if (IsIntensityId(id) || IsCiId(id)) {
        return PictureToPng(raw_i_to_ia_image(raw, size, texture.width, texture.height, depth), texture, false);
    }
    return PictureToPng(raw_ia_to_ia_image(raw, size, texture.width, texture.height, depth), texture, false);
}

struct Picture {
    MallocBytes pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Packs the picture into byteSize bytes; empty when it does not convert.
std::vector<uint8_t> PackPicture(uint32_t id, const Picture& picture, int depth, uint32_t byteSize) {
    std::vector<uint8_t> raw(byteSize);
    int written = 0;
    if (IsRgbaId(id)) {
        // The converters return the count they wrote, and zero or less counts as failure, so a
        // picture without pixels fails too.
        written = rgba_image_to_raw(raw.data(), raw.size(), picture.pixels.get(), picture.width, picture.height, depth);
    } else if (IsIntensityId(id)) {
        written = i_image_to_raw(raw.data(), raw.size(), picture.pixels.get(), picture.width, picture.height, depth);
    } else {
        written = ia_image_to_raw(raw.data(), raw.size(), picture.pixels.get(), picture.width, picture.height, depth);
    }
    if (written <= 0) {
        KINDREL_LOG_ERROR("Failed to convert PNG to texture");
        return {};
    }
    return raw;
}

// Re-indexes the picture against the palette the node's "tlut_symbol" names.
std::optional<std::vector<uint8_t>> IndexPicture(const Picture& picture, YAML::Node& node, int depth,
                                                 uint32_t byteSize) {
    // Only "tlut_symbol" is consulted here. A node that gives just a "tlut" address leaves the
    // symbol empty and ends in the error below.
    const std::string tlutSymbol = node["tlut_symbol"].IsDefined() ? PaletteSymbol(node) : "";
    const auto palette = tlutSymbol.empty() ? nullptr : PaletteData(Companion::Instance->GetNodeBySymbol(tlutSymbol));
    if (palette == nullptr) {
        KINDREL_LOG_ERROR("CI texture '{}': could not resolve palette '{}' for re-encode",
                          GetYamlValueOr(node, "symbol", ""), tlutSymbol);
        return std::nullopt;
    }
    // The palette is decoded as a picture one pixel high whose width is its colour count, giving
    // the same RGBA layout as the edited picture so the two can be compared.
    const MallocBytes colours(raw_rgba_to_rgba_image(palette->buffer.data(), palette->buffer.size(), palette->width, 1,
                                                     static_cast<int>(palette->format.bitsPerPixel)));
    std::vector<uint8_t> indices(byteSize);
    // This converter signals success with 1, unlike the PNG encoders above, which use 0. The null
    // test has to precede it because it reads the decoded colours.
    if (colours == nullptr ||
        rgba_to_ci_indices(indices.data(), picture.pixels.get(), colours.get(), indices.size(), depth,
                           static_cast<size_t>(picture.width) * picture.height, palette->width) != 1) {
        KINDREL_LOG_ERROR("Failed to convert PNG to CI texture");
        return std::nullopt;
    }
    return indices;
}

} // namespace

void WriteTexturePicture(std::ostream& write, const TextureData& texture, YAML::Node& node, std::string& path,
                         bool namePalette) {
    // The caller's string is changed in place before any conversion, so it carries the suffix even
    // if a later step throws. A path "a/b" with format "RGBA16" becomes "a/b.rgba16.png".
    path += "." + ToLowerAscii(GetRequiredYamlValue<std::string>(node, "format")) + ".png";
    std::vector<uint8_t> png;
    const bool byName = node["tlut_symbol"].IsDefined();
    if (IsCiId(texture.format.format) && (byName || node["tlut"].IsDefined())) {
        const std::string tlutSymbol = byName ? PaletteSymbol(node) : "";
        // The symbol wins when a node has both keys; the "tlut" address is read only when there is
        // no symbol.
        const auto palette =
            PaletteData(byName ? Companion::Instance->GetNodeBySymbol(tlutSymbol)
                               : Companion::Instance->GetParseDataByAddr(GetRequiredYamlValue<uint32_t>(node, "tlut")));
        if (palette == nullptr) {
            const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
            throw std::runtime_error(
                !byName ? "Could not convert ci8 '" + symbol + "' the address is probably wrong for tlut address node"
                        : "Could not convert ci8 '" + symbol + "' the tlut symbol name " +
                              (namePalette ? tlutSymbol + " " : "") + "is probably wrong for tlut_symbol node");
        }
        png = PalettePicture(texture, *palette);
    } else {
        png = ConvertPicture(texture);
    }
    // Both conversions report failure as an empty vector. Throwing here, ahead of the only write,
    // leaves the stream untouched.
    if (png.empty()) {
        throw std::runtime_error("Could not write the PNG of texture '" + GetYamlValueOr(node, "symbol", "") + "'");
    }
    write.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

std::optional<TextureData> ImportTexturePicture(const std::vector<uint8_t>& file, YAML::Node& node, bool allowPalette) {
    const std::string formatName = GetRequiredYamlValue<std::string>(node, "format");
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const auto format = FindTextureFormat(formatName, offset);
    if (!format) {
        return std::nullopt;
    }
    const uint32_t id = format->format;
    if (IsCiId(id) && !allowPalette) {
        KINDREL_LOG_ERROR("Unsupported texture format for modding: {}", formatName);
        return std::nullopt;
    }
    // These calls only require the keys to be present and readable; their results are dropped,
    // because the texture takes its size from the PNG.
    if (id == TLUT) {
        GetRequiredYamlValue<uint32_t>(node, "colors");
    } else {
        GetRequiredYamlValue<uint32_t>(node, "width");
        GetRequiredYamlValue<uint32_t>(node, "height");
    }
    Picture picture;
    // CI pictures are loaded in colour because their indices are found by comparing with palette
    // colours. The loaders also fill in the picture's width and height.
    const bool rgbaPicture = IsRgbaId(id) || IsCiId(id);
    picture.pixels.reset(rgbaPicture ? png_to_rgba_image(file.data(), file.size(), &picture.width, &picture.height)
                                     : png_to_ia_image(file.data(), file.size(), &picture.width, &picture.height));
    if (picture.pixels == nullptr) {
        KINDREL_LOG_ERROR(IsCiId(id) ? "Failed to read PNG for CI texture" : "Failed to read PNG for texture");
        return std::nullopt;
    }
    const int depth = static_cast<int>(format->bitsPerPixel);
    // Multiplying before dividing keeps depths below 8 bits exact: a 32 x 32 CI4 picture gives 4 *
    // 32 * 32 / 8 = 512 bytes. For IA1 the value only reaches the log, as its texels take a byte
    // each.
    const uint32_t byteSize = format->bitsPerPixel * picture.width * picture.height / 8;
    std::vector<uint8_t> texels;
    if (IsCiId(id)) {
        auto indices = IndexPicture(picture, node, depth, byteSize);
        if (!indices) {
            return std::nullopt;
        }
        texels = std::move(*indices);
    } else if (id == IA1) {
        // As the ROM's mask is read: one byte for each pixel, set where the grey is.
        texels.resize(static_cast<size_t>(picture.width) * picture.height);
        // Pixel i has its grey at byte i * 2 and its alpha just after, so pixel 3 is decided by
        // byte 6 alone. Any non-zero grey counts as set, and alpha is ignored.
        for (size_t i = 0; i < texels.size(); i++) {
            texels[i] = picture.pixels.get()[i * 2] != 0 ? 0xFF : 0x00;
        }
    } else {
        texels = PackPicture(id, picture, depth, byteSize);
    }
    LogTexture(formatName, id == TLUT, picture.width, picture.height, byteSize, offset);
    // An empty vector is how PackPicture reports failure; an IA1 picture without pixels ends here
    // as well.
    if (texels.empty()) {
        return std::nullopt;
    }
    return TextureData(*format, picture.width, picture.height, std::move(texels));
}

ExportResult TextureModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                            std::string& entryName, YAML::Node& node, std::string* replacement) {
    // The suffix goes onto the replacement path when there is one, otherwise onto the entry name,
    // so the caller sees the changed string.
    WriteTexturePicture(write, *std::static_pointer_cast<TextureData>(data), node,
                        replacement != nullptr ? *replacement : entryName, true);
    return std::nullopt;
}

} // namespace QZ64
