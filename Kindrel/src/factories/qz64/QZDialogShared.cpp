/*
 * Decodes text assets from raw bytes into language blocks for dialogs and the two kinds of
 * question. TextAssetBytes supplies the bytes, and one TextReader then carries the position
 * through every step, so the order of the reads is the layout itself. ParseDialogBlocks handles a
 * whole dialog, while SeekQuestionBlock only checks the header and places the reader for
 * ParseQuestionBlocks, which calls ParseJelvyBlock or ParseQuizBlock per block. A bad header gives
 * no result; damage further on gives shorter lists.
 */
#include "factories/qz64/QZDialogShared.h"

#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"

namespace QZ64 {

namespace {

constexpr TextHeader kDialogOneLanguage = { 0x01, 0x03, 0x00 };
constexpr TextHeader kDialogThreeLanguages = { 0x03, 0x07, 0x00 };
// The uncounted entry that may follow an empty bottom box, and the filler of an
// empty box: command 0x04, one zero byte.
constexpr TextHeader kEmptyBoxMarker = { 0x04, 0x01, 0x00 };
// Same command as the marker above: read as an entry, 04 01 00 is command 4, length 1 and one zero
// byte, which is just what PadEmptyBox adds.
constexpr uint8_t kFillerCommand = 0x04;
// A question block's count byte also counts the three options.
constexpr int32_t kOptionCount = 3;
// An option's length byte also counts its two prefix bytes.
constexpr uint8_t kOptionPrefixBytes = 2;

// The header's three bytes; false (logged under "<kind> <symbol>") when the asset is
// shorter than a header.
bool ReadHeader(TextReader& reader, const std::string& what, TextHeader& header) {
    if (!reader.Has(header.size())) {
        KINDREL_LOG_ERROR("Invalid Header For QZ64 {}: the asset holds only {} bytes", what, reader.Length());
        return false;
    }
    for (uint8_t& byte : header) {
        byte = reader.U8();
    }
    return true;
}

void LogInvalidHeader(const std::string& what, const TextHeader& header) {
    KINDREL_LOG_ERROR("Invalid Header For QZ64 {}: {:02X} {:02X} {:02X}", what, header[0], header[1], header[2]);
}

// A table offset, low byte first; the end of the asset when the table is cut off,
// so that the block read there is logged as missing.
size_t ReadOffset(TextReader& reader) {
    // Moving to the end also discards a single leftover byte, which would otherwise be taken for a
    // block's count, and makes a following ReadOffset fail the same way.
    if (!reader.Has(2)) {
        reader.Seek(reader.Length());
        return reader.Length();
    }
    const uint8_t low = reader.U8();
    const uint8_t high = reader.U8();
    // The bytes 34 12 give 0x1234. Offsets count from the start of the asset, header included,
    // since callers pass them straight to Seek.
    return static_cast<size_t>(high) << 8 | low;
}

// A question block's count byte; 0 (logged) when the asset ends before it.
uint8_t ReadBlockCount(TextReader& reader, const std::string& symbol, const std::string& kind) {
    // With 0 the callers' count minus three is negative, so they read neither strings nor options.
    if (!reader.Has(1)) {
        KINDREL_LOG_WARN("[QZ64] {} {}: blob ends before the block's count.", kind, symbol);
        return 0;
    }
    return reader.U8();
}

} // namespace

// Returns a copy the caller owns. TextReader only refers to its bytes, so the caller has to keep
// this vector alive while reading.
std::vector<uint8_t> TextAssetBytes(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    return std::vector<uint8_t>(chunk.data, chunk.data + chunk.size);
}

uint8_t TextReader::U8() {
    if (!Has(1)) {
        return 0;
    }
    return bytes[position++];
}

std::string TextReader::Take(size_t count) {
    if (!Has(count)) {
        count = position < bytes.size() ? bytes.size() - position : 0;
    }
    // Built from a range rather than a C string, so zero bytes inside the text are kept.
    std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                     bytes.begin() + static_cast<std::ptrdiff_t>(position + count));
    position += count;
    return text;
}

