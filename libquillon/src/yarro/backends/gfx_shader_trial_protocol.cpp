/*
 * Converts shader trial requests to and from bytes, and the answers to and from single lines of
 * text. A request is a magic number, two length-prefixed sources and a counted list of attributes,
 * and ReadShaderTrialRequest must take the fields in exactly the order EncodeShaderTrialRequest
 * writes them. The reader pulls bytes through a callback and checks each length against its limit
 * before making room for it. Answers start with a fixed word, shared by FormatShaderTrialAnswer
 * and ParseShaderTrialAnswer.
 */
#include "yarro/backends/gfx_shader_trial_protocol.h"

#include <algorithm>
#include <array>

namespace Yarro {

namespace {

// "QZT1": a request of this form.
constexpr uint32_t kRequestMagic = 0x31545A51;

constexpr std::string_view kDriverWord = "driver ";
constexpr std::string_view kPassedWord = "passed";
constexpr std::string_view kFailedWord = "failed ";
constexpr std::string_view kMemoryWord = "memory";

// Lowest byte first, whatever the byte order of the machine: 258 goes out as 02 01 00 00. ReadU32
// puts the bytes together the same way.
void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void PutText(std::string& out, const std::string& text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

bool ReadU32(const ShaderTrialInput& input, uint32_t& value) {
    std::array<uint8_t, 4> bytes {};
    if (!input(bytes.data(), bytes.size())) {
        return false;
    }
    value = 0;
    for (size_t i = 0; i < bytes.size(); i++) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return true;
}

bool ReadText(const ShaderTrialInput& input, size_t most, std::string& text, std::string& error) {
    uint32_t size = 0;
    if (!ReadU32(input, size)) {
        error = "it ends inside a request";
        return false;
    }
    // Checked before the resize, so a false size cannot cause a huge allocation. A text of exactly
    // most bytes still passes.
    if (size > most) {
        error = "a text is longer than " + std::to_string(most) + " bytes";
        return false;
    }
    text.resize(size);
    // An empty text asks for no bytes, so the callback never sees a request for zero.
    if (size > 0 && !input(text.data(), size)) {
        error = "it ends inside a request";
        return false;
    }
    return true;
}

// The text on one line: line breaks become spaces, a longer one is cut.
std::string OneLine(std::string text, size_t most) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // The minimum matters: resizing a short text straight to most would pad it with NUL
    // characters.
    text.resize(std::min(text.size(), most));
    return text;
}

} // namespace

std::string ShaderTrialDriverName(std::initializer_list<std::string_view> parts) {
    std::string name;
    for (std::string_view part : parts) {
        // The separator depends on what has been gathered so far, not on the part: "A", "B" give
        // "A | B", an empty first part leaves no mark, and an empty one in the middle gives "A |
        // | B".
        name += (name.empty() ? "" : " | ") + std::string(part);
    }
    return name;
}

std::string EncodeShaderTrialRequest(const ShaderTrialRequest& request) {
    std::string out;
    PutU32(out, kRequestMagic);
    PutText(out, request.vertexSource);
    PutText(out, request.fragmentSource);
    // The count, the name lengths and the floats are one byte each and are not checked here. The
    // caller keeps to kMaxTrialAttributes, kMaxTrialAttributeName and 1 to 4 floats, beyond which
    // the reader rejects the request.
    out += static_cast<char>(request.attributes.size());
    for (const ShaderTrialAttribute& attribute : request.attributes) {
        out += static_cast<char>(attribute.name.size());
        out += attribute.name;
        out += static_cast<char>(attribute.floats);
    }
    return out;
}

std::optional<ShaderTrialRequest> ReadShaderTrialRequest(const ShaderTrialInput& input, std::string& error) {
    error.clear();
    uint32_t magic = 0;
    if (!ReadU32(input, magic)) {
        // The error stays empty when the input ends before the magic number is complete. That lets
        // the caller tell the end of the requests from a broken one, for which error is set.
        return std::nullopt;
    }
    if (magic != kRequestMagic) {
        error = "it is no trial request";
        return std::nullopt;
    }
    ShaderTrialRequest request;
    if (!ReadText(input, kMaxTrialSourceBytes, request.vertexSource, error) ||
        !ReadText(input, kMaxTrialSourceBytes, request.fragmentSource, error)) {
        return std::nullopt;
    }
    uint8_t count = 0;
    if (!input(&count, 1)) {
        error = "it ends inside a request";
        return std::nullopt;
    }
    if (count > kMaxTrialAttributes) {
        error = "it names more than " + std::to_string(kMaxTrialAttributes) + " attributes";
        return std::nullopt;
    }
    for (uint8_t i = 0; i < count; i++) {
        uint8_t length = 0;
        ShaderTrialAttribute attribute;
        // The length is tested only once its byte has arrived, and before the name is resized to
        // it.
        if (!input(&length, 1) || length > kMaxTrialAttributeName) {
            error = "an attribute's name is cut or too long";
            return std::nullopt;
        }
        attribute.name.resize(length);
        if ((length > 0 && !input(attribute.name.data(), length)) || !input(&attribute.floats, 1)) {
            error = "it ends inside a request";
            return std::nullopt;
        }
        // A shader attribute holds one to four components, so 0 and 5 are both turned away.
        if (attribute.floats < 1 || attribute.floats > 4) {
            error = "an attribute has " + std::to_string(attribute.floats) + " floats";
            return std::nullopt;
        }
        request.attributes.push_back(std::move(attribute));
    }
    return request;
}

std::string FormatShaderTrialAnswer(const ShaderTrialAnswer& answer) {
    std::string line;
    switch (answer.kind) {
        case ShaderTrialAnswerKind::Driver:
            line = std::string(kDriverWord) + answer.text;
            break;
        case ShaderTrialAnswerKind::Passed:
            line = kPassedWord;
            break;
        case ShaderTrialAnswerKind::Failed:
            line = std::string(kFailedWord) + answer.text;
            break;
        case ShaderTrialAnswerKind::OutOfMemory:
            line = kMemoryWord;
            break;
        // Written without a word in front, so a line that was parsed as Unknown comes out as it
        // was read.
        case ShaderTrialAnswerKind::Unknown:
            line = answer.text;
            break;
    }
    // Flattening comes before the line break is added, so a driver's message of several lines
    // stays one answer. The leading word counts towards kMaxTrialAnswerLine, the final line break
    // does not.
    return OneLine(std::move(line), kMaxTrialAnswerLine) + "\n";
}

// Expects the line without its line break: "passed" followed by one would match nothing and come
// back as Unknown. The words for Driver and Failed include their space, so "failed" alone is
// Unknown too, while "failed " is a failure with an empty text.
ShaderTrialAnswer ParseShaderTrialAnswer(std::string_view line) {
    if (line.starts_with(kDriverWord)) {
        return { ShaderTrialAnswerKind::Driver, std::string(line.substr(kDriverWord.size())) };
    }
    if (line == kPassedWord) {
        return { ShaderTrialAnswerKind::Passed, {} };
    }
    if (line.starts_with(kFailedWord)) {
        return { ShaderTrialAnswerKind::Failed, std::string(line.substr(kFailedWord.size())) };
    }
    if (line == kMemoryWord) {
        return { ShaderTrialAnswerKind::OutOfMemory, {} };
    }
    return { ShaderTrialAnswerKind::Unknown, std::string(line) };
}

} // namespace Yarro
