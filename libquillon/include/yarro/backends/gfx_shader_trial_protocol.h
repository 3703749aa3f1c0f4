#pragma once
// What the program and its shader trial process (the helper beside it, trial/) say to
// each other. The program writes requests to the helper's standard input: the two
// stages' sources of a program and the vertex layout to draw it with, one request
// after another. The helper answers each on its standard output with one line: "passed",
// "failed" and the driver's message, or "memory" when the driver ran out of the memory
// the trial may take. Before the first it says which driver it made its context on.
// The standard library alone: the helper builds this file too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Yarro {

// How far a trial's address space may grow past what its context took.
constexpr uint64_t kShaderTrialMemoryBytes = uint64_t { 512 } << 20;
// The trial's exit status when the driver ran out of memory without saying so.
constexpr int kShaderTrialOutOfMemoryStatus = 3;
// The longest source of a stage a request carries: well past the template processor's
// largest output.
constexpr size_t kMaxTrialSourceBytes = size_t { 16 } << 20;
// The most attributes of a vertex layout, and the longest attribute name.
constexpr size_t kMaxTrialAttributes = 16;
constexpr size_t kMaxTrialAttributeName = 64;
// The longest answer line either side keeps; the rest of a longer one is dropped.
constexpr size_t kMaxTrialAnswerLine = 1024;

struct ShaderTrialAttribute {
    std::string name;
    // Floats of the attribute per vertex, 1 to 4.
    uint8_t floats = 0;

    bool operator==(const ShaderTrialAttribute&) const = default;
};

// A program to compile, link and draw once. On Direct3D the vertex source is the
// vertex shader's text and the fragment source the pixel shader's.
struct ShaderTrialRequest {
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<ShaderTrialAttribute> attributes;

    bool operator==(const ShaderTrialRequest&) const = default;
};

// A driver's name as the program and its trial process both give it: its parts (the
// vendor, renderer and version of an OpenGL context; "Direct3D 11" and the adapter's
// description) joined by " | ".
std::string ShaderTrialDriverName(std::initializer_list<std::string_view> parts);

// The bytes of a request.
std::string EncodeShaderTrialRequest(const ShaderTrialRequest& request);

// Reads exactly size bytes into data; false at the end of the input or on a failure.
using ShaderTrialInput = std::function<bool(void* data, size_t size)>;

// The next request of input; nothing at the end of the input (error empty) or when it
// is no request (error says why).
std::optional<ShaderTrialRequest> ReadShaderTrialRequest(const ShaderTrialInput& input, std::string& error);

enum class ShaderTrialAnswerKind : uint8_t {
    // The driver the trial's context is made on (text).
    Driver,
    Passed,
    // Compiling or linking failed (text: the driver's message).
    Failed,
    OutOfMemory,
    // Anything else.
    Unknown,
};

struct ShaderTrialAnswer {
    ShaderTrialAnswerKind kind = ShaderTrialAnswerKind::Unknown;
    std::string text;

    bool operator==(const ShaderTrialAnswer&) const = default;
};

// The line of an answer, its text on one line of at most kMaxTrialAnswerLine bytes,
// ended by LF.
std::string FormatShaderTrialAnswer(const ShaderTrialAnswer& answer);
// The answer a line says (its LF left off).
ShaderTrialAnswer ParseShaderTrialAnswer(std::string_view line);

} // namespace Yarro
