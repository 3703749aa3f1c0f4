/*
 * Reads an array whose element type is named in the node, and writes it as C source, a C
 * declaration or an archive entry. The type name is looked up once per step and selects the read
 * function, the element size and the component count. Values are kept as variants, so measuring,
 * writing and printing dispatch on the type actually held. The widest element and the most
 * decimals are found when the array is built, and the code exporter uses them to line up its
 * columns.
 */
#include "factories/GenericArrayFactory.h"

#include "archive/ResourceHeader.h"
#include "factories/ArrayTypeTables.h"
#include "factories/ElementReader.h"
#include "factories/ExportText.h"
#include "utils/Decompressor.h"
#include "utils/DriverState.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace QZ64 {

namespace {

// Digits of a non-negative integer: 1 for 0 and 1, else floor(log10(v)) + 1 in double.
uint32_t Digits(uint64_t value) {
    // Zero is kept away from log10, where it would give minus infinity. For 250, log10 is about
    // 2.4, plus 1 is 3.4, cut to 3 digits.
    return value <= 1 ? 1 : static_cast<uint32_t>(std::log10(static_cast<double>(value)) + 1);
}

uint64_t Magnitude(int64_t value) {
    // Negates in unsigned arithmetic, because the lowest int64_t has no positive counterpart and
    // negating it as signed would be undefined. For -5 the result is 5.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The static type of each returned value picks the variant alternative, and with it how the
// element is later measured, written and printed.
ArrayValue ReadElement(QLN::BinaryReader& reader, ArrayType type) {
    switch (type) {
        case ArrayType::U8:
            // The cast makes the variant hold a uint8_t, so byte 0xFF is kept as 255 and not as
            // -1.
            return static_cast<uint8_t>(reader.ReadInt8());
        case ArrayType::S8:
            return reader.ReadInt8();
        case ArrayType::U16:
            return reader.ReadUInt16();
        case ArrayType::S16:
            return reader.ReadInt16();
        case ArrayType::U32:
            return reader.ReadUInt32();
        case ArrayType::S32:
            return reader.ReadInt32();
        case ArrayType::U64:
            return reader.ReadUInt64();
        case ArrayType::F32:
            return reader.ReadFloat();
        case ArrayType::F64:
            return reader.ReadDouble();
        case ArrayType::Vec2f: {
            // Components are read into locals first, here and in the cases below, because C++ does
            // not fix the order in which function arguments are evaluated. Reading inside the
            // constructor call could swap x and y.
            const float x = reader.ReadFloat();
            const float y = reader.ReadFloat();
            return Vec2f(x, y);
        }
        case ArrayType::Vec3f: {
            const float x = reader.ReadFloat();
            const float y = reader.ReadFloat();
            const float z = reader.ReadFloat();
            return Vec3f(x, y, z);
        }
        case ArrayType::Vec3s: {
            const int16_t x = reader.ReadInt16();
            const int16_t y = reader.ReadInt16();
            const int16_t z = reader.ReadInt16();
            return Vec3s(x, y, z);
        }
        case ArrayType::Vec3i: {
            const int32_t x = reader.ReadInt32();
            const int32_t y = reader.ReadInt32();
            const int32_t z = reader.ReadInt32();
            return Vec3i(x, y, z);
        }
        case ArrayType::Vec3iu: {
            const uint32_t x = reader.ReadUInt32();
            const uint32_t y = reader.ReadUInt32();
            const uint32_t z = reader.ReadUInt32();
            return Vec3iu(x, y, z);
        }
        case ArrayType::Vec4f: {
            const float x = reader.ReadFloat();
            const float y = reader.ReadFloat();
            const float z = reader.ReadFloat();
            const float w = reader.ReadFloat();
            return Vec4f(x, y, z, w);
        }
        case ArrayType::Vec4s: {
            const int16_t x = reader.ReadInt16();
            const int16_t y = reader.ReadInt16();
            const int16_t z = reader.ReadInt16();
            const int16_t w = reader.ReadInt16();
            return Vec4s(x, y, z, w);
        }
    }
    // Reached only by a value outside the enumerators handled above, such as a table entry added
    // without a case here.
    throw std::logic_error("unhandled array type");
}

// How many columns an element needs when printed and how many decimals it has.
struct ElementText {
    uint32_t width;
    uint32_t precision; // 0 for elements without decimals
};

// Width of a floating value: its integer part (as a 32-bit integer; one digit when
// it does not fit), the point and its decimals.
ElementText FloatElement(double value) {
    // Precision is judged on the value narrowed to float, for doubles as well.
    const uint32_t precision = static_cast<uint32_t>(GetPrecision(static_cast<float>(value)));
    const double truncated = std::trunc(value);
    // Tested before the cast below, since converting an out-of-range double to int32_t is
    // undefined. NaN fails both comparisons and so also counts as one digit.
    const bool fits =
        truncated >= std::numeric_limits<int32_t>::min() && truncated <= std::numeric_limits<int32_t>::max();
    const uint32_t digits = fits ? Digits(Magnitude(static_cast<int32_t>(truncated))) : 1;
    // For 12.5 with a precision of 1 this is 2 digits, the point and 1 decimal: width 4.
    return { digits + 1 + precision, precision };
}

ElementText TextOf(const ArrayValue& value) {
    return std::visit(
        [](const auto& element) -> ElementText {
            using T = std::decay_t<decltype(element)>;
            // Floating types must be tested first, because std::is_signed_v is also true for float
            // and double and would send them to the integer branch.
            if constexpr (std::is_floating_point_v<T>) {
                return FloatElement(element);
            } else if constexpr (std::is_unsigned_v<T>) {
                return { Digits(element), 0 };
            } else if constexpr (std::is_signed_v<T>) {
                return { Digits(Magnitude(element)), 0 };
            } else if constexpr (requires { element.GetPrecision(); }) {
                // Vector types that offer GetPrecision are taken to have decimals; the others fall
                // through to a precision of 0.
                return { static_cast<uint32_t>(element.GetWidth()), static_cast<uint32_t>(element.GetPrecision()) };
            } else {
                return { static_cast<uint32_t>(element.GetWidth()), 0 };
            }
        },
        value);
}

void WriteElement(QLN::BinaryWriter& writer, const ArrayValue& value) {
    std::visit(
        [&writer](const auto& element) {
            using T = std::decay_t<decltype(element)>;
            if constexpr (std::is_arithmetic_v<T>) {
                // The overload follows the element's own type, so every scalar must keep its exact
                // type in the variant to be written at the right size.
                writer.Write(element);
            } else if constexpr (std::is_same_v<T, Vec2f>) {
                writer.Write(element.x);
                writer.Write(element.y);
            } else if constexpr (std::is_same_v<T, Vec4f> || std::is_same_v<T, Vec4s>) {
                writer.Write(element.x);
                writer.Write(element.y);
                writer.Write(element.z);
                writer.Write(element.w);
            } else {
                // Everything not named above is treated as x, y, z. A new four-component type has
                // to be added to the branch before, as it would compile here and lose its w.
                writer.Write(element.x);
                writer.Write(element.y);
                writer.Write(element.z);
            }
        },
        value);
}

void PrintElement(std::ostream& out, const ArrayValue& value) {
    std::visit(
        [&out](const auto& element) {
            using T = std::decay_t<decltype(element)>;
            // Streams print 8-bit integers as characters, so 65 would come out as A without the
            // cast.
            if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>) {
                out << static_cast<int>(element);
            } else {
                out << element;
            }
        },
        value);
}

// Decides whether the code exporter sets fixed notation and a common precision. A new type with
// float components must be added here too.
bool IsFloating(ArrayType type) {
    return type == ArrayType::F32 || type == ArrayType::F64 || type == ArrayType::Vec2f || type == ArrayType::Vec3f ||
           type == ArrayType::Vec4f;
}

} // namespace