// The bytes 04 02 41 42 make one entry with command 4 and the text "AB". A false result tells
// ParseLangBlock that the position no longer marks the start of the next box.
bool ReadEntries(TextReader& reader, uint32_t count, std::vector<DialogString>& list, const std::string& symbol,
                 const std::string& box) {
    for (uint32_t i = 1; i <= count; i++) {
        if (!reader.Has(2)) {
            KINDREL_LOG_WARN("[QZ64] Dialog {}: {} entry {} of {} runs past the end of the blob; dropping the rest.",
                             symbol, box, i, count);
            return false;
        }
        const uint8_t command = reader.U8();
        const uint8_t length = reader.U8();
        if (!reader.Has(length)) {
            KINDREL_LOG_WARN(
                "[QZ64] Dialog {}: {} entry {} of {} claims {} bytes the blob doesn't hold; dropping the rest.", symbol,
                box, i, count, length);
            return false;
        }
        list.push_back({ command, reader.Take(length) });
    }
    return true;
}

void PadEmptyBox(std::vector<DialogString>& list) {
    if (list.empty()) {
        // The length is given explicitly because a plain "\0" literal would convert to an empty
        // string.
        list.push_back({ kFillerCommand, std::string(1, '\0') });
    }
}

DialogLangBlock ParseLangBlock(TextReader& reader, const std::string& symbol) {
    DialogLangBlock block;
    if (!reader.Has(1)) {
        KINDREL_LOG_WARN("[QZ64] Dialog {}: blob ends before the bottom box count.", symbol);
    } else {
        const uint8_t bottomCount = reader.U8();
        // The top box has no offset of its own and starts where the bottom one ends, so after a
        // broken bottom list it isn't read and gets only the filler.
        if (ReadEntries(reader, bottomCount, block.bottom, symbol, "bottom")) {
            if (bottomCount == 0 && reader.Has(kEmptyBoxMarker.size())) {
                const size_t mark = reader.position;
                // Braces evaluate their items from left to right, so the three reads happen in
                // byte order.
                const TextHeader next = { reader.U8(), reader.U8(), reader.U8() };
                if (next != kEmptyBoxMarker) {
                    // The bytes weren't a marker but the top box's count and what follows, so they
                    // are given back. After a bottom count of 0, the bytes 04 01 00 02 are a
                    // marker and a top count of 2, while 02 at once is the top count itself.
                    reader.Seek(mark);
                }
            }
            if (reader.Has(1)) {
                const uint8_t topCount = reader.U8();
                ReadEntries(reader, topCount, block.top, symbol, "top");
            }
        }
    }
    PadEmptyBox(block.bottom);
    PadEmptyBox(block.top);
    return block;
}

std::optional<std::vector<DialogLangBlock>> ParseDialogBlocks(TextReader& reader, const std::string& symbol) {
    const std::string what = "Dialog " + symbol;
    TextHeader header {};
    if (!ReadHeader(reader, what, header)) {
        return std::nullopt;
    }
    if (header == kDialogOneLanguage) {
        // A one-language dialog has no offset table; its block follows the header directly, at
        // byte 3.
        return std::vector<DialogLangBlock> { ParseLangBlock(reader, symbol) };
    }
    if (header != kDialogThreeLanguages) {
        LogInvalidHeader(what, header);
        return std::nullopt;
    }
    // Only the second and third blocks have offsets here. The first block starts right after the
    // table, at byte 7, and is read in place before any Seek.
    const size_t second = ReadOffset(reader);
    const size_t third = ReadOffset(reader);
    std::vector<DialogLangBlock> blocks { ParseLangBlock(reader, symbol) };
    for (const size_t offset : { second, third }) {
        // An offset past the end is harmless to the checks in ParseLangBlock: the missing count is
        // logged and both boxes get the filler.
        reader.Seek(offset);
        blocks.push_back(ParseLangBlock(reader, symbol));
    }
    return blocks;
}

