#pragma once
// "ARRAY": a table of numbers of one element type (integers, floats, small vectors)
// named by the node's "array_type" ("u8" ... "Vec4s", see ArrayTypeTables.h), with
// "count" elements read big-endian. Exported as a "GARR" entry, a C array in aligned
// columns, or a C declaration.
#include "factories/BaseFactory.h"
#include "factories/VectorTypes.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace QZ64 {

// The element types by their id, which the "GARR" payload stores.
enum class ArrayType : uint32_t {
    U8,
    S8,
    U16,
    S16,
    U32,
    S32,
    U64,
    F32,
    F64,
    Vec2f,
    Vec3f,
    Vec3s,
    Vec3i,
    Vec3iu,
    Vec4f,
    Vec4s,
};

// One element; the index of the alternative held is its ArrayType.
using ArrayValue = std::variant<uint8_t, int8_t, uint16_t, int16_t, uint32_t, int32_t, uint64_t, float, double, Vec2f,
                                Vec3f, Vec3s, Vec3i, Vec3iu, Vec4f, Vec4s>;

// The type of a name, matched with its letter case. An unknown name is logged as
// "Unknown Generic Array type '<name>'" and thrown as std::runtime_error
// "Unknown Generic Array type <name>".
ArrayType LookUpArrayType(const std::string& name);

class GenericArray : public IParsedData {
  public:
    explicit GenericArray(std::vector<ArrayValue> values);

    // The widest text of any element (for vectors: of any component), sign excluded
    // for scalars, decimal point and decimals included for floats; at least 1.
    uint32_t maxWidth = 1;
    // The most decimals any floating element needs; at least 1.
    uint32_t maxPrecision = 1;
    std::vector<ArrayValue> data;
};

class ArrayBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class ArrayCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class ArrayHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class GenericArrayFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
