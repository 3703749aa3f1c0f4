// Dialog texts, the villain's questions and the quiz questions: the extractor's
// payloads back into the console's text layout of language blocks behind a table of
// 16-bit offsets, with one-byte counts and lengths. Text bytes pass unchanged; what
// the layout cannot hold refuses the asset.
#include "Resource/ByteImage.h"
#include "Resource/GameResourceFactories.h"
#include "Resource/TextImage.h"

#include "corran/bytestream/BinaryReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Factories {

namespace {

constexpr uint32_t kMaxByte = 0xFF;
constexpr size_t kMaxOffset = 0xFFFF;
// An option's length byte also counts its two prefix bytes.
constexpr uint32_t kOptionPrefixBytes = 2;
// The table holds at least three offsets, one per language the game may ask for.
constexpr uint32_t kMinLanguageSlots = 3;

using Reader = Corran::BinaryReader;

uint8_t CountByte(uint64_t count, const char* what) {
    if (count > kMaxByte) {
        throw std::length_error(fmt::format("{} {} is more than the text layout's 255", what, count));
    }
    return static_cast<uint8_t>(count);
}

// Appends length bytes of text, checked against the file first.
void PutText(Corran::File& file, ByteImage& image, uint32_t length) {
    const uint64_t left = ResourceFactory_BytesLeft(file);
    if (length > left) {
        throw std::out_of_range(fmt::format("A text of {} bytes runs past the {} bytes left", length, left));
    }
    const size_t start = image.size();
    image.resize(start + length);
    std::get<1>(file.Reader)->ReadBytes(reinterpret_cast<char*>(image.data() + start), static_cast<int32_t>(length));
}

} // namespace

// Reads a u32 count of entries (command, u32 length, text) and appends their images;
// answers the count.
uint32_t QZTextReader_ReadStringList(Corran::File& file, ByteImage& image) {
    const auto reader = std::get<1>(file.Reader);
    const uint32_t count = reader->ReadUInt32();
    for (uint32_t i = 0; i < count; i++) {
        ByteImage_PutU8(image, static_cast<uint8_t>(reader->ReadInt8()));
        const uint32_t length = reader->ReadUInt32();
        ByteImage_PutU8(image, CountByte(length, "A text length of"));
        PutText(file, image, length);
    }
    return count;
}

namespace {

// A list as its count byte followed by its entries.
void PutCountedList(Corran::File& file, ByteImage& block) {
    ByteImage entries;
    const uint32_t count = QZTextReader_ReadStringList(file, entries);
    ByteImage_PutU8(block, CountByte(count, "A list of"));
    block.insert(block.end(), entries.begin(), entries.end());
}

} // namespace

ByteImage QZDialogReader_ReadEntry(Corran::File& file) {
    ByteImage block;
    PutCountedList(file, block);
    PutCountedList(file, block);
    return block;
}

ByteImage QZOptionQuestionReader_ReadEntry(Corran::File& file) {
    const auto reader = std::get<1>(file.Reader);
    ByteImage lines;
    const uint32_t lineCount = QZTextReader_ReadStringList(file, lines);
    const uint32_t optionCount = reader->ReadUInt32();
    for (uint32_t i = 0; i < optionCount; i++) {
        ByteImage_PutU8(lines, static_cast<uint8_t>(reader->ReadInt8()));
        const uint8_t prefix1 = static_cast<uint8_t>(reader->ReadInt8());
        const uint8_t prefix2 = static_cast<uint8_t>(reader->ReadInt8());
        const uint32_t length = reader->ReadUInt32();
        ByteImage_PutU8(lines, CountByte(uint64_t { length } + kOptionPrefixBytes, "An option length of"));
        ByteImage_PutU8(lines, prefix1);
        ByteImage_PutU8(lines, prefix2);
        PutText(file, lines, length);
    }
    ByteImage block;
    ByteImage_PutU8(block,
                    CountByte(uint64_t { lineCount } + optionCount, "A question of lines and options numbering"));
    block.insert(block.end(), lines.begin(), lines.end());
    return block;
}

