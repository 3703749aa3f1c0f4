/*
 * Checks a model's console display list, finds the texture slots it animates, and rewrites it into
 * the wider commands of the port. The list is a flat vector of 32-bit words, two per command, and
 * the three public functions walk it by command index. The check belongs before the conversion,
 * which rescales addresses without testing them against the model's size. The slots found in the
 * second step are an input of the third, where they decide which texture addresses move to another
 * segment. Nothing is shared between the functions except through their arguments.
 */
#include "Resource/Alt/AltAssets.h"
#include "Resource/ModelImage.h"

#include <fmt/format.h>

#include <optional>

namespace {

constexpr uint8_t kOpVertex = 0x04;
constexpr uint8_t kOpDisplayList = 0x06;
constexpr uint8_t kOpLoadPalette = 0xF0;
constexpr uint8_t kOpLoadBlock = 0xF3;
constexpr uint8_t kOpLoadTile = 0xF4;
constexpr uint8_t kOpSetTextureImage = 0xFD;
constexpr uint64_t kEndDisplayList = 0xB8000000;
// Texture numbers the extractor put in place of the model's texture addresses.
constexpr uint32_t kTextureNumber = 0xFF000000;
constexpr uint32_t kPaletteSegment = 2;
// Segments 15 down to 12 carry the animated textures of slots 0 to 3.
constexpr uint32_t kFirstAnimSegment = 12;
constexpr uint32_t kLastAnimSegment = 15;
// The port's segments of those slots: 7 for segment 15 up to 10 for segment 12.
constexpr uint32_t kAnimSegmentSum = 22;
// Vertices grow from 16 to 24 bytes and commands from 8 to 16, so offsets into either must be
// rescaled, while texture offsets stay as they are.
constexpr uint32_t kConsoleVertexSize = 16;
constexpr uint32_t kConsoleCommandSize = 8;
constexpr uint32_t kPortVertexSize = 24;
constexpr uint8_t kOpMatrix = 0x01;
constexpr uint8_t kOpMoveMemory = 0x03;
constexpr uint32_t kVertexSegment = 1;
constexpr uint32_t kTextureSegment = 2;
constexpr uint32_t kRenderModeSegment = 3;
constexpr uint32_t kLastSegment = 15;
// The renderer's render-mode tables: 13 variants of two port commands, called at
// console offset 16 k.
constexpr uint32_t kRenderModeVariants = 13;
constexpr uint32_t kRenderModeStride = 16;
constexpr uint32_t kMatrixSize = 64;
// The interpreter's mark of a segmented address.
constexpr uint64_t kSegmentedMark = 1;

// The top byte of w0 is the operation. Segment and Offset split w1 into 8 and 24 bits, which means
// something only for operations that carry an address.
struct Command {
    uint32_t w0;
    uint32_t w1;

