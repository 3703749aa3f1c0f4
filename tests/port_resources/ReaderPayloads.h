/*
 * Turns small descriptions of assets into the byte strings that reader tests feed in or compare
 * against. The payload functions return an entry's body, and Entry puts the header in front of it.
 * For texts, the same blocks can go through TextPayload and ConsoleTextImage, giving a reader's
 * input and its expected output from one source. Payload counts and lengths take 32 bits but the
 * console image stores them in single bytes, so texts and lists must stay below 256 to be
 * represented.
 */
#pragma once
// Game resource entries written by the tests themselves: the payloads of texts,
// animations, demo input, music and sounds, and the console text layout the text
// readers are expected to rebuild from them.
#include "archive/ResourceHeader.h"
#include "support/GraphicsResources.h"

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// The array reference accepts only a four-character literal plus its terminator; a code of another
// length does not compile.
inline std::string Entry(const char (&code)[5], const std::string& payload) {
    return GraphicsHeader(QZ64::FourCC(code), 0) + payload;
}

// Takes int so that byte values above 127 can be written in braces without a narrowing error; only
// the low eight bits of each are kept.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// The length is derived from text when written, and neither layout adds a terminator. A text that
// needs a closing zero must contain it.
struct TextLine {
    uint8_t command;
    std::string text;
};

struct TextOption {
    uint8_t command;
    uint8_t prefix1;
    uint8_t prefix2;
    std::string text;
};

// One language: two lists of lines (dialog: bottom and top; questions: question and,
// for the quiz, options) and the villain's options.
struct TextBlock {
    // Which lists may be filled depends on the kind. A villain's question needs second empty and a
    // quiz needs options empty, because ConsoleTextImage writes both lists for either kind but
    // counts only the one that belongs to it.
    std::vector<TextLine> first;
    std::vector<TextLine> second;
    std::vector<TextOption> options;
};

enum class TextKind { Dialog, VillainQuestion, Quiz };

inline void PutLines(ByteWriter& payload, const std::vector<TextLine>& lines) {
    payload.U32(static_cast<uint32_t>(lines.size()));
    for (const TextLine& line : lines) {
        payload.U8(line.command).U32(static_cast<uint32_t>(line.text.size())).Bytes(line.text);
    }
}

// The extractor's payload of a text asset.
inline std::string TextPayload(TextKind kind, const std::vector<TextBlock>& blocks) {
    ByteWriter payload;
    payload.U32(static_cast<uint32_t>(blocks.size()));
    for (const TextBlock& block : blocks) {
        PutLines(payload, block.first);
        if (kind == TextKind::VillainQuestion) {
            payload.U32(static_cast<uint32_t>(block.options.size()));
            for (const TextOption& option : block.options) {
                payload.U8(option.command).U8(option.prefix1).U8(option.prefix2);
                payload.U32(static_cast<uint32_t>(option.text.size())).Bytes(option.text);
            }
        } else {
            PutLines(payload, block.second);
        }
    }
    return payload.Data();
}

// Writes no count, unlike PutLines, because a question and its options share one count that the
// caller has already written. Command 4 with "abc" becomes 04 03 61 62 63.
inline void PutConsoleLines(std::string& image, const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines) {
        image += static_cast<char>(line.command);
        image += static_cast<char>(line.text.size());
        image += line.text;
    }
}

