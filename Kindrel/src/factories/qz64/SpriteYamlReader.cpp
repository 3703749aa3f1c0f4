// Reading a sprite descriptor with its pictures. A frame is a whole picture with its
// chunk layout (used when the picture still fits it), a whole picture cut anew, or a
// list of chunk pictures with their positions. The first fault ends the read with the
// place it was found ("Frames 2 Chunks 1 Image: can't read flame_2_1.png").
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/SpriteModding.h"
#include "factories/qz64/TexelPictures.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <set>

namespace QZ64 {

namespace {

// The message thrown in DescriptorReader::Read spells this number out, so change both together.
constexpr size_t kMaxFrames = 200;
// The largest int16_t. Picture sides are cast to that type for the frame size, where 32768 would
// turn into -32768.
constexpr int32_t kMaxPictureSide = 32767;
// Serves the error message only; FindTexelFormat decides what is accepted.
const char* const kFormatNames = "CI4, CI8, I4, I8, IA4, IA8, RGBA16 or RGBA32";

// A key whose value is null counts as absent.
bool Present(const YAML::Node& map, const std::string& key) {
    const YAML::Node value = GetYamlEntry(map, key);
    return value.IsDefined() && !value.IsNull();
}

// Refuses unknown keys, so a misspelt optional key such as Pivots is reported and not taken as
// absent. It also proves the node is a map before the caller looks up keys in it.
void CheckYamlKeys(const YAML::Node& node, const std::set<std::string>& allowed, const std::string& context) {
    if (!node.IsMap()) {
        ThrowModdingError(context, "needs to be a map");
    }
    for (const auto& entry : node) {
        const std::string key = entry.first.Scalar();
        if (!allowed.contains(key)) {
            ThrowModdingError(context, "doesn't take " + key);
        }
    }
}

// An absent key gives 0, the value for which the writer may leave the whole Animation map out. The
// limits passed in are the largest values of the header's bit fields: 15 for 4 bits, 7 for 3 bits
// and 3 for 2 bits.
uint8_t ReadAnimationField(const YAML::Node& animation, const std::string& key, uint32_t max) {
    if (!Present(animation, key)) {
        return 0;
    }
    return static_cast<uint8_t>(ReadYamlUnsigned(animation[key], "Animation " + key, max));
}

// Exactly count signed 16-bit numbers under the context.
std::vector<int16_t> ReadShortList(const YAML::Node& list, size_t count, const std::string& context) {
    // The exact length is what lets callers index the result without a check of their own.
    if (!list.IsSequence() || list.size() != count) {
        ThrowModdingError(context, "needs " + std::to_string(count) + " numbers");
    }
    std::vector<int16_t> numbers;
    for (size_t i = 0; i < count; i++) {
        numbers.push_back(ReadYamlSigned(list[i], context));
    }
    return numbers;
}

// Turns one descriptor into the caller's SpriteData. Read sets mFormat before it reads a frame,
// because each frame's pictures are converted to that format; the loader serves all frames of the
// descriptor.
class DescriptorReader {
  public:
    DescriptorReader(const SpriteFileReader& reader, SpriteData& sprite) : mLoader { reader, {} }, mSprite(sprite) {}

    void Read(const std::string& text) {
        const YAML::Node root = LoadModdingAssetNode(std::vector<uint8_t>(text.begin(), text.end()), "sprite");
        CheckYamlKeys(root, { "Format", "DisplaySize", "Unk4", "Unk6", "Animation", "Frames" }, "sprite");
        const YAML::Node formatName = GetYamlEntry(root, "Format");
        // A missing Format or one that is not a scalar ends as null too, and so gets the same
        // message as an unknown name.
        mFormat = formatName.IsScalar() ? FindTexelFormat(formatName.Scalar()) : nullptr;
        if (mFormat == nullptr) {
            ThrowModdingError("Format", std::string("needs one of ") + kFormatNames);
        }
        const YAML::Node frames = GetYamlEntry(root, "Frames");
        // At least one frame is required, and the DisplaySize fallback below relies on it when it
        // takes frames[0].
        if (!frames.IsSequence() || frames.size() == 0) {
            ThrowModdingError("sprite", "needs Frames");
        }
        if (frames.size() > kMaxFrames) {
            ThrowModdingError("Frames", "hold more than 200");
        }
        // Drops whatever the caller's sprite held. Faults found above leave it untouched; later
        // ones leave it partly filled.
        mSprite = SpriteData();
        mSprite.formatCode = SpriteFormatCode(mFormat->kind);
        if (Present(root, "Unk4")) {
            // Read as signed and stored as unsigned, the mirror of the writer: 0xFFFE is written
            // as -2 and comes back as 0xFFFE.
            mSprite.unk4 = static_cast<uint16_t>(ReadYamlSigned(root["Unk4"], "Unk4"));
        }
        if (Present(root, "Unk6")) {
            mSprite.unk6 = static_cast<uint16_t>(ReadYamlSigned(root["Unk6"], "Unk6"));
        }
        if (Present(root, "Animation")) {
            const YAML::Node animation = root["Animation"];
            CheckYamlKeys(animation, { "Speed", "Type", "Direction", "Flip" }, "Animation");
            mSprite.animationSpeed = ReadAnimationField(animation, "Speed", 15);
            mSprite.animationType = ReadAnimationField(animation, "Type", 7);
            mSprite.animationDirection = ReadAnimationField(animation, "Direction", 3);
            mSprite.flip = ReadAnimationField(animation, "Flip", 3);
        }
        for (size_t i = 0; i < frames.size(); i++) {
            mSprite.frames.push_back(ReadFrame(frames[i], static_cast<uint32_t>(i)));
        }
        // Read after the frames, since without this key the display size is that of the first
        // frame.
        if (Present(root, "DisplaySize")) {
            const std::vector<int16_t> size = ReadShortList(root["DisplaySize"], 2, "DisplaySize");
            mSprite.displayWidth = static_cast<uint16_t>(size[0]);
            mSprite.displayHeight = static_cast<uint16_t>(size[1]);
        } else {
            mSprite.displayWidth = static_cast<uint16_t>(mSprite.frames[0].header.width);
            mSprite.displayHeight = static_cast<uint16_t>(mSprite.frames[0].header.height);
        }
        mSprite.RebuildTables();
        mSprite.ownFrames = true;
    }