// Fails the asset on an unknown name, so callers can use the result as a key into the size and
// component tables without checking it again.
ArrayType LookUpArrayType(const std::string& name) {
    const auto found = ArrayTypeNames.find(name);
    if (found == ArrayTypeNames.end()) {
        KINDREL_LOG_ERROR("Unknown Generic Array type '{}'", name);
        throw std::runtime_error("Unknown Generic Array type " + name);
    }
    return static_cast<ArrayType>(found->second);
}

// Keeps the maximum of width and of precision separately, so the two may come from different
// elements. An empty array leaves both at their initial values.
GenericArray::GenericArray(std::vector<ArrayValue> values) : data(std::move(values)) {
    for (const ArrayValue& value : data) {
        const ElementText text = TextOf(value);
        maxWidth = std::max(maxWidth, text.width);
        maxPrecision = std::max(maxPrecision, text.precision);
    }
}

std::optional<std::shared_ptr<IParsedData>> GenericArrayFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const uint32_t count = GetRequiredYamlValue<uint32_t>(node, "count");
    const ArrayType type = LookUpArrayType(GetRequiredYamlValue<std::string>(node, "array_type"));
    const uint64_t size = ArrayTypeByteSizes.at(static_cast<uint32_t>(type));
    // size is 64 bits wide, so the product is too: 0x20000000 elements of 8 bytes give
    // 0x100000000, which would wrap to 0 in 32 bits.
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer, count * size);
    QLN::BinaryReader reader =
        OpenElementReader(chunk, count, size, "[ARRAY] " + GetYamlValueOr(node, "symbol", std::string("array")));

    std::vector<ArrayValue> values;
    // Safe to size by count only because OpenElementReader has already rejected a count the chunk
    // cannot hold.
    values.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        values.push_back(ReadElement(reader, type));
    }
    return std::make_shared<GenericArray>(std::move(values));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GenericArrayFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<ArrayHeaderExporter>() },
        { ExportType::Binary, std::make_shared<ArrayBinaryExporter>() },
        { ExportType::Code, std::make_shared<ArrayCodeExporter>() },
    };
}

