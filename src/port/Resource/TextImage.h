#pragma once
// The pieces of the console's text layout that the dialog and question readers build.
#include "Resource/ByteImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Factories {

// Reads a u32 count of entries (command, u32 length, text) through the file's reader
// and appends their images (command, length byte, text); answers the count.
uint32_t QZTextReader_ReadStringList(Corran::File& file, ByteImage& image);
// A dialog language block: the bottom and the top list, each behind its count byte.
ByteImage QZDialogReader_ReadEntry(Corran::File& file);
// A villain's question language block: the count of lines and options, the lines,
// then the options (command, length + 2, two prefix bytes, text).
ByteImage QZOptionQuestionReader_ReadEntry(Corran::File& file);
// A question image: the count marker, the two kind bytes, the offset table and blocks.
ByteImage QZQuestionImage_Build(uint8_t countMarker, uint8_t kind1, uint8_t kind2,
                                const std::vector<ByteImage>& blocks);
// Appends tableSize offsets: where each block starts, counting from firstOffset, and
// the last block's offset again for the entries beyond the blocks.
void QZTextImage_WriteOffsets(ByteImage& image, const std::vector<ByteImage>& blocks, size_t firstOffset,
                              size_t tableSize);

} // namespace Factories