// The console's layout of the same asset, as the game reads it.
inline std::string ConsoleTextImage(TextKind kind, const std::vector<TextBlock>& blocks) {
    std::vector<std::string> images;
    for (const TextBlock& block : blocks) {
        std::string image;
        if (kind == TextKind::Dialog) {
            image += static_cast<char>(block.first.size());
            PutConsoleLines(image, block.first);
            image += static_cast<char>(block.second.size());
            PutConsoleLines(image, block.second);
        } else {
            const size_t options = kind == TextKind::Quiz ? block.second.size() : block.options.size();
            // One count covers question lines and options together: one line and three options
            // give 4.
            image += static_cast<char>(block.first.size() + options);
            PutConsoleLines(image, block.first);
            PutConsoleLines(image, block.second);
            for (const TextOption& option : block.options) {
                // The console length includes the two prefix bytes, so a text of 5 bytes is stored
                // with length 7. The payload keeps the prefixes outside its length.
                image += Bytes({ option.command, static_cast<int>(option.text.size() + 2), option.prefix1,
                                 option.prefix2 }) +
                         option.text;
            }
        }
        images.push_back(image);
    }
    std::string head;
    if (kind == TextKind::Dialog) {
        head = Bytes({ blocks.size() == 1 ? 1 : 3 });
    } else {
        head =
            Bytes({ static_cast<int>(blocks.size()), kind == TextKind::Quiz ? 1 : 3, kind == TextKind::Quiz ? 2 : 0 });
    }
    // The offset table has at least three slots, even for a single language. Offsets count from
    // the start of the image, so the first block follows head and table: at 1 + 2 * 3 = 7 for a
    // dialog, at 9 for a question.
    const size_t slots = std::max<size_t>(blocks.size(), 3);
    size_t offset = head.size() + 2 * slots;
    size_t last = offset;
    ByteWriter table;
    for (size_t k = 0; k < slots; k++) {
        // Slots beyond the last block repeat its offset. A dialog with blocks of 10 and 20 bytes
        // gets 7, 17, 17. Offsets are stored in 16 bits, so every block must start below 65536.
        if (k < images.size()) {
            last = offset;
            offset += images[k].size();
        }
        table.U16(static_cast<uint16_t>(last));
    }
    std::string image = head + table.Data();
    for (const std::string& block : images) {
        image += block;
    }
    return image;
}

struct Keyframe {
    uint8_t flagA;
    uint8_t flagB;
    uint16_t frame;
    int16_t value;
};

struct AnimationElement {
    uint16_t bone;
    uint16_t transform;
    std::vector<Keyframe> keyframes;
};

// The head takes 8 bytes, each element 8 and each keyframe 6, so one element with two keyframes
// gives 28. Signed values are stored as their bit pattern, -1 as 0xFFFF.
inline std::string AnimationPayload(int16_t start, int16_t end, const std::vector<AnimationElement>& elements) {
    ByteWriter payload;
    payload.U16(static_cast<uint16_t>(start)).U16(static_cast<uint16_t>(end));
    payload.U32(static_cast<uint32_t>(elements.size()));
    for (const AnimationElement& element : elements) {
        payload.U16(element.bone).U16(element.transform).U32(static_cast<uint32_t>(element.keyframes.size()));
        for (const Keyframe& key : element.keyframes) {
            payload.U8(key.flagA).U8(key.flagB).U16(key.frame).U16(static_cast<uint16_t>(key.value));
        }
    }
    return payload.Data();
}

struct DemoRecord {
    int8_t stickX;
    int8_t stickY;
    uint16_t buttons;
    uint8_t frames;
    uint8_t flag;
};

// Each record takes 6 bytes after the 4-byte count. Stick values keep their two's complement byte,
// so -80 is written as 0xB0.
inline std::string DemoPayload(const std::vector<DemoRecord>& records) {
    ByteWriter payload;
    payload.U32(static_cast<uint32_t>(records.size()));
    for (const DemoRecord& r : records) {
        payload.U8(static_cast<uint8_t>(r.stickX)).U8(static_cast<uint8_t>(r.stickY)).U16(r.buttons);
        payload.U8(r.frames).U8(r.flag);
    }
    return payload.Data();
}

// The slot volume, the length (the sequence's unless given) and the sequence.
inline std::string MusicPayload(uint32_t slotVolume, const std::string& sequence, int64_t length = -1) {
    ByteWriter payload;
    // A negative length means "use the real size". Any other value is written as given, even 0, so
    // a test can declare 100 bytes and supply only 4.
    payload.U32(slotVolume).U32(static_cast<uint32_t>(length < 0 ? static_cast<int64_t>(sequence.size()) : length));
    return payload.Data() + sequence;
}

} // namespace qztest