ExportResult ArrayBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                         YAML::Node& node, std::string*) {
    const auto array = std::static_pointer_cast<GenericArray>(data);
    // The type comes from the node again, so array_type must still be what parse saw, or the
    // number written would not describe the elements that follow.
    const ArrayType type = LookUpArrayType(GetRequiredYamlValue<std::string>(node, "array_type"));

    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::GenericArray, 0);
    // After the resource header come the type number, the element count and then the elements with
    // nothing between them; a reader needs the first two to know how far to read.
    writer.Write(static_cast<uint32_t>(type));
    writer.Write(static_cast<uint32_t>(array->data.size()));
    for (const ArrayValue& value : array->data) {
        WriteElement(writer, value);
    }
    writer.Finish(write);
    return std::nullopt;
}

ExportResult ArrayCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                       YAML::Node& node, std::string*) {
    const auto array = std::static_pointer_cast<GenericArray>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const std::string typeName = GetRequiredYamlValue<std::string>(node, "array_type");
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const ArrayType type = LookUpArrayType(typeName);
    const uint32_t size = ArrayTypeByteSizes.at(static_cast<uint32_t>(type));
    const uint64_t components = ArrayTypeComponentCounts.at(static_cast<uint32_t>(type));

    // Gives the stream its own formatting back on return, so that fixed notation and precision do
    // not carry over into whatever is written next.
    StreamFormatScope format(write);
    write << typeName << " " << symbol << "[] = {";
    // Very wide elements stand one to a line.
    const uint64_t perLine = std::max<uint64_t>(1, 120 / (array->maxWidth * components + 8));
    for (size_t i = 0; i < array->data.size(); i++) {
        // With a width of 3 and one component a line holds 120 / (3 + 8) = 10 elements. With a
        // width of 30 and four components the division 120 / 128 gives 0, which the maximum raises
        // to 1, so this modulo never divides by zero.
        if (i % perLine == 0) {
            write << "\n    ";
        }
        write << std::dec << std::setfill(' ');
        if (IsFloating(type)) {
            // All elements share the largest precision found, so their decimal points line up.
            write << std::fixed << std::setprecision(static_cast<int>(array->maxPrecision));
        }
        // Set again for each element, because a stream resets its width to 0 after printing a
        // number.
        write.width(array->maxWidth);
        PrintElement(write, array->data[i]);
        write << ", ";
    }
    write << "\n};\n";
    if (GetDriverState().IsDebug()) {
        write << "// Count: " << array->data.size() << " " << typeName << "\n";
    }
    // The offset is used just as the node gives it: five 4-byte elements at 0x200 end at 0x214.
    return static_cast<size_t>(offset + array->data.size() * size);
}

ExportResult ArrayHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                         YAML::Node& node, std::string* replacement) {
    // The array_type name doubles as the C element type of the extern declaration, and is not
    // looked up here.
    WriteArrayDeclaration(write, GetRequiredYamlValue<std::string>(node, "array_type"), entryName, node, replacement);
    return std::nullopt;
}

} // namespace QZ64