  private:
    struct Picture {
        RgbaImage image;
        IndexedImage source;
        bool palettised = false;

        // Hands on the palette indices only when the picture was loaded as palettised; otherwise
        // the conversion has just the RGBA image to go by.
        std::optional<IndexedImage> Source() const { return palettised ? std::optional(source) : std::nullopt; }
    };

    // Each picture of the descriptor passes through here, so the side limit holds for the int16_t
    // casts in ReadFrame.
    Picture Load(const YAML::Node& reference, uint32_t frame, const std::string& context) {
        Picture picture;
        LoadSpriteImage(mLoader, reference, frame, picture.image, picture.source, picture.palettised, context);
        if (picture.image.width > kMaxPictureSide || picture.image.height > kMaxPictureSide) {
            ThrowModdingError(context, "is too big");
        }
        return picture;
    }

    // Bounds as given, or of the visible texels.
    void ReadFrameBounds(const YAML::Node& node, const std::string& context, SpriteFrame& frame) {
        if (!Present(node, "Bounds")) {
            // ReadFrame adds the chunks before it calls this method, because the bounds are worked
            // out from the frame as it stands.
            ComputeFrameBounds(*mFormat, frame);
            return;
        }
        int16_t bounds[4];
        RequireYamlNumberList(node, "Bounds", bounds, 4, context);
        frame.header.boundsLeft = bounds[0];
        frame.header.boundsTop = bounds[1];
        frame.header.boundsRight = bounds[2];
        frame.header.boundsBottom = bounds[3];
    }

