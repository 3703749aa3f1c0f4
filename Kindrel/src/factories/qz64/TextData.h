#pragma once
// The game's text assets as the extractor holds them: dialog texts (a bottom and a top
// text box), the villain's questions and the quiz questions (question lines and three
// answer options), each in one language or in three. Texts are raw console bytes; a
// text normally ends in one zero byte, which belongs to it and counts in its length.
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace QZ64 {

// One line of text behind the console's control or speaker byte.
struct DialogString {
    uint8_t command = 0;
    std::string text;

    bool operator==(const DialogString&) const = default;
};

// An answer option of a villain's question: two prefix bytes stand between the
// option's length and its text in the console layout.
struct JelvyQuestionOption {
    uint8_t command = 0;
    std::array<uint8_t, 2> prefix {};
    std::string text;

    bool operator==(const JelvyQuestionOption&) const = default;
};

struct DialogLangBlock {
    std::vector<DialogString> bottom;
    std::vector<DialogString> top;

    bool operator==(const DialogLangBlock&) const = default;
};

struct JelvyLangBlock {
    std::vector<DialogString> question;
    std::vector<JelvyQuestionOption> options;

    bool operator==(const JelvyLangBlock&) const = default;
};

// A quiz option's text may begin with the bytes 0xFD 0x6C.
struct QuizLangBlock {
    std::vector<DialogString> question;
    std::vector<DialogString> options;

    bool operator==(const QuizLangBlock&) const = default;
};

// Each record holds its first language inline and the further languages (none, or
// French then German) in languages. A dialog's boxes are never empty.
// MakeTextRecord builds one from its blocks, the first block first.
class DialogData : public IParsedData {
  public:
    std::vector<DialogString> bottom;
    std::vector<DialogString> top;
    std::vector<DialogLangBlock> languages;

    DialogLangBlock First() const { return { bottom, top }; }
    void SetFirst(DialogLangBlock block) {
        bottom = std::move(block.bottom);
        top = std::move(block.top);
    }
    bool operator==(const DialogData& other) const {
        return bottom == other.bottom && top == other.top && languages == other.languages;
    }
};

class JelvyQuestionData : public IParsedData {
  public:
    std::vector<DialogString> question;
    std::vector<JelvyQuestionOption> options;
    std::vector<JelvyLangBlock> languages;

    JelvyLangBlock First() const { return { question, options }; }
    void SetFirst(JelvyLangBlock block) {
        question = std::move(block.question);
        options = std::move(block.options);
    }
    bool operator==(const JelvyQuestionData& other) const {
        return question == other.question && options == other.options && languages == other.languages;
    }
};

class QuizQuestionData : public IParsedData {
  public:
    std::vector<DialogString> question;
    std::vector<DialogString> options;
    std::vector<QuizLangBlock> languages;

    QuizLangBlock First() const { return { question, options }; }
    void SetFirst(QuizLangBlock block) {
        question = std::move(block.question);
        options = std::move(block.options);
    }
    bool operator==(const QuizQuestionData& other) const {
        return question == other.question && options == other.options && languages == other.languages;
    }
};

template <typename Record, typename Block> std::shared_ptr<Record> MakeTextRecord(std::vector<Block> blocks) {
    auto record = std::make_shared<Record>();
    record->SetFirst(std::move(blocks.front()));
    record->languages.assign(std::make_move_iterator(blocks.begin() + 1), std::make_move_iterator(blocks.end()));
    return record;
}

} // namespace QZ64
