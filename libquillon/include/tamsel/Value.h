#pragma once
// The values that template expressions produce and consume, and the context: the
// table of named values a template is evaluated against. There is no boolean
// value: truth values are the integers 1 and 0.
#include "tamsel/Array.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tamsel {

class Engine;
class Value;

// Bounds made by the range operator; a loop visits start, start + 1, ... below end.
struct Range {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// What "name in source" yields and a for block iterates.
struct LoopBinding {
    std::string variable;
    std::variant<Range, BoolArray, IntArray, FloatArray> source;
};

// A function of the host that templates call by name. It receives the processor and
// one pointer per template argument (owned by the caller; the count is that of the
// call, so a function checks it before reading). It returns a Value made with new,
// which the caller takes over, or null for no value.
using HostFunction = Value* (*)(Engine* engine, std::span<Value* const> arguments);

// A 64-bit word carried through copies unchanged; no operation of the language reads it.
struct OpaqueWord {
    std::uint64_t word = 0;
};

// The alternative index of a value.
enum class ValueKind : std::size_t {
    None,
    Integer,
    Float,
    BoolArray,
    IntArray,
    FloatArray,
    Range,
    String,
    LoopBinding,
    HostFunction,
    Opaque,
};

class Value {
  public:
    using Storage = std::variant<std::monostate, std::int32_t, float, BoolArray, IntArray, FloatArray, Range,
                                 std::string, LoopBinding, HostFunction, OpaqueWord>;

    Value() = default;
    Value(std::int32_t integer) : mData(integer) {}
    Value(float number) : mData(number) {}
    Value(BoolArray view) : mData(std::move(view)) {}
    Value(IntArray view) : mData(std::move(view)) {}
    Value(FloatArray view) : mData(std::move(view)) {}
    Value(Range range) : mData(range) {}
    Value(std::string text) : mData(std::move(text)) {}
    Value(const char* text) : mData(std::string(text)) {}
    Value(LoopBinding binding) : mData(std::move(binding)) {}
    Value(HostFunction function) : mData(function) {}
    Value(OpaqueWord word) : mData(word) {}

    ValueKind Kind() const { return static_cast<ValueKind>(mData.index()); }
    template <typename T> bool Holds() const { return std::holds_alternative<T>(mData); }

    // The held alternative; std::bad_variant_access when the value holds another.
    template <typename T> const T& Get() const {
        if (const T* held = std::get_if<T>(&mData)) {
            return *held;
        }
        throw std::bad_variant_access();
    }

    const Storage& Data() const { return mData; }

  private:
    Storage mData;
};

// The value of one array element: a one-byte element gives its byte as an integer.
inline Value ElementValue(const bool* element) {
    unsigned char byte;
    std::memcpy(&byte, element, 1);
    return Value(static_cast<std::int32_t>(byte));
}
inline Value ElementValue(const std::int32_t* element) {
    return Value(*element);
}
inline Value ElementValue(const float* element) {
    return Value(*element);
}

// Names compared byte by byte; variables, loop variables and host functions share it.
using Context = std::unordered_map<std::string, Value>;

// One named value of the list from which a back-end builds its context.
struct ContextEntry {
    ContextEntry(std::string name, std::string text) : name(std::move(name)), value(std::move(text)) {}
    ContextEntry(std::string name, const char* text) : name(std::move(name)), value(text) {}
    ContextEntry(std::string name, BoolArray view) : name(std::move(name)), value(std::move(view)) {}
    ContextEntry(std::string name, IntArray view) : name(std::move(name)), value(std::move(view)) {}
    ContextEntry(std::string name, std::int32_t number) : name(std::move(name)), value(number) {}
    ContextEntry(std::string name, bool flag) : name(std::move(name)), value(static_cast<std::int32_t>(flag)) {}
    ContextEntry(std::string name, HostFunction function) : name(std::move(name)), value(function) {}

    std::string name;
    Value value;
};

// Builds a table from entries in list order; a name given twice keeps its first value.
Context MakeContext(const std::vector<ContextEntry>& entries);

} // namespace tamsel