    // Takes one of three routes. Without an Image, Size and chunk pictures are required. With an
    // Image whose size matches the listed rectangles, the old chunks are cut from it again. Any
    // other Image is divided anew. An absent Pivot means 0, 0 on the first two routes and the
    // middle of the frame on the third.
    SpriteFrame ReadFrame(const YAML::Node& node, uint32_t index) {
        const std::string context = "Frames " + std::to_string(index);
        CheckYamlKeys(node, { "Image", "Size", "Pivot", "Bounds", "UnkA", "Chunks" }, context);
        int16_t size[2] = { 0, 0 };
        int16_t pivot[2] = { 0, 0 };
        const bool hasSize = Present(node, "Size");
        const bool hasPivot = Present(node, "Pivot");
        if (hasSize) {
            RequireYamlNumberList(node, "Size", size, 2, context);
        }
        if (hasPivot) {
            RequireYamlNumberList(node, "Pivot", pivot, 2, context);
        }
        SpriteFrame frame;
        if (Present(node, "UnkA")) {
            frame.header.unkA = RequireYamlSigned(node, "UnkA", context);
        }
        const YAML::Node chunks = GetYamlEntry(node, "Chunks");
        const bool hasChunks = Present(node, "Chunks");
        if (hasChunks && !chunks.IsSequence()) {
            ThrowModdingError(context + " Chunks", "needs to be a list");
        }
        if (!Present(node, "Image")) {
            if (!hasSize) {
                ThrowModdingError(context, "needs an Image, or a Size and Chunks with images");
            }
            if (!hasChunks || chunks.size() == 0) {
                ThrowModdingError(context, "needs an Image, or Chunks with images");
            }
            frame.header.width = size[0];
            frame.header.height = size[1];
            frame.header.pivotX = pivot[0];
            frame.header.pivotY = pivot[1];
            for (size_t j = 0; j < chunks.size(); j++) {
                ReadChunkPicture(chunks[j], index, context + " Chunks " + std::to_string(j), frame, j == 0);
            }
            ReadFrameBounds(node, context, frame);
            return frame;
        }

        const Picture picture = Load(node["Image"], index, context + " Image");
        std::vector<ChunkRect> rects;
        // Beside an Image each chunk is a list of x, y, width and height; without one it is a map
        // with its own picture.
        for (size_t j = 0; hasChunks && j < chunks.size(); j++) {
            const std::vector<int16_t> rect = ReadShortList(chunks[j], 4, context + " Chunks " + std::to_string(j));
            rects.push_back({ rect[0], rect[1], rect[2], rect[3] });
        }
        // The area the picture must cover: the frame itself joined with all chunks, which may
        // reach outside it. A Size of 32 x 32 with chunks -4, 0, 20, 32 and 16, 0, 20, 32 runs
        // from -4 to 36, so the picture must be 40 x 32.
        int32_t left = 0, top = 0, right = size[0], bottom = size[1];
        uint64_t texels = 0;
        for (const ChunkRect& rect : rects) {
            // Summed in 64 bits, with a negative side counted as 0. Each chunk gets texels of its
            // own, so overlapping rectangles can add up to far more than the picture holds; the
            // limit is tested before any chunk is cut.
            texels += uint64_t { static_cast<uint32_t>(std::max(0, rect.width)) } *
                      static_cast<uint32_t>(std::max(0, rect.height));
            left = std::min(left, rect.x);
            top = std::min(top, rect.y);
            right = std::max(right, rect.x + rect.width);
            bottom = std::max(bottom, rect.y + rect.height);
        }
        if (texels > MaxDecodedPixels) {
            ThrowModdingError(context + " Chunks", "cover more than " + std::to_string(MaxDecodedPixels) + " texels");
        }
        // Size is needed as well, because without it the area above would start from an empty
        // frame and not the one the chunks were laid out for.
        if (!rects.empty() && hasSize && picture.image.width == right - left && picture.image.height == bottom - top) {
            // The picture still fits the layout it was exported with.
            const std::vector<uint32_t> grid =
                ConvertImageToTexels(*mFormat, picture.image, picture.Source(), frame.palette);
            for (const ChunkRect& rect : rects) {
                // left and top tell which place the grid's first texel stands for. In the example
                // above left is -4, so the chunk at x 16 starts in column 20 of the picture.
                frame.chunks.push_back(CutChunk(*mFormat, grid, picture.image.width, picture.image.height, left, top,
                                                rect.x, rect.y, rect.width, rect.height));
            }
            frame.header.width = size[0];
            frame.header.height = size[1];
            frame.header.pivotX = pivot[0];
            frame.header.pivotY = pivot[1];
            ReadFrameBounds(node, context, frame);
            return frame;
        }
        frame.header.width = hasSize ? size[0] : static_cast<int16_t>(picture.image.width);
        frame.header.height = hasSize ? size[1] : static_cast<int16_t>(picture.image.height);
        // Half the size, rounded toward 0: a frame 33 wide gets a pivot at 16.
        frame.header.pivotX = hasPivot ? pivot[0] : static_cast<int16_t>(frame.header.width / 2);
        frame.header.pivotY = hasPivot ? pivot[1] : static_cast<int16_t>(frame.header.height / 2);
        // The old rectangles no longer fit and only their number still counts: the last argument
        // is true for none or one, and false for two or more.
        ChunkFrameImage(*mFormat, frame, picture.image, picture.Source(), rects.size() < 2);
        return frame;
    }

    void ReadChunkPicture(const YAML::Node& node, uint32_t frameIndex, const std::string& context, SpriteFrame& frame,
                          bool first) {
        CheckYamlKeys(node, { "Position", "Image" }, context);
        if (!Present(node, "Position") || !Present(node, "Image")) {
            ThrowModdingError(context, "needs a Position and an Image");
        }
        int16_t position[2];
        RequireYamlNumberList(node, "Position", position, 2, context);
        const Picture picture = Load(node["Image"], frameIndex, context + " Image");
        std::vector<uint8_t> palette;
        const std::vector<uint32_t> grid = ConvertImageToTexels(*mFormat, picture.image, picture.Source(), palette);
        // A frame has a single palette, taken from its first chunk. Later chunks must convert to
        // an identical one, or their indices would point at other colours.
        if (first) {
            frame.palette = palette;
        } else if (palette != frame.palette) {
            ThrowModdingError(context + " Image", "needs the same palette as the frame's first chunk");
        }
        // The position is passed both as the grid's origin and as the chunk's place, so the chunk
        // covers its whole picture.
        frame.chunks.push_back(CutChunk(*mFormat, grid, picture.image.width, picture.image.height, position[0],
                                        position[1], position[0], position[1], picture.image.width,
                                        picture.image.height));
    }

    SpriteImageLoader mLoader;
    SpriteData& mSprite;
    const TexelFormat* mFormat = nullptr;
};

} // namespace

// Turns the exceptions thrown while reading, those of the YAML library included, into false and a
// message. The sprite is complete only when this returns true.
bool ReadSpriteYaml(const std::string& text, const SpriteFileReader& reader, SpriteData& sprite, std::string& error) {
    try {
        DescriptorReader(reader, sprite).Read(text);
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

} // namespace QZ64
