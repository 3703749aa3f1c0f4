// What the program and its shader trial process say to each other: requests read back
// as written, one after another; input that is no request, or past its bounds, refused
// with a reason; answers on one bounded line each.
#include "yarro/backends/gfx_shader_trial_protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace shader_trial_protocol_test {

namespace {

using namespace Yarro;

// Input read from bytes, as the helper reads its standard input.
struct BytesInput {
    std::string bytes;
    // Index of the next unread byte. It never passes bytes.size(), so the subtraction in the call
    // operator cannot wrap.
    size_t at = 0;

    // A read is all or nothing. When too few bytes are left, none are copied and the rest is
    // dropped, so a later read of one byte or more fails too.
    bool operator()(void* data, size_t size) {
        if (bytes.size() - at < size) {
            at = bytes.size();
            return false;
        }
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        return true;
    }
};

// A request's bytes written apart from the program's writer: little-endian lengths.
std::string U32(uint32_t value) {
    // The braces build the string from a list of four characters, so zero bytes are kept: 2
    // becomes 02 00 00 00.
    return { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
             static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24) };
}

// The layout is passed as raw bytes, with no count or length added, so that a case can cut it
// short or put a wrong number in it.
std::string RequestBytes(const std::string& vertex, const std::string& fragment, const std::string& layout) {
    return "QZT1" + U32(static_cast<uint32_t>(vertex.size())) + vertex + U32(static_cast<uint32_t>(fragment.size())) +
           fragment + layout;
}

const ShaderTrialRequest kRequest { "void main() { gl_Position = aVtxPos; }\n",
                                    "void main() { gl_FragColor = vec4(1.0); }\n",
                                    { { "aVtxPos", 4 }, { "aTexCoord0", 2 }, { "aInput1", 3 } } };

TEST(ShaderTrialProtocol, RequestsReadBackAsWrittenOneAfterAnother) {
    // No sources and no attributes still make a valid request, which the reader must tell apart
    // from the end of the input.
    const ShaderTrialRequest empty { "", "", {} };
    BytesInput input { EncodeShaderTrialRequest(kRequest) + EncodeShaderTrialRequest(empty) };
    std::string error;
    // std::ref keeps one read position across the calls. With a copy, the next call would start at
    // the first request again.
    EXPECT_EQ(ReadShaderTrialRequest(std::ref(input), error), kRequest);
    EXPECT_EQ(ReadShaderTrialRequest(std::ref(input), error), empty);
    EXPECT_EQ(ReadShaderTrialRequest(std::ref(input), error), std::nullopt);
    EXPECT_EQ(error, "") << "the end of the input is no fault";
}

TEST(ShaderTrialProtocol, ABuiltRequestIsTheOneItsBytesSay) {
    // One attribute, a name of 7 bytes, the name, then 4 floats. The literal is split before the
    // name because its first letter is a hex digit and would be taken into the \x07 escape.
    const std::string layout = std::string("\x01\x07", 2) + "aVtxPos" + "\x04";
    BytesInput input { RequestBytes("vs", "fs", layout) };
    std::string error;
    EXPECT_EQ(ReadShaderTrialRequest(std::ref(input), error),
              (ShaderTrialRequest { "vs", "fs", { { "aVtxPos", 4 } } }));
    // Reading moved only the position, so input.bytes still holds the whole request to compare
    // with.
    EXPECT_EQ(EncodeShaderTrialRequest({ "vs", "fs", { { "aVtxPos", 4 } } }), input.bytes);
}

TEST(ShaderTrialProtocol, InputThatIsNoRequestIsRefusedWithAReason) {
    // Each reason is a part of the expected error, and an empty one matches whatever the error
    // says. The cases for an overlong source, too many attributes and an overlong name stop right
    // after the number at fault, so the refusal has to come from that number and not from the
    // bytes it announces. Floats of 0 and 5 lie just outside the 1 to 4 range.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        { "another form", "QZT2" + U32(0) + U32(0) + std::string(1, '\0'), "no trial request" },
        { "cut in its magic", "QZ", "" },
        { "cut in a length", "QZT1" + U32(2) + "vs" + std::string("\x01\x00", 2), "ends inside" },
        { "cut in a source", "QZT1" + U32(100) + "void", "ends inside" },
        { "a source past the longest", "QZT1" + U32(static_cast<uint32_t>(kMaxTrialSourceBytes + 1)), "longer than" },
        { "cut before the layout", RequestBytes("vs", "fs", ""), "ends inside" },
        { "too many attributes", RequestBytes("vs", "fs", std::string(1, static_cast<char>(kMaxTrialAttributes + 1))),
          "more than 16 attributes" },
        { "a name past the longest",
          RequestBytes("vs", "fs", std::string("\x01", 1) + static_cast<char>(kMaxTrialAttributeName + 1)),
          "name is cut or too long" },
        { "no floats", RequestBytes("vs", "fs", std::string("\x01\x01", 2) + "a" + std::string(1, '\0')), "0 floats" },
        { "five floats", RequestBytes("vs", "fs", std::string("\x01\x01", 2) + "a\x05"), "5 floats" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        BytesInput input { entry.bytes };
        std::string error;
        EXPECT_EQ(ReadShaderTrialRequest(std::ref(input), error), std::nullopt);
        EXPECT_NE(error.find(entry.reason), std::string::npos) << error;
    }
}

TEST(ShaderTrialProtocol, AnswersReadBackFromTheirLines) {
    const ShaderTrialAnswer answers[] = {
        { ShaderTrialAnswerKind::Driver, "Mesa | llvmpipe | 4.5" },
        { ShaderTrialAnswerKind::Passed, "" },
        { ShaderTrialAnswerKind::Failed, "0:3(1): error: syntax error" },
        { ShaderTrialAnswerKind::OutOfMemory, "" },
    };
    for (const ShaderTrialAnswer& answer : answers) {
        const std::string line = FormatShaderTrialAnswer(answer);
        // The first newline has to be the last character. This is an ASSERT because the next check
        // cuts off that one character before parsing.
        ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(ParseShaderTrialAnswer(std::string_view(line).substr(0, line.size() - 1)), answer) << line;
    }
    // Words after an answer that takes none make it Unknown, not Passed.
    EXPECT_EQ(ParseShaderTrialAnswer("passed twice").kind, ShaderTrialAnswerKind::Unknown);
    EXPECT_EQ(ParseShaderTrialAnswer("").kind, ShaderTrialAnswerKind::Unknown);
}

TEST(ShaderTrialProtocol, ADriversMessageGoesOnOneBoundedLine) {
    // Two line ends, one of them with a carriage return, and 5023 characters in all: the message
    // has to be both joined into one line and cut.
    const std::string message = "0:1: error\n0:2: error\r\n" + std::string(5000, 'e');
    const std::string line = FormatShaderTrialAnswer({ ShaderTrialAnswerKind::Failed, message });
    // The bound leaves out the closing newline, hence the added 1.
    EXPECT_EQ(line.size(), kMaxTrialAnswerLine + 1);
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    // Only the kind is compared, since the text was changed on the way. The cut must leave the
    // part that names the kind whole.
    EXPECT_EQ(ParseShaderTrialAnswer(line.substr(0, line.size() - 1)).kind, ShaderTrialAnswerKind::Failed);
}

} // namespace

} // namespace shader_trial_protocol_test