// count is signed because callers subtract the options from it; zero or less gives an empty list.
// Unlike ReadEntries, a cut-off list isn't reported to the caller except by being shorter.
std::vector<DialogString> ReadDialogStrings(TextReader& reader, int32_t count, const std::string& symbol,
                                            const std::string& kind) {
    std::vector<DialogString> list;
    for (int32_t i = 1; i <= count; i++) {
        if (!reader.Has(2)) {
            KINDREL_LOG_WARN("[QZ64] {} {}: entry {} of {} runs past the end of the blob; dropping the rest.", kind,
                             symbol, i, count);
            break;
        }
        const uint8_t command = reader.U8();
        const uint8_t length = reader.U8();
        if (!reader.Has(length)) {
            KINDREL_LOG_WARN("[QZ64] {} {}: entry {} of {} claims {} bytes the blob doesn't hold; dropping the rest.",
                             kind, symbol, i, count, length);
            break;
        }
        list.push_back({ command, reader.Take(length) });
    }
    return list;
}

std::optional<std::vector<size_t>> SeekQuestionBlock(TextReader& reader, const std::string& symbol,
                                                     const std::string& kind, const TextHeader& oneLanguage,
                                                     const TextHeader& threeLanguages) {
    const std::string what = kind + " " + symbol;
    TextHeader header {};
    if (!ReadHeader(reader, what, header)) {
        return std::nullopt;
    }
    if (header == oneLanguage) {
        // Steps over two bytes without checking them, so the block starts at byte 5. The empty
        // list means there are no further blocks, which callers must tell apart from nullopt, a
        // rejected asset.
        reader.Seek(reader.position + 2);
        return std::vector<size_t> {};
    }
    if (header != threeLanguages) {
        LogInvalidHeader(what, header);
        return std::nullopt;
    }
    std::vector<size_t> offsets;
    // The header's first byte is the number of offsets. With 3, the table ends at byte 9, where
    // the first block is read in place; its own offset is read only to get past it and then
    // dropped.
    for (uint8_t i = 0; i < header[0]; i++) {
        const size_t offset = ReadOffset(reader);
        if (i > 0) {
            offsets.push_back(offset);
        }
    }
    return offsets;
}

JelvyLangBlock ParseJelvyBlock(TextReader& reader, const std::string& symbol) {
    const int32_t count = ReadBlockCount(reader, symbol, "JelvyQuestion");
    // A count of 5 means two question strings and then three options; a count below 3 leaves both
    // lists empty.
    JelvyLangBlock block { ReadDialogStrings(reader, count - kOptionCount, symbol, "JelvyQuestion"), {} };
    if (count < kOptionCount) {
        return block;
    }
    for (int32_t i = 1; i <= kOptionCount; i++) {
        // Four bytes come before an option's text: command, length and the two prefix bytes.
        if (!reader.Has(4)) {
            KINDREL_LOG_WARN(
                "[QZ64] JelvyQuestion {}: option {} of {} runs past the end of the blob; dropping the rest.", symbol, i,
                kOptionCount);
            break;
        }
        JelvyQuestionOption option;
        option.command = reader.U8();
        const uint8_t length = reader.U8();
        option.prefix = { reader.U8(), reader.U8() };
        // The prefix has already been read, so a length of 7 leaves 5 bytes of text. Lengths 0 and
        // 1 are refused first, as the subtraction would go negative.
        if (length < kOptionPrefixBytes || !reader.Has(length - kOptionPrefixBytes)) {
            KINDREL_LOG_WARN(
                "[QZ64] JelvyQuestion {}: option {} of {} claims {} bytes the blob doesn't hold; dropping the rest.",
                symbol, i, kOptionCount, length);
            break;
        }
        option.text = reader.Take(length - kOptionPrefixBytes);
        block.options.push_back(std::move(option));
    }
    return block;
}

// Quiz options are plain entries without prefix bytes, so ReadDialogStrings reads both lists, the
// question first. A count of 4 gives one question string and three options.
QuizLangBlock ParseQuizBlock(TextReader& reader, const std::string& symbol) {
    const int32_t count = ReadBlockCount(reader, symbol, "QuizQuestion");
    QuizLangBlock block;
    block.question = ReadDialogStrings(reader, count - kOptionCount, symbol, "QuizQuestion");
    block.options = ReadDialogStrings(reader, count >= kOptionCount ? kOptionCount : 0, symbol, "QuizQuestion option");
    return block;
}

} // namespace QZ64
