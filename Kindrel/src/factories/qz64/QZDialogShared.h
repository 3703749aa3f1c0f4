#pragma once
// The console's layout of the text assets and its readers. An asset starts with a
// three-byte header telling one language from three, a table of 16-bit offsets
// (low byte first) to the further language blocks, then the blocks. A block is made
// of counted entries: command, length, text. The readers are forgiving: an entry that
// runs past the end is logged and the rest of its list dropped, keeping what came
// before; an unknown header rejects the asset.
#include "factories/qz64/TextData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// The asset's decoded bytes at the node's location.
std::vector<uint8_t> TextAssetBytes(std::vector<uint8_t>& buffer, YAML::Node& node);

// A read position over an asset's bytes; every read is checked against the end.
struct TextReader {
    const std::vector<uint8_t>& bytes;
    size_t position = 0;

    size_t Length() const { return bytes.size(); }
    // Whether count more bytes are left.
    bool Has(size_t count) const { return position <= bytes.size() && count <= bytes.size() - position; }
    // The next byte; 0 at the end, where the position stays.
    uint8_t U8();
    std::string Take(size_t count);
    void Seek(size_t to) { position = to; }
};

using TextHeader = std::array<uint8_t, 3>;

// Reads count entries into list; false when one ran past the end (the rest dropped
// with a warning naming the box, "bottom" or "top").
bool ReadEntries(TextReader& reader, uint32_t count, std::vector<DialogString>& list, const std::string& symbol,
                 const std::string& box);
// One dialog language block at the reader's position; both boxes hold an entry.
DialogLangBlock ParseLangBlock(TextReader& reader, const std::string& symbol);
// Puts the filler entry (command 0x04, one zero byte) into an empty box.
void PadEmptyBox(std::vector<DialogString>& list);
// Up to count entries of a question list; kind names the list in warnings
// ("JelvyQuestion", "QuizQuestion", "QuizQuestion option").
std::vector<DialogString> ReadDialogStrings(TextReader& reader, int32_t count, const std::string& symbol,
                                            const std::string& kind);
// Checks a question asset's header and reads its offset table: the offsets of the
// blocks after the first, the reader at the first block; nothing (logged) for an
// unknown header.
std::optional<std::vector<size_t>> SeekQuestionBlock(TextReader& reader, const std::string& symbol,
                                                     const std::string& kind, const TextHeader& oneLanguage,
                                                     const TextHeader& threeLanguages);
JelvyLangBlock ParseJelvyBlock(TextReader& reader, const std::string& symbol);
QuizLangBlock ParseQuizBlock(TextReader& reader, const std::string& symbol);

// The dialog asset's first block and its further blocks; nothing (logged) for an
// unknown header.
std::optional<std::vector<DialogLangBlock>> ParseDialogBlocks(TextReader& reader, const std::string& symbol);

// A question asset's blocks, each read with readBlock: the first, then one per
// offset of the table; nothing for an unknown header.
template <typename Block, typename ReadBlock>
std::optional<std::vector<Block>> ParseQuestionBlocks(TextReader& reader, const std::string& symbol,
                                                      const std::string& kind, const TextHeader& oneLanguage,
                                                      const TextHeader& threeLanguages, ReadBlock readBlock) {
    const auto offsets = SeekQuestionBlock(reader, symbol, kind, oneLanguage, threeLanguages);
    if (!offsets) {
        return std::nullopt;
    }
    std::vector<Block> blocks { readBlock(reader, symbol) };
    for (const size_t offset : *offsets) {
        reader.Seek(offset);
        blocks.push_back(readBlock(reader, symbol));
    }
    return blocks;
}

} // namespace QZ64