namespace {

ByteImage QuizBlock(Corran::File& file) {
    ByteImage lists;
    const uint32_t lines = QZTextReader_ReadStringList(file, lists);
    const uint32_t options = QZTextReader_ReadStringList(file, lists);
    ByteImage block;
    ByteImage_PutU8(block, CountByte(uint64_t { lines } + options, "A question of lines and options numbering"));
    block.insert(block.end(), lists.begin(), lists.end());
    return block;
}

} // namespace

void QZTextImage_WriteOffsets(ByteImage& image, const std::vector<ByteImage>& blocks, size_t firstOffset,
                              size_t tableSize) {
    size_t offset = firstOffset;
    size_t last = firstOffset;
    for (size_t k = 0; k < tableSize; k++) {
        if (k < blocks.size()) {
            last = offset;
            offset += blocks[k].size();
        }
        if (last > kMaxOffset) {
            throw std::length_error(
                fmt::format("A language block at offset {} lies past the text layout's 65535", last));
        }
        ByteImage_PutU16(image, static_cast<uint16_t>(last));
    }
}

namespace {

void PutBlocks(ByteImage& image, const std::vector<ByteImage>& blocks) {
    const size_t tableSize = std::max<size_t>(blocks.size(), kMinLanguageSlots);
    QZTextImage_WriteOffsets(image, blocks, image.size() + 2 * tableSize, tableSize);
    for (const ByteImage& block : blocks) {
        image.insert(image.end(), block.begin(), block.end());
    }
}

} // namespace

ByteImage QZQuestionImage_Build(uint8_t countMarker, uint8_t kind1, uint8_t kind2,
                                const std::vector<ByteImage>& blocks) {
    ByteImage image { countMarker, kind1, kind2 };
    PutBlocks(image, blocks);
    return image;
}

namespace {

// The blocks of a payload with the kind's block reader; none when it has none.
template <typename ReadBlock> std::vector<ByteImage> ReadBlocks(Corran::File& file, ReadBlock readBlock) {
    const uint32_t count = std::get<1>(file.Reader)->ReadUInt32();
    std::vector<ByteImage> blocks;
    for (uint32_t i = 0; i < count; i++) {
        blocks.push_back(readBlock(file));
    }
    return blocks;
}

} // namespace

namespace {

// The blocks of the asset, each read with readBlock, put into the image buildImage
// makes of them; none for an asset without blocks.
template <typename ReadBlock, typename BuildImage>
std::shared_ptr<Corran::IResource>
ReadTextAsset(Corran::ResourceFactoryBinary& factory, std::shared_ptr<Corran::File> file,
              std::shared_ptr<Corran::ResourceInitData> initData, ReadBlock readBlock, BuildImage buildImage) {
    if (!factory.FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    const std::vector<ByteImage> blocks = ReadBlocks(*file, readBlock);
    if (blocks.empty()) {
        return nullptr;
    }
    ByteImage image = buildImage(blocks);
    return ResourceFactory_MakeBlob(std::move(initData), image);
}

ByteImage DialogImage(const std::vector<ByteImage>& blocks) {
    ByteImage image { static_cast<uint8_t>(blocks.size() == 1 ? 1 : 3) };
    PutBlocks(image, blocks);
    return image;
}

} // namespace

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZDialogV0::ReadResource(std::shared_ptr<Corran::File> file,
                                              std::shared_ptr<Corran::ResourceInitData> initData) {
    return ReadTextAsset(*this, std::move(file), std::move(initData), QZDialogReader_ReadEntry, DialogImage);
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZJelvyQuestionV0::ReadResource(std::shared_ptr<Corran::File> file,
                                                     std::shared_ptr<Corran::ResourceInitData> initData) {
    return ReadTextAsset(*this, std::move(file), std::move(initData), QZOptionQuestionReader_ReadEntry,
                         [](const std::vector<ByteImage>& blocks) {
                             return QZQuestionImage_Build(static_cast<uint8_t>(blocks.size()), 3, 0, blocks);
                         });
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZQuizQuestionV0::ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) {
    return ReadTextAsset(*this, std::move(file), std::move(initData), QuizBlock,
                         [](const std::vector<ByteImage>& blocks) {
                             return QZQuestionImage_Build(static_cast<uint8_t>(blocks.size()), 1, 2, blocks);
                         });
}

} // namespace Factories
