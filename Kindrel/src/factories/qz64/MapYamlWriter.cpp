/*
 * Turns a MapData into one YAML document whose single top-level key is the map's symbol. MapToYaml
 * walks the cubes once to count their contents and find the empty ones, then flattens their nodes
 * and props into two lists, followed by cameras and lights. A node or prop is first packed into
 * words, and tables of field descriptions drive WriteMapFields, which leaves out fields at their
 * default. The lists lose the cube an element came from, so a "Cell" is added where the position
 * doesn't give it.
 */
#include "factories/qz64/MapFactory.h"
#include "factories/qz64/MapYaml.h"
#include "utils/YamlValues.h"

#include <bit>
#include <cmath>
#include <fmt/format.h>

namespace QZ64 {

namespace {

template <typename T, size_t N> void WriteFlowList(YAML::Emitter& out, const std::array<T, N>& values) {
    out << YAML::Flow << YAML::BeginSeq;
    for (const T& value : values) {
        out << value;
    }
    out << YAML::EndSeq;
}

void WriteNameOrNumber(YAML::Emitter& out, const std::optional<std::string>& name, uint32_t number) {
    if (name) {
        out << *name;
    } else {
        out << number;
    }
}

// A waypoint's fraction as a number, or a NaN as its bits in hexadecimal: a NaN's
// payload would not survive the text form of a float.
void WriteFraction(YAML::Emitter& out, uint32_t bits) {
    // 0x3F800000 comes out as 1, while the NaN 0x7FC00001 comes out as the text "0x7FC00001".
    const float fraction = std::bit_cast<float>(bits);
    if (std::isnan(fraction)) {
        out << fmt::format("0x{:08X}", bits);
    } else {
        out << fraction;
    }
}

// The cell of a position, when it is not the one the position tells.
void WriteCellIfMoved(YAML::Emitter& out, const std::array<int32_t, 6>& bounds, const MapCubeData& cube,
                      const std::array<int16_t, 3>& position, bool always) {
    const std::array<int32_t, 3> cell = { cube.x, cube.y, cube.z };
    bool moved = always;
    for (int axis = 0; axis < 3; axis++) {
        // One differing axis is enough to write the whole cell. When always is set, the short
        // circuit skips the lookup, so position isn't looked at.
        moved = moved || MapCellOfPosition(bounds, axis, position[axis]) != cell[axis];
    }
    if (moved) {
        out << YAML::Key << "Cell" << YAML::Value;
        WriteFlowList(out, cell);
    }
}

void WriteNode(YAML::Emitter& out, const std::array<int32_t, 6>& bounds, const MapCubeData& cube,
               const MapNodePropData& node) {
    const MapNodeWords w = NodePropToWords(node);
    out << YAML::Flow << YAML::BeginMap;
    if (!node.IsWaypoint()) {
        const uint32_t category = node.Category();
        out << YAML::Key << "Category" << YAML::Value;
        WriteNameOrNumber(out, MapCategoryName(category), category);
        const MapFieldTable rows = OrdinaryNodeFields();
        // The table's first row goes before Position and the rest after it, so the order of rows
        // in OrdinaryNodeFields sets the order of keys, and the table needs at least one row.
        WriteMapFields(out, w, rows.first(1));
        // The casts read the low 16 bits as signed: 0xFFF6 becomes -10.
        const std::array<int16_t, 3> position = { static_cast<int16_t>(node.x), static_cast<int16_t>(node.y),
                                                  static_cast<int16_t>(node.z) };
        out << YAML::Key << "Position" << YAML::Value;
        WriteFlowList(out, position);
        WriteCellIfMoved(out, bounds, cube, position, false);
        WriteMapFields(out, w, rows.subspan(1));
        WriteMapFields(out, w, OrdinaryNodeLastField(category));
    } else {
        // Bit 0 of the fourth word splits waypoints in two: it decides both whether "Event" is
        // written and which table closes the map.
        const bool event = (w[3] & 1) != 0;
        out << YAML::Key << "Category" << YAML::Value << "Waypoint";
        if (event) {
            // Bits 1 to 3 hold the kind: a word of 0x0A gives 5.
            const uint32_t kind = (w[1] >> 1) & 7;
            out << YAML::Key << "Event" << YAML::Value;
            WriteNameOrNumber(out, MapEventKindName(kind), kind);
        }
        WriteMapFields(out, w, WaypointFields());
        out << YAML::Key << "Fraction" << YAML::Value;
        WriteFraction(out, w[0]);
        // No position is written for a waypoint that could tell its cell, so the cell is forced
        // out and the empty position is a mere filler.
        WriteCellIfMoved(out, bounds, cube, {}, true);
        WriteMapFields(out, w, event ? EventWaypointFields() : PathWaypointFields());
    }
    out << YAML::EndMap;
}

void WriteProp(YAML::Emitter& out, const std::array<int32_t, 6>& bounds, const MapCubeData& cube,
               const MapPropData& prop) {
    const MapPropWords p = PropToWords(prop);
    const MapPropKind kind = PropKind(p);
    MapFieldTable rows = kind == MapPropKind::Sprite  ? SpriteFields()
                         : kind == MapPropKind::Model ? ModelFields()
                                                      : ActorSlotFields();
    out << YAML::Flow << YAML::BeginMap;
    out << YAML::Key << "Type" << YAML::Value << PropKindName(kind);
    // Sprites and models have one row ahead of Position; taking it off rows keeps it from being
    // written again afterwards. Actor slots write their whole table after Position.
    if (kind != MapPropKind::ActorSlot) {
        WriteMapFields(out, p, rows.first(1));
        rows = rows.subspan(1);
    }
    // x and y share the second word, x on top, and z is the upper half of the third: p[1] =
    // 0x0064FFF6 gives x 100 and y -10.
    const std::array<int16_t, 3> position = { static_cast<int16_t>(p[1] >> 16), static_cast<int16_t>(p[1]),
                                              static_cast<int16_t>(p[2] >> 16) };
    out << YAML::Key << "Position" << YAML::Value;
    WriteFlowList(out, position);
    WriteCellIfMoved(out, bounds, cube, position, false);
    WriteMapFields(out, p, rows);
    if (kind == MapPropKind::Sprite) {
        // Three 3-bit values, starting at bits 16, 13 and 10: 0x00052000 gives 5, 1, 0. Three
        // zeros leave the key out, so its absence stands for them.
        const std::array<uint32_t, 3> colorRemove = { (p[0] >> 16) & 7, (p[0] >> 13) & 7, (p[0] >> 10) & 7 };
        if (colorRemove != std::array<uint32_t, 3> {}) {
            out << YAML::Key << "ColorRemove" << YAML::Value;
            WriteFlowList(out, colorRemove);
        }
    }
    out << YAML::EndMap;
}

// Writes count values from first on, as SlotFloat numbers them: first 4 and count 3 give a list of
// 4, 5 and 6, while a count of 1 gives a bare number instead of a list.
void WriteSlotFloats(YAML::Emitter& out, const MapCameraNodeData& camera, const char* key, size_t first, size_t count) {
    out << YAML::Key << key << YAML::Value;
    if (count == 1) {
        out << camera.SlotFloat(first);
        return;
    }
    out << YAML::Flow << YAML::BeginSeq;
    for (size_t slot = first; slot < first + count; slot++) {
        out << camera.SlotFloat(slot);
    }
    out << YAML::EndSeq;
}

// The fields that pivot and dolly cameras share, up to "Acceleration".
void WriteMovingCamera(YAML::Emitter& out, const MapCameraNodeData& camera) {
    WriteSlotFloats(out, camera, "Position", 1, 3);
    WriteSlotFloats(out, camera, "HorizontalSpeed", 4, 1);
    WriteSlotFloats(out, camera, "VerticalSpeed", 5, 1);
    WriteSlotFloats(out, camera, "Rotation", 6, 1);
    WriteSlotFloats(out, camera, "Acceleration", 7, 1);
}

void WriteCamera(YAML::Emitter& out, const MapCameraNodeData& camera) {
    out << YAML::Flow << YAML::BeginMap;
    out << YAML::Key << "Index" << YAML::Value << static_cast<int16_t>(camera.index);
    out << YAML::Key << "Type" << YAML::Value;
    WriteNameOrNumber(out, MapCameraTypeName(camera.type), camera.type);
    // There is no default case: a type not listed here gets just its index and type, the latter as
    // a number if it has no name.
    switch (static_cast<MapCameraType>(camera.type)) {
        case MapCameraType::Pivot:
            WriteMovingCamera(out, camera);
            WriteSlotFloats(out, camera, "LooksFrom", 8, 3);
            out << YAML::Key << "Flags" << YAML::Value << YAML::Hex << camera.slots[10];
            break;
        case MapCameraType::Static:
            WriteSlotFloats(out, camera, "Position", 1, 3);
            WriteSlotFloats(out, camera, "PitchYawRoll", 4, 3);
            break;
        case MapCameraType::Dolly:
            WriteMovingCamera(out, camera);
            WriteSlotFloats(out, camera, "CloseDistance", 8, 1);
            WriteSlotFloats(out, camera, "FarDistance", 9, 1);
            WriteSlotFloats(out, camera, "LooksFrom", 10, 3);
            out << YAML::Key << "Flags" << YAML::Value << YAML::Hex << camera.slots[12];
            break;
        case MapCameraType::ZoomPreset:
            out << YAML::Key << "Preset" << YAML::Value << static_cast<int32_t>(camera.slots[0]);
            break;
        case MapCameraType::Empty:
            break;
    }
    out << YAML::EndMap;
}

void WriteLight(YAML::Emitter& out, const MapLightData& light) {
    out << YAML::Flow << YAML::BeginMap;
    out << YAML::Key << "Position" << YAML::Value;
    WriteFlowList(out, light.position);
    out << YAML::Key << "Fade" << YAML::Value;
    WriteFlowList(out, light.fade);
    out << YAML::Key << "Color" << YAML::Value;
    WriteFlowList(out, light.color);
    out << YAML::EndMap;
}

// A block list of flow elements, or "[]" when there are none.
template <typename Each> void WriteList(YAML::Emitter& out, const char* key, size_t count, Each each) {
    out << YAML::Key << key << YAML::Value;
    if (count == 0) {
        out << YAML::Flow;
    }
    out << YAML::BeginSeq;
    each();
    out << YAML::EndSeq;
}

} // namespace

void WriteMapFields(YAML::Emitter& out, std::span<const uint32_t> words, MapFieldTable table) {
    for (const MapFieldDesc& field : table) {
        // With shift 8 and a mask of 0xFF, the word 0x12345678 gives 0x56.
        const uint32_t value = (words[field.word] >> field.shift) & MapFieldMask(field);
        // The comparison uses the stored value, before any doubling or offset, so defaultValue
        // must be in stored form. It is made in 64 bits, where a negative default matches no value
        // and the field is always written.
        if (static_cast<int64_t>(value) == field.defaultValue) {
            continue;
        }
        out << YAML::Key << field.key << YAML::Value;
        switch (field.kind) {
            case MapFieldKind::Double:
                out << value * 2;
                break;
            case MapFieldKind::Flags:
                out << YAML::Flow << YAML::BeginSeq;
                // Bits 0 to 2 each stand for a name: 5 lists the first and third. Higher bits
                // aren't written.
                for (uint32_t bit = 0; bit < 3; bit++) {
                    if (value & (1u << bit)) {
                        out << kMapFlagNames[bit];
                    }
                }
                out << YAML::EndSeq;
                break;
            case MapFieldKind::Bool:
                out << (value != 0);
                break;
            case MapFieldKind::Hex:
                // The sum is taken before the output operator and wraps modulo 2^32, so a negative
                // offset subtracts: 5 with an offset of -1 gives 4.
                out << YAML::Hex << value + static_cast<uint32_t>(field.offset);
                break;
            case MapFieldKind::Dec:
                out << value + static_cast<uint32_t>(field.offset);
                break;
        }
    }
}

std::string MapToYaml(const MapData& map, const std::string& symbol) {
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << symbol << YAML::Value;
    out << YAML::Indent(2) << YAML::BeginMap;

    out << YAML::Key << "Bounds" << YAML::Value << YAML::Flow << YAML::BeginMap;
    out << YAML::Key << "Min" << YAML::Value;
    WriteFlowList(out, std::array<int32_t, 3> { map.bounds[MinX], map.bounds[MinY], map.bounds[MinZ] });
    out << YAML::Key << "Max" << YAML::Value;
    WriteFlowList(out, std::array<int32_t, 3> { map.bounds[MaxX], map.bounds[MaxY], map.bounds[MaxZ] });
    out << YAML::EndMap;

    std::vector<std::array<int32_t, 3>> emptyCells;
    // Totals over the cubes are needed up front, because WriteList picks the empty form before the
    // first element.
    size_t nodeCount = 0;
    size_t propCount = 0;
    for (const MapCubeData& cube : map.cubes) {
        // Only a value of exactly 1 lists the cell. Nodes and props of such a cube are counted and
        // written all the same.
        if (cube.empty == 1) {
            emptyCells.push_back({ cube.x, cube.y, cube.z });
        }
        nodeCount += cube.nodeProps.size();
        propCount += cube.props.size();
    }
    if (!emptyCells.empty()) {
        out << YAML::Key << "EmptyCells" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        for (const auto& cell : emptyCells) {
            WriteFlowList(out, cell);
        }
        out << YAML::EndSeq;
    }
    WriteList(out, "Nodes", nodeCount, [&] {
        // Elements keep the order of the cubes and, within a cube, their own; the cube is passed
        // along so that WriteNode can tell whether a cell is needed.
        for (const MapCubeData& cube : map.cubes) {
            for (const MapNodePropData& node : cube.nodeProps) {
                WriteNode(out, map.bounds, cube, node);
            }
        }
    });
    WriteList(out, "Props", propCount, [&] {
        for (const MapCubeData& cube : map.cubes) {
            for (const MapPropData& prop : cube.props) {
                WriteProp(out, map.bounds, cube, prop);
            }
        }
    });
    WriteList(out, "Cameras", map.cameras.size(), [&] {
        for (const MapCameraNodeData& camera : map.cameras) {
            WriteCamera(out, camera);
        }
    });
    WriteList(out, "Lights", map.lights.size(), [&] {
        for (const MapLightData& light : map.lights) {
            WriteLight(out, light);
        }
    });
    out << YAML::EndMap << YAML::EndMap;
    // The returned string copies the text, which the emitter frees on return.
    return out.c_str();
}

ExportResult MapModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                        YAML::Node& node, std::string*) {
    // The symbol is read before the suffix is added, or the fallback name would end in ".yaml"
    // inside the document too.
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    entryName += ".yaml";
    // The cast is unchecked: data must hold a MapData.
    write << MapToYaml(*std::static_pointer_cast<MapData>(data), symbol);
    return std::nullopt;
}

} // namespace QZ64
