/*
 * Writes a map as C source: an array of node props and one of props per cube, then the cube table
 * that points at them, with matching extern declarations for the header. The arrays are tied
 * together by name alone, "<symbol>_Cube<i>_NodeProps" and "<symbol>_Cube<i>_Props", so the source
 * and header exporters must spell them alike and leave out the same empty ones. In archive mode
 * the source holds just the cube table with NULL pointers, and the header is left to
 * QZHeaderExporter.
 */
#include "Companion.h"
#include "factories/qz64/GameTables.h"
#include "factories/qz64/MapFactory.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

namespace {

// Without a running driver this is false, so the full source form is written.
bool InArchiveMode() {
    const Companion* driver = Companion::Instance;
    return driver != nullptr && driver->GetArchiveType() != ArchiveType::None;
}

// The words of a node prop's type line between its category and its id.
std::string CategorySeparator(const MapNodePropData& node) {
    // Waypoints are decided before the name lookup, so a category name cannot replace the waypoint
    // label. A category without a name leaves a plain ", ", which keeps the line valid C.
    if (node.IsWaypoint()) {
        return ", /* waypoint */ ";
    }
    const auto name = MapObjectCategoryNames.find(node.Category());
    return name != MapObjectCategoryNames.end() ? ", /* " + name->second + " */ " : std::string(", ");
}

// Called for cubes that have node props; the array name repeats what WriteCubes and
// MapHeaderExporter write.
void WriteNodeProps(std::ostream& write, const std::string& symbol, size_t index, const MapCubeData& cube) {
    write << "NodeProp " << symbol << "_Cube" << index << "_NodeProps[] = {\n";
    for (const MapNodePropData& node : cube.nodeProps) {
        write << "    {\n";
        // The casts make the coordinates print as signed numbers: 0xFFF6 appears as -10.
        write << fmt::format("        /* pos */ {}, {}, {},\n", static_cast<int16_t>(node.x),
                             static_cast<int16_t>(node.y), static_cast<int16_t>(node.z));
        write << "        /* radius */ " << node.Radius() << ",\n";
        write << fmt::format("        /* type */ {}{}0x{:x},\n", node.Category(), CategorySeparator(node), node.id);
        write << "        /* yaw */ " << node.Yaw() << ", /* scale */ " << node.Scale() << "\n";
        write << "    },\n";
    }
    write << "};\n\n";
}

void WriteProps(std::ostream& write, const std::string& symbol, size_t index, const MapCubeData& cube) {
    write << "Prop " << symbol << "_Cube" << index << "_Props[] = {\n";
    for (const MapPropData& prop : cube.props) {
        const MapPropWords p = PropToWords(prop);
        const MapPropKind kind = PropKind(p);
        // The position is packed as 16-bit halves: x in the high half of word 1, y in its low
        // half, z in the high half of word 2. A word 1 of 0xFFF60014 gives x = -10, y = 20.
        const std::string position = fmt::format("{{ {}, {}, {} }}, ", static_cast<int16_t>(p[1] >> 16),
                                                 static_cast<int16_t>(p[1]), static_cast<int16_t>(p[2] >> 16));
        std::string values;
        // The low half of word 2 is left for the kind's own fields. A sprite or actor slot prints
        // it whole, a model as two bytes.
        switch (kind) {
            case MapPropKind::Sprite:
                values = fmt::format("0x{:x}, {}0x{:x}", p[0], position, p[2] & 0xFFFF);
                break;
            case MapPropKind::ActorSlot:
                // Word 0 is not printed for this kind; NULL takes its place.
                values = fmt::format("NULL, {}0x{:x}", position, p[2] & 0xFFFF);
                break;
            case MapPropKind::Model:
                // A model splits word 0 as well: 0x00123456 prints as 0x12, 52, 86.
                values = fmt::format("0x{:x}, {}, {}, {}{}, 0x{:x}", p[0] >> 16, (p[0] >> 8) & 0xFF, p[0] & 0xFF,
                                     position, (p[2] >> 8) & 0xFF, p[2] & 0xFF);
                break;
        }
        // A designated initialiser, so the word from PropKindName must be the name of a member of
        // Prop.
        write << "    { ." << PropKindName(kind) << " = { " << values << " } },\n";
    }
    write << "};\n\n";
}

// The counts are written in both modes; withPointers decides only whether the arrays are named.
void WriteCubes(std::ostream& write, const std::string& symbol, const MapData& map, bool withPointers) {
    write << "Cube " << symbol << "[] = {\n";
    for (size_t i = 0; i < map.cubes.size(); i++) {
        const MapCubeData& cube = map.cubes[i];
        write << "    {\n";
        write << fmt::format("        /* coord */ {}, {}, {},\n", cube.x, cube.y, cube.z);
        write << "        /* prop1Cnt */ " << cube.nodeProps.size() << ", /* prop2Cnt */ " << cube.props.size()
              << ",\n";
        write << "        /* unk0_4 */ " << cube.nodeProps.size() << ",\n";
        // An empty list has no array, so naming one here would not compile; the same holds for the
        // props below.
        if (withPointers && !cube.nodeProps.empty()) {
            write << "        /* prop1Ptr */ " << symbol << "_Cube" << i << "_NodeProps,\n";
        } else {
            write << "        /* prop1Ptr */ NULL,\n";
        }
        if (withPointers && !cube.props.empty()) {
            write << "        /* prop2Ptr */ " << symbol << "_Cube" << i << "_Props\n";
        } else {
            write << "        /* prop2Ptr */ NULL\n";
        }
        write << "    },\n";
    }
    write << "};\n\n";
}

} // namespace

// The prop arrays are written before the cube table because C needs a name declared before an
// initialiser uses it. In archive mode they are skipped, and withPointers is false to match.
ExportResult MapCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                     YAML::Node& node, std::string*) {
    const auto map = std::static_pointer_cast<MapData>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const bool archive = InArchiveMode();
    if (!archive) {
        for (size_t i = 0; i < map->cubes.size(); i++) {
            if (!map->cubes[i].nodeProps.empty()) {
                WriteNodeProps(write, symbol, i, map->cubes[i]);
            }
            if (!map->cubes[i].props.empty()) {
                WriteProps(write, symbol, i, map->cubes[i]);
            }
        }
    }
    WriteCubes(write, symbol, *map, !archive);
    return offset;
}

// Declares the arrays MapCodeExporter defines outside archive mode, under the same emptiness
// tests, so that no extern names an array that does not exist. The sizes come from the same lists
// and therefore agree with the definitions.
ExportResult MapHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                       YAML::Node& node, std::string* replacement) {
    if (InArchiveMode()) {
        return QZHeaderExporter().Export(write, data, entryName, node, replacement);
    }
    const auto map = std::static_pointer_cast<MapData>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    for (size_t i = 0; i < map->cubes.size(); i++) {
        const MapCubeData& cube = map->cubes[i];
        if (!cube.nodeProps.empty()) {
            write << "extern NodeProp " << symbol << "_Cube" << i << "_NodeProps[" << cube.nodeProps.size() << "];\n";
        }
        if (!cube.props.empty()) {
            write << "extern Prop " << symbol << "_Cube" << i << "_Props[" << cube.props.size() << "];\n";
        }
    }
    write << "extern Cube " << symbol << "[" << map->cubes.size() << "];\n";
    return std::nullopt;
}

} // namespace QZ64
