#pragma once
// The text resources "QZDL", "QZJQ" and "QZQQ": the resource header, then a u32 count
// of language blocks and the blocks in record order, every list behind its u32 count
// and every text behind its u32 length, little-endian and packed. The port's text
// readers rebuild the console layout from them.
#include "factories/qz64/TextData.h"
#include "streams/BinaryWriter.h"

#include <string>

namespace QZ64 {

// A text behind its u32 length.
void WriteLengthPrefixedText(QLN::BinaryWriter& writer, const std::string& text);

void WriteTextResource(QLN::BinaryWriter& writer, const DialogData& dialog);
void WriteTextResource(QLN::BinaryWriter& writer, const JelvyQuestionData& question);
void WriteTextResource(QLN::BinaryWriter& writer, const QuizQuestionData& question);

} // namespace QZ64
