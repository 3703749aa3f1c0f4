/*
 * Serialises parsed text records into the extractor's binary text resources. Export writes one
 * record into a memory-backed writer and flushes it to the output stream at the end. The overload
 * of WriteTextResource picked by the record type supplies the lambda for one language block, while
 * WriteBlocks puts the header, the block count and the blocks around it. The order of the write
 * calls is the file format, so a reader must consume the fields in the same order.
 */
#include "factories/qz64/TextResource.h"

#include "archive/ResourceHeader.h"
#include "factories/qz64/TextExporters.h"

namespace QZ64 {

namespace {

void WriteStrings(QLN::BinaryWriter& writer, const std::vector<DialogString>& list) {
    // The cast fixes the count at four bytes, whatever the width of size_t.
    writer.Write(static_cast<uint32_t>(list.size()));
    for (const DialogString& entry : list) {
        writer.Write(entry.command);
        WriteLengthPrefixedText(writer, entry.text);
    }
}

void WriteOptions(QLN::BinaryWriter& writer, const std::vector<JelvyQuestionOption>& options) {
    writer.Write(static_cast<uint32_t>(options.size()));
    for (const JelvyQuestionOption& option : options) {
        writer.Write(option.command);
        writer.Write(option.prefix[0]);
        writer.Write(option.prefix[1]);
        WriteLengthPrefixedText(writer, option.text);
    }
}

// The block count, then the first block and every further one, each written by
// writeBlock.
template <typename Record, typename WriteBlock>
void WriteBlocks(QLN::BinaryWriter& writer, ResourceType type, const Record& record, WriteBlock writeBlock) {
    WriteResourceHeader(writer, type, 0);
    // The first language is held apart from languages, hence the 1: a record with French and
    // German in languages writes 3, one with no further language writes 1.
    writer.Write(static_cast<uint32_t>(1 + record.languages.size()));
    writeBlock(record.First());
    for (const auto& block : record.languages) {
        writeBlock(block);
    }
}

} // namespace

void WriteLengthPrefixedText(QLN::BinaryWriter& writer, const std::string& text) {
    writer.Write(static_cast<uint32_t>(text.size()));
    // Copied by length and not as a C string, so zero bytes inside the text survive: 'H', 'i', 0
    // is written as length 3 and three bytes.
    writer.Write(text.data(), text.size());
}

void WriteTextResource(QLN::BinaryWriter& writer, const DialogData& dialog) {
    WriteBlocks(writer, ResourceType::Dialog, dialog, [&writer](const DialogLangBlock& block) {
        WriteStrings(writer, block.bottom);
        WriteStrings(writer, block.top);
    });
}

void WriteTextResource(QLN::BinaryWriter& writer, const JelvyQuestionData& question) {
    WriteBlocks(writer, ResourceType::VillainQuiz, question, [&writer](const JelvyLangBlock& block) {
        WriteStrings(writer, block.question);
        WriteOptions(writer, block.options);
    });
}

void WriteTextResource(QLN::BinaryWriter& writer, const QuizQuestionData& question) {
    WriteBlocks(writer, ResourceType::Quiz, question, [&writer](const QuizLangBlock& block) {
        WriteStrings(writer, block.question);
        WriteStrings(writer, block.options);
    });
}

template <typename Record>
ExportResult TextBinaryExporter<Record>::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                                YAML::Node&, std::string*) {
    QLN::BinaryWriter writer;
    // The cast is unchecked, so data must really hold a Record.
    WriteTextResource(writer, *std::static_pointer_cast<Record>(data));
    writer.Finish(write);
    return std::nullopt;
}

// Export's body is visible in this source alone, so each record type that is exported needs its
// instantiation here.
template class TextBinaryExporter<DialogData>;
template class TextBinaryExporter<JelvyQuestionData>;
template class TextBinaryExporter<QuizQuestionData>;

} // namespace QZ64