    uint8_t Op() const { return static_cast<uint8_t>(w0 >> 24); }
    uint32_t Segment() const { return w1 >> 24; }
    uint32_t Offset() const { return w1 & 0xFFFFFF; }
};

// Does not test the index; callers stay below words.size() / 2.
Command At(const std::vector<uint32_t>& words, size_t index) {
    return { words[2 * index], words[2 * index + 1] };
}

bool IsAnimSegment(uint32_t segment) {
    return segment >= kFirstAnimSegment && segment <= kLastAnimSegment;
}

// The first command after start that ends a texture's set-up (a palette load or the
// next texture image) or is a load of the given kind; count when none.
size_t FindAfter(const std::vector<uint32_t>& words, size_t start, size_t count, bool (*wanted)(uint8_t)) {
    // Starts one past the given command, which is itself a texture image and would otherwise end
    // the search at once.
    for (size_t i = start + 1; i < count; i++) {
        const uint8_t op = At(words, i).Op();
        if (op == kOpLoadPalette || op == kOpSetTextureImage || wanted(op)) {
            return i;
        }
    }
    return count;
}

bool IsTexelLoad(uint8_t op) {
    return op == kOpLoadBlock || op == kOpLoadTile;
}

// Leaves FindAfter with its two built-in stops, the palette load and the next texture image.
bool IsNothingElse(uint8_t) {
    return false;
}

// The texture whose data offset is the greatest not above offset (the first of equals).
int32_t TextureAtOrBelow(const std::vector<ModelTextureEntry>& textures, uint32_t offset) {
    int32_t best = -1;
    for (size_t i = 0; i < textures.size(); i++) {
        const uint32_t start = textures[i].dataOffset;
        // The strict comparison keeps the first of equal offsets: with textures at 0, 0x800, 0x800
        // and 0x1000, offset 0x900 gives index 1. Testing best < 0 first keeps -1 from being used
        // as an index.
        if (start <= offset && (best < 0 || start > textures[static_cast<size_t>(best)].dataOffset)) {
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// The second word of other operations is plain data that may look like a segmented address, so it
// must be neither checked nor marked.
bool IsSegmentedAddressOp(uint8_t op) {
    switch (op) {
        case 0x01:
        case 0x03:
        case 0x04:
        case 0x06:
        case 0xFD:
        case 0xFE:
        case 0xFF:
            return true;
        default:
            return false;
    }
}

// The command carries a pointer to the interned text, not the text itself, so the value has a
// meaning only within the running process.
uint64_t Pooled(const std::string& path) {
    return reinterpret_cast<uint64_t>(HdPathPool_Intern(kAltPathPointerPrefix + path));
}

// The second word of command index, converted; sets *final when no mark applies.
uint64_t ConvertSecondWord(const std::vector<uint32_t>& words, size_t index, size_t count, const std::string& path,
                           const ModelPaletteMap& palettes, const ModelAnimTextureSlots& slots, bool* final) {
    const Command command = At(words, index);
    uint64_t next = command.w1;
    const uint8_t op = command.Op();
    *final = false;
    // Texture 3 arrives as 0xFF000003 and becomes the pooled path ending in "_tex_3". The result
    // is a host pointer, so final keeps the caller from setting the segment mark in it.
    if (op == kOpSetTextureImage && command.w1 >= kTextureNumber) {
        *final = true;
        return Pooled(path + "_tex_" + std::to_string(command.Offset()));
    }
    if (op == kOpSetTextureImage && command.Segment() == kPaletteSegment) {
        // The palette resource replaces the address only if the image is followed by a palette
        // load with no other texture image between them. Otherwise the address keeps pointing into
        // the model's own texture bytes.
        if (const auto palette = palettes.find(command.Offset()); palette != palettes.end()) {
            const size_t load = FindAfter(words, index, count, IsNothingElse);
            if (load < count && At(words, load).Op() == kOpLoadPalette) {
                // Ten bits from bit 14 up hold the number of colors less one: 0x0703C000 gives 15,
                // so 16 colors. A load larger than the resource would read past its end, so it
                // falls through to the model's bytes.
                const uint32_t colors = ((At(words, load).w1 >> 14) & 0x3FF) + 1;
                if (colors <= palette->second.colors) {
                    *final = true;
                    return Pooled(palette->second.path);
                }
            }
        }
    }
    // Below this value the segment byte is 0, and the word is passed on unscaled.
    const bool segmented = command.w1 >= 0x01000000;
    if (op == kOpSetTextureImage && IsAnimSegment(command.Segment())) {
        const ModelAnimTextureSlot& slot = slots[kLastAnimSegment - command.Segment()];
        // The address moves only if the slot shows a texture and was derived from this very
        // offset. For 0x0E000800 the slot is 1 and the new segment 22 - 14 = 8, giving 0x08000800;
        // in other cases the console segment is kept.
        if (slot.textureIndex >= 0 && slot.segmentOffset == command.Offset()) {
            next = (kAnimSegmentSum - command.Segment()) << 24 | command.Offset();
        }
    } else if (op == kOpDisplayList && segmented) {
        // Commands are twice as long in the port, so 0x03000010 becomes 0x03000020. This also fits
        // the render-mode tables, whose two port commands take 32 bytes per variant.
        next = (command.w1 & 0xFF000000) | ((command.Offset() * 2) & 0xFFFFFF);
    } else if (op == kOpVertex && segmented) {
        // The offset is turned into a vertex number and scaled again: 0x01000120 is vertex 18, and
        // 18 * 24 = 432 gives 0x010001B0.
        const uint32_t vertex = (command.w1 >> 4) & 0xFFFFF;
        next = (command.w1 & 0xFF000000) | ((vertex * kPortVertexSize) & 0xFFFFFF);
    }
    return next;
}

// The bytes the renderer puts behind a segment of the model; nullopt for a segment the
// model does not fill.
std::optional<uint64_t> SegmentBytes(uint32_t segment, const ModelContents& contents) {
    // Vertex room is counted in port bytes, so whatever is compared with it has to be converted to
    // 24-byte vertices first. The count is widened before the product to keep it from wrapping.
    if (segment == kVertexSegment) {
        return uint64_t { contents.vertexCount } * kPortVertexSize;
    }
    if (segment == kTextureSegment || IsAnimSegment(segment)) {
        return contents.textureBytes;
    }
    return std::nullopt;
}

// Whether a list call through segment 3 lands on a command: the renderer points that
// segment at its render-mode tables, and a model's own list calls into itself through
// it (the extractor splits the list at such calls).
bool IsRenderModeSegmentCall(uint64_t offset, size_t commandCount) {
    // Offsets 0, 16 and so on up to 192 name a variant. Offset 208 is past the tables and passes
    // only if the model's list has at least 27 commands.
    const bool renderMode = offset % kRenderModeStride == 0 && offset / kRenderModeStride < kRenderModeVariants;
    const bool ownList = offset % kConsoleCommandSize == 0 && offset < commandCount * kConsoleCommandSize;
    return renderMode || ownList;
}

// Empty when the command's address stays inside what the model holds.
std::string CheckCommand(const Command& command, const ModelContents& contents, size_t commandCount) {
    const uint8_t op = command.Op();
    if (!IsSegmentedAddressOp(op) || command.w1 < 0x01000000) {
        return {};
    }
    // Has to come before the segment limit, since a texture number has 0xFF in the segment byte
    // and would be refused there.
    if (op == kOpSetTextureImage && command.w1 >= kTextureNumber) {
        return command.Offset() < contents.textureCount ? std::string {} : "names a texture the model lacks";
    }
    const uint32_t segment = command.Segment();
    if (segment > kLastSegment) {
        return fmt::format("addresses segment {}", segment);
    }
    const uint64_t offset = command.Offset();
    if (op == kOpDisplayList) {
        if (segment == kRenderModeSegment) {
            return IsRenderModeSegmentCall(offset, commandCount) ? std::string {}
                                                                 : "calls past the render-mode tables and its own list";
        }
        // A segment with a known size holds data, not commands, so running it as a list is
        // refused. Segments the model does not fill pass, as there is nothing to compare them
        // with.
        return SegmentBytes(segment, contents) ? "calls the model's vertex or texture data as a list" : std::string {};
    }
    const std::optional<uint64_t> room = SegmentBytes(segment, contents);
    if (!room) {
        return {};
    }
    uint64_t start = offset;
    // Stays 1 for a texture image, so its first byte must lie inside the model and an offset equal
    // to the size is refused.
    uint64_t length = 1;
    if (op == kOpVertex) {
        // Bits 10 to 15 of w0 hold the vertex count. With w0 0x04002000 and offset 0x40, 8
        // vertices are read from vertex 4: start 96, length 192, so the model needs 288 bytes, or
        // 12 vertices.
        start = (offset / kConsoleVertexSize) * kPortVertexSize;
        length = uint64_t { (command.w0 >> 10) & 0x3F } * kPortVertexSize;
    } else if (op == kOpMatrix || op == kOpMoveMemory) {
        length = kMatrixSize;
    } else if (op != kOpSetTextureImage) {
        // Of the operations with an address, 0xFE and 0xFF are the ones left at this point.
        return "points a frame buffer into the model";
    }
    return start + length <= *room ? std::string {} : fmt::format("reads {} bytes at {} of {}", length, start, *room);
}

} // namespace

std::string ModelImage_CheckDisplayList(const std::vector<uint32_t>& words, const ModelContents& contents) {
    const size_t count = words.size() / 2;
    for (size_t i = 0; i < count; i++) {
        const Command command = At(words, i);
        if (std::string fault = CheckCommand(command, contents, count); !fault.empty()) {
            return fmt::format("command {} ({:08X} {:08X}) {}", i, command.w0, command.w1, fault);
        }
    }
    return {};
}

ModelAnimTextureSlots ModelImage_FindAnimTextureSlots(const std::vector<uint32_t>& words,
                                                      const std::vector<ModelTextureEntry>& textures,
                                                      const std::array<ModelAnimTextureEntry, 4>& entries) {
    ModelAnimTextureSlots slots {};
    std::array<bool, 4> loaded {};
    std::array<bool, 4> conflicting {};
    const size_t count = words.size() / 2;
    for (size_t i = 0; i < count; i++) {
        const Command command = At(words, i);
        if (command.Op() != kOpSetTextureImage || !IsAnimSegment(command.Segment())) {
            continue;
        }
        // The image counts only when a block or tile load comes before the next palette load or
        // texture image. An image set for a palette says nothing about the slot's frames.
        const size_t load = FindAfter(words, i, count, IsTexelLoad);
        if (load == count || !IsTexelLoad(At(words, load).Op())) {
            continue;
        }
        const size_t s = kLastAnimSegment - command.Segment();
        ModelAnimTextureSlot& slot = slots[s];
        // The loaded flag is needed because segmentOffset has no meaning before the slot's first
        // load. Once set, a conflict stays, even if a later load returns to the first offset.
        if (loaded[s] && slot.segmentOffset != command.Offset()) {
            // A slot that loads two different offsets cannot tell its frames apart.
            conflicting[s] = true;
        }
        loaded[s] = true;
        if (!conflicting[s]) {
            slot.segmentOffset = command.Offset();
            slot.frameSize = entries[s].frameSize;
            slot.textureIndex = TextureAtOrBelow(textures, command.Offset());
        }
    }
    for (size_t s = 0; s < slots.size(); s++) {
        // The first load has already stored a texture index, which has to be taken back here.
        if (conflicting[s]) {
            slots[s].textureIndex = -1;
        }
    }
    for (ModelAnimTextureSlot& slot : slots) {
        if (slot.textureIndex < 0 || slot.frameSize == 0) {
            slot.textureIndex = -1;
        }
    }
    return slots;
}

void ModelImage_PutDisplayList(ByteImage& image, const std::string& path, const std::vector<uint32_t>& words,
                               uint32_t unkInfo, const ModelPaletteMap& palettes, const ModelAnimTextureSlots& slots) {
    // The number written is that of the converted commands; the end command appended after the
    // loop is not counted.
    const size_t count = words.size() / 2;
    ByteImage_PutU32(image, static_cast<uint32_t>(count));
    ByteImage_PutU32(image, unkInfo);
    for (size_t i = 0; i < count; i++) {
        bool final = false;
        uint64_t next = ConvertSecondWord(words, i, count, path, palettes, slots, &final);
        // Pooled pointers must stay untouched, since setting bit 0 would move them by a byte.
        // Converted vertex and list offsets are even, so there the bit is free: 0x010001B0 is
        // written as 0x010001B1.
        if (!final && IsSegmentedAddressOp(At(words, i).Op()) && next >= 0x01000000 && next <= 0xFFFFFFFF) {
            next |= kSegmentedMark;
        }
        ByteImage_PutU64(image, At(words, i).w0);
        ByteImage_PutU64(image, next);
    }
    ByteImage_PutU64(image, kEndDisplayList);
    ByteImage_PutU64(image, 0);
}
